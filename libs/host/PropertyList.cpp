/*
 * Turns binary and XML property lists into PlistValue trees and back, and reads single values out
 * of them as text, truth or int. Binary input first passes binaryShapeIsBounded, an iterative walk
 * over the raw bytes that bounds depth, value count and expanded size, before libplist reads it.
 * convertNode then copies libplist's tree into PlistValue under the same limits. XML goes to
 * parseXmlPropertyList instead. Writing runs the other way: buildNode makes a libplist tree that
 * is serialised and written atomically. Every refusal goes through refuse, whose result each
 * return passes on.
 */
#include "host/PropertyList.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <plist/plist.h>

#include "host/AtomicFile.h"
#include "host/PlistXmlReader.h"
#include "host/ReadError.h"

namespace host {
namespace {

// Lets unique_ptr own a libplist tree, so plist_free runs on every return path after the tree is
// made.
struct PlistDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

const std::string kTooDeep = "nested deeper than " + std::to_string(kMaxPlistDepth);
const std::string kTooManyValues = "more than " + std::to_string(kMaxPlistNodes) + " values";
// Shifting right by 20 gives whole MiB, so a 128 << 20 limit reads as "128 MiB".
const std::string kTooLargeExpanded =
    "shared values expand to more than " + std::to_string(kMaxPlistExpandedBytes >> 20) + " MiB";

// What one value costs once read, besides its bytes: a node in each tree it passes through.
constexpr uint64_t kPlistValueCost = 64;

// --- Shape checks made before libplist sees binary data: its reader recurses without
// limit and copies shared objects once per reference (dictionary keys once per entry),
// and freeing a very deep tree recurses too, so depth, values and the bytes the
// references expand to are bounded here first, in time linear in the file.

uint64_t readBigEndian(const unsigned char* p, unsigned int size)
{
    // Example: bytes 01 02 with size 2 give 0x0102 = 258; callers keep size at most 8, so the
    // value fits.
    uint64_t value = 0;
    for (unsigned int i = 0; i < size; ++i)
        value = (value << 8) | p[i];
    return value;
}

// The fields read from the 32-byte trailer; all offsets count from the start of data, and objects
// must lie in [8, tableOffset).
struct BinaryLayout {
    const unsigned char* data;
    unsigned int offsetSize;
    unsigned int refSize;
    uint64_t objectCount;
    uint64_t tableOffset;

    // Offset of an object, or 0 when the table entry points outside the objects.
    uint64_t objectOffset(uint64_t index) const
    {
        // Callers keep index below objectCount, which binaryShapeIsBounded checked fits in the
        // table, so this read stays before the trailer.
        uint64_t offset = readBigEndian(data + tableOffset + index * offsetSize, offsetSize);
        // 0 can serve as the failure mark because a real object never starts inside the 8-byte
        // header.
        return offset >= 8 && offset < tableOffset ? offset : 0;
    }

    // The element count of the object whose marker is at offset; position receives
    // where its contents start. False when the count runs past the objects.
    bool count(uint64_t offset, uint64_t& result, uint64_t& position) const
    {
        // The low nibble is the count unless it is 0xF; then an integer object follows. Example:
        // marker 0x5F, then 0x10 0x20 give size 1 and count 32, with position at offset + 3.
        result = data[offset] & 0xF;
        position = offset + 1;
        if (result != 0xF)
            return true;
        // The extended count must itself be an integer marker (high nibble 1) lying before the
        // table.
        if (position >= tableOffset || (data[position] >> 4) != 0x1)
            return false;
        // Sizes run 1, 2, 4, 8, ...; more than 8 is refused because readBigEndian holds only 8
        // bytes.
        unsigned int size = 1u << (data[position] & 0xF);
        if (size > 8 || position + 1 + size > tableOffset)
            return false;
        result = readBigEndian(data + position + 1, size);
        position += 1 + size;
        return true;
    }

    // Whether a scalar object lies wholly before the offset table, so no read of it
    // can run past the data whatever checks the library makes itself.
    bool scalarFits(uint64_t offset) const
    {
        unsigned int kind = data[offset] >> 4;
        unsigned int info = data[offset] & 0xF;
        // Cannot underflow: objectOffset only yields offsets below tableOffset.
        uint64_t room = tableOffset - offset - 1;
        switch (kind) {
        case 0x0:  // null, booleans, fill
            return true;
        case 0x1:  // integer of 2^info bytes
            return info <= 4 && (uint64_t(1) << info) <= room;
        case 0x2:  // real
            return info >= 2 && info <= 3 && (uint64_t(1) << info) <= room;
        case 0x3:  // date
            return info == 3 && 8 <= room;
        case 0x8:  // uid
            return info + 1u <= room;
        case 0x4:
        case 0x5:
        case 0x6: {
            uint64_t length = 0;
            uint64_t position = 0;
            if (!count(offset, length, position))
                return false;
            uint64_t unit = kind == 0x6 ? 2 : 1;
            // Dividing the room instead of multiplying length by unit keeps a huge count from
            // overflowing.
            return length <= (tableOffset - position) / unit;
        }
        default:
            // Any other kind refuses the whole list, including markers the caller did not treat as
            // containers.
            return false;
        }
    }

    // Dictionary keys must be strings without a zero character: libplist asserts
    // (aborting the program) when it meets one while handing out keys. Answers the
    // bytes each use of the key costs once copied (UTF-16 may triple in UTF-8), or -1.
    int64_t keyCost(uint64_t index) const
    {
        uint64_t offset = objectOffset(index);
        if (offset == 0)
            return -1;
        unsigned int kind = data[offset] >> 4;
        uint64_t length = 0;
        uint64_t position = 0;
        if ((kind != 0x5 && kind != 0x6) || !count(offset, length, position))
            return -1;
        uint64_t unit = kind == 0x6 ? 2 : 1;
        if (length > (tableOffset - position) / unit)
            return -1;
        for (uint64_t i = 0; i < length; ++i) {
            const unsigned char* c = data + position + i * unit;
            // A UTF-16 unit counts as zero only when both of its bytes are zero.
            if (c[0] == 0 && (unit == 1 || c[1] == 0))
                return -1;
        }
        // Example: a 5-unit UTF-16 key costs 5 * 3 + 1 = 16 bytes per use; a 5-byte ASCII key
        // costs 6.
        return static_cast<int64_t>(length * (unit == 2 ? 3 : 1) + 1);
    }

    // The bytes a scalar's value takes once copied out (strings, data).
    uint64_t scalarCost(uint64_t offset) const
    {
        unsigned int kind = data[offset] >> 4;
        if (kind != 0x4 && kind != 0x5 && kind != 0x6)
            return 0;
        uint64_t length = 0;
        uint64_t position = 0;
        // The result is ignored because scalarFits has already passed for this offset, so count
        // succeeds here.
        count(offset, length, position);
        return kind == 0x6 ? length * 3 : length;
    }
};

// Trailer bytes used: 6 offset size, 7 reference size, 8 to 15 object count, 16 to 23 top index,
// 24 to 31 table offset.
bool binaryShapeIsBounded(const unsigned char* data, size_t length)
{
    constexpr size_t kHeader = 8;
    constexpr size_t kTrailer = 32;
    // Fewer than 40 bytes cannot hold both the header and the trailer.
    if (length < kHeader + kTrailer)
        return refuse("truncated");
    const unsigned char* trailer = data + length - kTrailer;
    BinaryLayout layout{data, trailer[6], trailer[7], readBigEndian(trailer + 8, 8), readBigEndian(trailer + 24, 8)};
    uint64_t top = readBigEndian(trailer + 16, 8);
    size_t tableEnd = length - kTrailer;
    // The offset table must lie between header and trailer and hold objectCount entries; the
    // division avoids overflow.
    if (layout.offsetSize < 1 || layout.offsetSize > 8 || layout.refSize < 1 || layout.refSize > 8 ||
        layout.objectCount == 0 || top >= layout.objectCount || layout.tableOffset < kHeader ||
        layout.tableOffset >= tableEnd || layout.objectCount > (tableEnd - layout.tableOffset) / layout.offsetSize)
        return refuse("broken binary layout");

    struct Pending {
        uint64_t index;
        int depth;
    };
    // A heap stack with the depth kept per entry, so nesting never recurses. Shared objects are
    // visited once per reference, as libplist copies them, and a reference cycle stops at the
    // depth or value limit instead of looping.
    std::vector<Pending> stack{{top, 1}};
    size_t nodes = 0;
    uint64_t expanded = 0;
    // Each key object is checked once however many entries use it; its cost counts per use.
    std::unordered_map<uint64_t, int64_t> keyCosts;
    while (!stack.empty()) {
        Pending item = stack.back();
        stack.pop_back();
        if (item.depth > kMaxPlistDepth)
            return refuse(kTooDeep);
        if (++nodes > kMaxPlistNodes)
            return refuse(kTooManyValues);
        uint64_t offset = layout.objectOffset(item.index);
        if (offset == 0)
            return refuse("broken binary layout");
        unsigned int kind = data[offset] >> 4;
        // 0xA arrays, 0xC sets and 0xD dictionaries hold references; every other marker is a
        // scalar.
        if (kind != 0xA && kind != 0xC && kind != 0xD) {
            if (!layout.scalarFits(offset))
                return refuse("value runs past its data");
            // Each scalar costs kPlistValueCost plus its copied bytes.
            expanded += kPlistValueCost + layout.scalarCost(offset);
            if (expanded > kMaxPlistExpandedBytes)
                return refuse(kTooLargeExpanded);
            continue;
        }
        expanded += kPlistValueCost;
        uint64_t count = 0;
        uint64_t position = 0;
        // A dictionary stores count key references followed by count value references, hence two
        // per entry.
        uint64_t perEntry = kind == 0xD ? 2 : 1;
        // The reference list must end before the offset table.
        if (!layout.count(offset, count, position) ||
            count > (layout.tableOffset - position) / layout.refSize / perEntry)
            return refuse("value runs past its data");
        // Every element becomes a value to visit: refuse before walking too many.
        if (nodes + stack.size() + count > kMaxPlistNodes)
            return refuse(kTooManyValues);
        for (uint64_t i = 0; i < count * perEntry; ++i) {
            uint64_t ref = readBigEndian(data + position + i * layout.refSize, layout.refSize);
            if (ref >= layout.objectCount)
                return refuse("broken binary layout");
            // The first count references are keys: checked and charged per use, never pushed.
            // keyCosts caches the check by object index.
            if (kind == 0xD && i < count) {
                auto cost = keyCosts.find(ref);
                if (cost == keyCosts.end())
                    cost = keyCosts.emplace(ref, layout.keyCost(ref)).first;
                if (cost->second < 0)
                    return refuse("dictionary key that is not a string");
                expanded += static_cast<uint64_t>(cost->second);
                if (expanded > kMaxPlistExpandedBytes)
                    return refuse(kTooLargeExpanded);
                continue;
            }
            stack.push_back({ref, item.depth + 1});
        }
    }
    return true;
}

// --- libplist tree to value tree.

bool convertNode(plist_t node, int depth, size_t& nodes, PlistValue& out);

// On failure, out keeps the children converted so far; parsePropertyList clears it.
bool convertChildren(plist_t node, plist_type type, int depth, size_t& nodes, PlistValue& out)
{
    if (type == PLIST_ARRAY) {
        out.type = PlistValue::Type::Array;
        out.items.reserve(plist_array_get_size(node));
        // An iterator, not plist_array_get_item: on arrays read from binary lists that
        // walks the items from the first on every call.
        plist_array_iter iterator = nullptr;
        plist_array_new_iter(node, &iterator);
        // A null iterator is taken as a failed allocation.
        if (!iterator)
            return refuse("out of memory");
        bool ok = true;
        for (;;) {
            plist_t item = nullptr;
            plist_array_next_item(node, iterator, &item);
            // A null item marks the end of the array.
            if (!item)
                break;
            // The element is added first so the child converts in place, without a copy.
            out.items.emplace_back();
            if (!convertNode(item, depth + 1, nodes, out.items.back())) {
                ok = false;
                break;
            }
        }
        std::free(iterator);
        return ok;
    }
    out.type = PlistValue::Type::Dictionary;
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(node, &iterator);
    if (!iterator)
        return refuse("out of memory");
    bool ok = true;
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, iterator, &key, &value);
        // A null value ends the walk; key is freed anyway, since free(nullptr) does nothing.
        if (!value) {
            std::free(key);
            break;
        }
        // A missing key becomes an empty string; entries stay in libplist's iteration order.
        out.entries.emplace_back(key ? std::string(key) : std::string(), PlistValue());
        std::free(key);
        if (!convertNode(value, depth + 1, nodes, out.entries.back().second)) {
            ok = false;
            break;
        }
    }
    std::free(iterator);
    return ok;
}

bool convertNode(plist_t node, int depth, size_t& nodes, PlistValue& out)
{
    if (!node)
        return refuse("malformed");
    // The same limits as the binary walk, checked again on the converted tree; nodes is shared
    // across the whole tree.
    if (depth > kMaxPlistDepth)
        return refuse(kTooDeep);
    if (++nodes > kMaxPlistNodes)
        return refuse(kTooManyValues);
    plist_type type = plist_get_node_type(node);
    switch (type) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        out = PlistValue::makeBoolean(value != 0);
        return true;
    }
    case PLIST_UINT: {
        // libplist keeps integers as 64-bit patterns; negative ones are stored two's complement.
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // Example: the pattern 0xFFFFFFFFFFFFFFFF becomes -1; unsigned values above INT64_MAX also
        // come out negative.
        out = PlistValue::makeInteger(static_cast<int64_t>(value));
        return true;
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        out = PlistValue::makeReal(value);
        return true;
    }
    case PLIST_STRING: {
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        // The explicit length keeps any zero bytes inside the string.
        out = PlistValue::makeString(text ? std::string(text, static_cast<size_t>(length)) : std::string());
        return true;
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        out.type = PlistValue::Type::Data;
        out.text = bytes ? std::string(bytes, static_cast<size_t>(length)) : std::string();
        return true;
    }
    case PLIST_DATE: {
        int32_t seconds = 0;
        int32_t micros = 0;
        plist_get_date_val(node, &seconds, &micros);
        out.type = PlistValue::Type::Date;
        // Example: 10 seconds and 500000 micros give 10.5.
        out.real = seconds + micros / 1e6;
        return true;
    }
    case PLIST_ARRAY:
    case PLIST_DICT:
        return convertChildren(node, type, depth, nodes, out);
    default:
        // Keyed-archive identifiers and the like have no counterpart.
        out.type = PlistValue::Type::Other;
        return true;
    }
}

// --- value tree to libplist tree.

plist_t buildNode(const PlistValue& value, int depth)
{
    // Returning null makes every parent free its partial tree, so an over-deep value fails
    // serialisation as a whole.
    if (depth > kMaxPlistDepth)
        return nullptr;
    switch (value.type) {
    case PlistValue::Type::String:
        // Passing c_str means the string stops at its first zero byte.
        return plist_new_string(value.text.c_str());
    case PlistValue::Type::Integer:
        // Negative integers go out as their two's-complement pattern, which convertNode reads back
        // to the same value.
        return plist_new_uint(static_cast<uint64_t>(value.integer));
    case PlistValue::Type::Real:
        return plist_new_real(value.real);
    case PlistValue::Type::Boolean:
        return plist_new_bool(value.boolean ? 1 : 0);
    case PlistValue::Type::Data:
        return plist_new_data(value.text.data(), value.text.size());
    case PlistValue::Type::Date: {
        // floor keeps the fraction non-negative: -1.25 gives seconds -2 and micros 750000.
        double seconds = std::floor(value.real);
        // Written as a negation, so NaN is refused too.
        if (!(seconds >= INT32_MIN && seconds <= INT32_MAX))
            return nullptr;
        return plist_new_date(static_cast<int32_t>(seconds), static_cast<int32_t>((value.real - seconds) * 1e6));
    }
    case PlistValue::Type::Array: {
        plist_t array = plist_new_array();
        for (const PlistValue& item : value.items) {
            // Other elements are dropped, so the written array is shorter.
            if (item.type == PlistValue::Type::Other)
                continue;
            plist_t child = buildNode(item, depth + 1);
            if (!child) {
                plist_free(array);
                return nullptr;
            }
            plist_array_append_item(array, child);
        }
        return array;
    }
    case PlistValue::Type::Dictionary: {
        plist_t dict = plist_new_dict();
        for (const auto& entry : value.entries) {
            if (entry.second.type == PlistValue::Type::Other)
                continue;
            plist_t child = buildNode(entry.second, depth + 1);
            if (!child) {
                plist_free(dict);
                return nullptr;
            }
            plist_dict_set_item(dict, entry.first.c_str(), child);
        }
        return dict;
    }
    case PlistValue::Type::Other:
        break;
    }
    // Reached for Other and for out-of-range dates; an Other root makes serialisation fail.
    return nullptr;
}

// Skips blanks and an optional sign; returns the position of the first digit or letter.
size_t skipNumberPrefix(const std::string& text, bool* negative)
{
    // negative is left untouched when there is no sign; a lone "-" returns text.size().
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (negative)
            *negative = text[i] == '-';
        ++i;
    }
    return i;
}

} // namespace

PlistValue PlistValue::makeString(std::string value)
{
    PlistValue v;
    v.type = Type::String;
    v.text = std::move(value);
    return v;
}

PlistValue PlistValue::makeInteger(int64_t value)
{
    PlistValue v;
    v.type = Type::Integer;
    v.integer = value;
    return v;
}

PlistValue PlistValue::makeReal(double value)
{
    PlistValue v;
    v.type = Type::Real;
    v.real = value;
    return v;
}

PlistValue PlistValue::makeBoolean(bool value)
{
    PlistValue v;
    v.type = Type::Boolean;
    v.boolean = value;
    return v;
}

PlistValue PlistValue::makeArray()
{
    PlistValue v;
    v.type = Type::Array;
    return v;
}

PlistValue PlistValue::makeDictionary()
{
    PlistValue v;
    v.type = Type::Dictionary;
    return v;
}

// Linear search; with duplicate keys the first wins.
const PlistValue* PlistValue::find(const std::string& key) const
{
    if (type != Type::Dictionary)
        return nullptr;
    for (const auto& entry : entries)
        if (entry.first == key)
            return &entry.second;
    return nullptr;
}

bool parsePropertyList(const void* data, size_t length, PlistValue& out)
{
    // out and the error are reset first, so a failure never leaves an earlier value or reason
    // behind.
    out = PlistValue();
    clearReadError();
    if (!data || length == 0)
        return refuse("empty");
    if (length > kMaxPlistFileSize)
        return refuse("larger than " + std::to_string(kMaxPlistFileSize) + " bytes");
    const char* bytes = static_cast<const char*>(data);
    plist_t root = nullptr;
    // Only the "bplist00" magic selects the binary reader; anything else is read as XML.
    if (length >= 8 && std::memcmp(bytes, "bplist00", 8) == 0) {
        if (!binaryShapeIsBounded(reinterpret_cast<const unsigned char*>(bytes), length))
            return false;
        // The uint32_t cast cannot truncate: length is at most kMaxPlistFileSize (64 MiB).
        plist_from_bin(bytes, static_cast<uint32_t>(length), &root);
    } else {
        // The XML reader fills out and reports its own reason.
        return parseXmlPropertyList(bytes, length, out);
    }
    PlistPtr owner(root);
    if (!root)
        return refuse("not a well-formed property list");
    size_t nodes = 0;
    // The root starts at depth 1, as in binaryShapeIsBounded.
    if (!convertNode(root, 1, nodes, out)) {
        // A partly converted tree is discarded, never returned.
        out = PlistValue();
        return false;
    }
    return true;
}

bool readPropertyList(const std::string& path, PlistValue& out, FileAccess access)
{
    out = PlistValue();
    std::string bytes;
    // The size limit goes to the file reader, so an oversized file is refused before parsing.
    if (!(access == FileAccess::Private ? readPrivateFile : readRegularFile)(path, kMaxPlistFileSize, bytes))
        return false;
    return parsePropertyList(bytes.data(), bytes.size(), out);
}

bool serializePropertyList(const PlistValue& value, PlistFormat format, std::string& out)
{
    out.clear();
    PlistPtr root(buildNode(value, 1));
    if (!root)
        return false;
    char* bytes = nullptr;
    uint32_t length = 0;
    if (format == PlistFormat::Binary) {
        plist_to_bin(static_cast<plist_t>(root.get()), &bytes, &length);
        if (!bytes)
            return false;
        out.assign(bytes, length);
        // Each output buffer is released with its format's own libplist free.
        plist_to_bin_free(bytes);
    } else {
        plist_to_xml(static_cast<plist_t>(root.get()), &bytes, &length);
        if (!bytes)
            return false;
        out.assign(bytes, length);
        plist_to_xml_free(bytes);
    }
    // An empty serialisation counts as failure.
    return !out.empty();
}

bool writePropertyList(const std::string& path, const PlistValue& value, PlistFormat format, unsigned int mode)
{
    std::string bytes;
    if (!serializePropertyList(value, format, bytes)) {
        // Serialisation failures are logged here, before any file is touched.
        reportFailedSave(path, "its values cannot be written as a property list");
        return false;
    }
    return writeFileAtomically(path, bytes.data(), bytes.size(), mode);
}

namespace {

// The fewest significant digits that read back to a finite real. No fewer can, so the
// search for the written form starts there and mostly ends at its first step.
int shortestDigits(double real)
{
    char digits[40];
    const std::to_chars_result written =
        std::to_chars(digits, digits + sizeof(digits), real, std::chars_format::scientific);
    if (written.ec != std::errc())
        return 1;
    int count = 0;
    // Digits before the exponent of the shortest round-trip form: 0.1 gives "1e-01", which is 1;
    // 123.456 gives "1.23456e+02", which is 6.
    for (const char* c = digits; c < written.ptr && *c != 'e'; ++c)
        count += *c >= '0' && *c <= '9';
    return count > 0 ? count : 1;
}

} // namespace

std::string stringValue(const PlistValue& value)
{
    switch (value.type) {
    case PlistValue::Type::String:
        return value.text;
    case PlistValue::Type::Integer:
        return std::to_string(value.integer);
    case PlistValue::Type::Boolean:
        return value.boolean ? "1" : "0";
    case PlistValue::Type::Real: {
        if (std::isnan(value.real))
            return "nan";
        if (std::isinf(value.real))
            return value.real < 0 ? "-inf" : "inf";
        char buffer[40];
        // Whole numbers keep all their digits: "100", never "1e+02", which readers of
        // integers (atoi) would take for 1.
        if (value.real == std::floor(value.real) && std::fabs(value.real) < 1e15) {
            // Example: 100.0 becomes "100"; below 1e15 every whole double prints exactly.
            std::snprintf(buffer, sizeof(buffer), "%.0f", value.real);
            return buffer;
        }
        // Tries more digits until strtod reads back the same value; 17 suffices for any double.
        // buffer keeps the last attempt.
        for (int precision = shortestDigits(value.real); precision <= 17; ++precision) {
            std::snprintf(buffer, sizeof(buffer), "%.*g", precision, value.real);
            if (std::strtod(buffer, nullptr) == value.real)
                break;
        }
        return buffer;
    }
    default:
        return std::string();
    }
}

bool boolValue(const PlistValue& value)
{
    switch (value.type) {
    case PlistValue::Type::Boolean:
        return value.boolean;
    case PlistValue::Type::Integer:
        return value.integer != 0;
    case PlistValue::Type::Real:
        return value.real != 0.0;
    case PlistValue::Type::String: {
        const std::string& text = value.text;
        size_t i = skipNumberPrefix(text, nullptr);
        // Leading zeros are skipped, so "007" is true through '7' while "0", "-0" and "" are
        // false.
        while (i < text.size() && text[i] == '0')
            ++i;
        if (i >= text.size())
            return false;
        char c = text[i];
        // Any other first character, such as 'N' or 'f', gives false.
        return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
    }
    default:
        return false;
    }
}

int intValue(const PlistValue& value)
{
    switch (value.type) {
    case PlistValue::Type::Boolean:
        return value.boolean ? 1 : 0;
    case PlistValue::Type::Integer:
        return static_cast<int>(value.integer);
    case PlistValue::Type::Real:
        if (std::isnan(value.real))
            return 0;
        // Reals saturate at the int range, NaN gives 0, and the rest truncate toward zero: -2.7
        // gives -2.
        if (value.real >= static_cast<double>(INT_MAX))
            return INT_MAX;
        if (value.real <= static_cast<double>(INT_MIN))
            return INT_MIN;
        return static_cast<int>(value.real);
    case PlistValue::Type::String: {
        const std::string& text = value.text;
        bool negative = false;
        size_t i = skipNumberPrefix(text, &negative);
        long long magnitude = 0;
        // Reading stops at the first non-digit: "12abc" gives 12, "abc" gives 0.
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            magnitude = magnitude * 10 + (text[i] - '0');
            // Stopping just past INT_MAX + 1 keeps long long from overflowing, yet "-2147483648"
            // still yields INT_MIN exactly; "99999999999" saturates to INT_MAX.
            if (magnitude > static_cast<long long>(INT_MAX) + 1)
                break;
        }
        long long signedValue = negative ? -magnitude : magnitude;
        if (signedValue > INT_MAX)
            return INT_MAX;
        if (signedValue < INT_MIN)
            return INT_MIN;
        return static_cast<int>(signedValue);
    }
    default:
        return 0;
    }
}

} // namespace host
