#include "host/PlistXmlReader.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "host/ReadError.h"

namespace host {
namespace {

// Seconds from the Unix epoch to the property-list epoch, 2001-01-01 00:00:00 UTC.
constexpr double kSecondsTo2001 = 978307200.0;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isNameChar(char c) { return !isSpace(c) && c != '>' && c != '/' && c != '=' && c != '<'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A run of the input, or of text made from it; never owns its bytes.
struct Span {
    const char* p = nullptr;
    size_t n = 0;

    bool is(const char* literal, size_t length) const { return n == length && std::memcmp(p, literal, length) == 0; }
    std::string str() const { return std::string(p, n); }
};

void appendUtf8(std::string& out, unsigned long code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// Integers as the platform's reader takes them: C notation (decimal, 0x hex, 0 octal),
// saturating, negative ones signed and the rest unsigned (stored as the 64-bit pattern).
// Plain decimals that cannot overflow are read in place; the rest goes through the C
// library on a terminated copy.
int64_t integerOf(Span text)
{
    const char* s = text.p;
    const char* end = s + text.n;
    while (s < end && isSpace(*s))
        ++s;
    const bool negative = s < end && *s == '-';
    const char* digits = s + (negative ? 1 : 0);
    const char* d = digits;
    uint64_t value = 0;
    while (d < end && isDigit(*d) && d - digits < 18)
        value = value * 10 + static_cast<uint64_t>(*d++ - '0');
    // Lengths are compared, not pointers formed past the text: an empty element's is null.
    const bool plain = d > digits && *digits != '0' && (d == end || (!isDigit(*d)));
    if (plain || (d - digits == 1 && *digits == '0' && (d == end || (!isDigit(*d) && *d != 'x' && *d != 'X'))))
        return negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
    const std::string copy(s, static_cast<size_t>(end - s));
    errno = 0;
    if (negative)
        return static_cast<int64_t>(std::strtoll(copy.c_str(), nullptr, 0));
    return static_cast<int64_t>(std::strtoull(copy.c_str(), nullptr, 0));
}

// Reals as strtod reads them. A plain decimal ("-12.5", "0.18000000715255737", "1e-3")
// that fills the element is read in place, correctly rounded as strtod rounds it; any
// other form (hex, "inf", a sign of "+", trailing text) goes through strtod.
double realOf(Span text)
{
    const char* s = text.p;
    const char* end = s + text.n;
    while (s < end && isSpace(*s))
        ++s;
    const char* last = end;
    while (last > s && isSpace(last[-1]))
        --last;
    const char* c = s + (s < last && *s == '-' ? 1 : 0);
    const char* mantissa = c;
    while (c < last && isDigit(*c))
        ++c;
    size_t mantissaDigits = static_cast<size_t>(c - mantissa);
    if (c < last && *c == '.') {
        const char* fraction = ++c;
        while (c < last && isDigit(*c))
            ++c;
        mantissaDigits += static_cast<size_t>(c - fraction);
    }
    if (mantissaDigits > 0 && c < last && (*c == 'e' || *c == 'E')) {
        const char* exponent = c + 1;
        if (exponent < last && (*exponent == '-' || *exponent == '+'))
            ++exponent;
        const char* e = exponent;
        while (e < last && isDigit(*e))
            ++e;
        if (e > exponent)
            c = e;
    }
    double value = 0.0;
    if (mantissaDigits > 0 && c == last) {
        const std::from_chars_result read = std::from_chars(s, last, value, std::chars_format::general);
        if (read.ec == std::errc() && read.ptr == last)
            return value;
    }
    const std::string copy(text.p, text.n);
    return std::strtod(copy.c_str(), nullptr);
}

// "YYYY-MM-DDTHH:MM:SSZ" in seconds since 2001; unreadable text, or a year or month
// too far out to shift into the calendar's fields, is the Unix epoch.
double dateOf(const std::string& text)
{
    struct tm parts = {};
    int year = 0, month = 0;
    if (std::sscanf(text.c_str(), " %d-%d-%dT%d:%d:%d", &year, &month, &parts.tm_mday, &parts.tm_hour, &parts.tm_min,
                    &parts.tm_sec) != 6 ||
        year < INT_MIN + 1900 || month == INT_MIN)
        return -kSecondsTo2001;
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    return static_cast<double>(timegm(&parts)) - kSecondsTo2001;
}

// Base64, skipping what is not of the alphabet, to the first "=".
std::string dataOf(Span text)
{
    std::string out;
    out.reserve(text.n / 4 * 3);
    unsigned int bits = 0;
    int pending = 0;
    for (size_t i = 0; i < text.n; ++i) {
        const char c = text.p[i];
        int value;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == '+')
            value = 62;
        else if (c == '/')
            value = 63;
        else if (c == '=')
            break;
        else
            continue;
        bits = (bits << 6) | static_cast<unsigned int>(value);
        pending += 6;
        if (pending >= 8) {
            pending -= 8;
            out.push_back(static_cast<char>((bits >> pending) & 0xFF));
        }
    }
    return out;
}

uint32_t hashOf(const std::string& key)
{
    uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char c : key)
        hash = (hash ^ c) * 16777619u;
    return hash;
}

// A dictionary being read: a key repeated later replaces the value in its first place.
// Small dictionaries are scanned; larger ones keep an index of entry positions by the
// hash of their keys, so no key is copied to find it.
class DictionaryBuilder {
public:
    void add(PlistValue& dict, std::string&& key, PlistValue&& value)
    {
        constexpr size_t kScanLimit = 16;
        std::vector<std::pair<std::string, PlistValue>>& entries = dict.entries;
        if (entries.size() < kScanLimit) {
            for (auto& entry : entries) {
                if (entry.first == key) {
                    entry.second = std::move(value);
                    return;
                }
            }
        } else {
            if (m_slots.empty())
                rebuild(entries, 64);
            const uint32_t hash = hashOf(key);
            const size_t mask = m_slots.size() - 1;
            size_t slot = hash & mask;
            for (; m_slots[slot] != kEmpty; slot = (slot + 1) & mask) {
                std::string& existing = entries[m_slots[slot]].first;
                if (m_hashes[m_slots[slot]] == hash && existing == key) {
                    entries[m_slots[slot]].second = std::move(value);
                    return;
                }
            }
            m_slots[slot] = static_cast<uint32_t>(entries.size());
            m_hashes.push_back(hash);
            entries.emplace_back(std::move(key), std::move(value));
            if (entries.size() * 2 > m_slots.size())
                rebuild(entries, m_slots.size() * 2);
            return;
        }
        entries.emplace_back(std::move(key), std::move(value));
    }

private:
    static constexpr uint32_t kEmpty = UINT32_MAX;

    void rebuild(const std::vector<std::pair<std::string, PlistValue>>& entries, size_t slots)
    {
        if (m_hashes.size() < entries.size()) {
            m_hashes.clear();
            for (const auto& entry : entries)
                m_hashes.push_back(hashOf(entry.first));
        }
        m_slots.assign(slots, kEmpty);
        const size_t mask = slots - 1;
        for (size_t i = 0; i < entries.size(); ++i) {
            size_t slot = m_hashes[i] & mask;
            while (m_slots[slot] != kEmpty)
                slot = (slot + 1) & mask;
            m_slots[slot] = static_cast<uint32_t>(i);
        }
    }

    std::vector<uint32_t> m_slots;   // entry positions, open addressing
    std::vector<uint32_t> m_hashes;  // the hash of each entry's key, by position
};

enum class Element { Plist, Array, Dict, Key, String, Integer, Real, True, False, Date, Data, Other };

Element elementOf(Span name)
{
    static const struct {
        const char* name;
        size_t length;
        Element element;
    } kElements[] = {
        {"key", 3, Element::Key},         {"string", 6, Element::String}, {"integer", 7, Element::Integer},
        {"real", 4, Element::Real},       {"dict", 4, Element::Dict},     {"array", 5, Element::Array},
        {"true", 4, Element::True},       {"false", 5, Element::False},   {"date", 4, Element::Date},
        {"data", 4, Element::Data},       {"plist", 5, Element::Plist},
    };
    for (const auto& known : kElements) {
        if (name.is(known.name, known.length))
            return known.element;
    }
    return Element::Other;
}

class Reader {
public:
    Reader(const char* text, size_t length) : m_p(text), m_end(text + length) {}

    bool read(PlistValue& out);

private:
    struct Tag {
        enum Kind { Start, End } kind = Start;
        Span name;
        Element element = Element::Other;
        bool selfClosing = false;
    };
    // The content of a leaf: a run of the input when it is one, else text made here.
    struct Text {
        Span span;
        std::string made;
        bool isMade = false;

        Span view() const { return isMade ? Span{made.data(), made.size()} : span; }
        std::string take() { return isMade ? std::move(made) : span.str(); }
    };
    // An open array or dictionary, its key waiting for a value.
    struct Open {
        PlistValue value;
        std::string key;
        bool hasKey = false;
        DictionaryBuilder dictionary;
    };

    bool at(const char* literal, size_t n) const
    {
        return static_cast<size_t>(m_end - m_p) >= n && std::memcmp(m_p, literal, n) == 0;
    }
    // Moves past the terminator; false when the text ends first.
    bool skipPast(const char* terminator, size_t n)
    {
        for (;;) {
            const void* found = std::memchr(m_p, terminator[0], static_cast<size_t>(m_end - m_p));
            if (!found)
                break;
            m_p = static_cast<const char*>(found);
            if (static_cast<size_t>(m_end - m_p) < n)
                break;
            if (std::memcmp(m_p, terminator, n) == 0) {
                m_p += n;
                return true;
            }
            ++m_p;
        }
        m_p = m_end;
        return false;
    }
    void skipSpace()
    {
        while (m_p < m_end && isSpace(*m_p))
            ++m_p;
    }
    // Skips comments and processing instructions at the current place, if any; false
    // when one is not closed.
    bool skipMisc(bool& skipped)
    {
        skipped = true;
        if (at("<!--", 4))
            return skipPast("-->", 3) || refuse(kMalformed);
        if (at("<?", 2))
            return skipPast("?>", 2) || refuse(kMalformed);
        skipped = false;
        return true;
    }
    bool skipProlog();
    bool readTag(Tag& tag);
    bool readText(Span element, Text& text);
    bool readEntity(std::string& text);
    bool nextValueTag(Tag& tag);
    bool leaf(const Tag& tag, PlistValue& value, bool& isKey);
    bool deliver(std::vector<Open>& open, PlistValue&& value, bool isKey, PlistValue& out, bool& done);
    bool counted()
    {
        if (++m_nodes > kMaxPlistNodes)
            return refuse("more than " + std::to_string(kMaxPlistNodes) + " values");
        return true;
    }

    static const char* const kMalformed;

    const char* m_p;
    const char* m_end;
    size_t m_nodes = 0;
};

const char* const Reader::kMalformed = "not a well-formed property list";

bool Reader::skipProlog()
{
    for (;;) {
        skipSpace();
        bool skipped = false;
        if (!skipMisc(skipped))
            return false;
        if (skipped)
            continue;
        if (at("<!DOCTYPE", 9)) {
            // The document type is named, never defined here: an internal subset could
            // declare entities, and lists have none.
            for (m_p += 9; m_p < m_end && *m_p != '>'; ++m_p) {
                if (*m_p == '[')
                    return refuse("document type with declarations of its own");
                if (*m_p == '"' || *m_p == '\'') {
                    const char quote = *m_p++;
                    while (m_p < m_end && *m_p != quote)
                        ++m_p;
                }
            }
            if (m_p >= m_end)
                return refuse(kMalformed);
            ++m_p;
            continue;
        }
        return true;
    }
}

// At "<": a start or end tag (attributes are skipped).
bool Reader::readTag(Tag& tag)
{
    ++m_p;
    tag.kind = Tag::Start;
    tag.selfClosing = false;
    if (m_p < m_end && *m_p == '/') {
        tag.kind = Tag::End;
        ++m_p;
    }
    const char* name = m_p;
    while (m_p < m_end && isNameChar(*m_p))
        ++m_p;
    tag.name = Span{name, static_cast<size_t>(m_p - name)};
    if (tag.name.n == 0)
        return refuse(kMalformed);
    tag.element = elementOf(tag.name);
    while (m_p < m_end && *m_p != '>') {
        if (*m_p == '"' || *m_p == '\'') {
            const char quote = *m_p++;
            while (m_p < m_end && *m_p != quote)
                ++m_p;
            if (m_p >= m_end)
                break;
        } else if (*m_p == '/' && m_p + 1 < m_end && m_p[1] == '>') {
            tag.selfClosing = true;
        } else if (*m_p == '<') {
            return refuse(kMalformed);
        }
        ++m_p;
    }
    if (m_p >= m_end || (tag.kind == Tag::End && tag.selfClosing))
        return refuse(kMalformed);
    ++m_p;
    return true;
}

// At "&": one entity into text.
bool Reader::readEntity(std::string& text)
{
    const char* start = ++m_p;
    while (m_p < m_end && *m_p != ';' && m_p - start < 12)
        ++m_p;
    if (m_p >= m_end || *m_p != ';')
        return refuse(kMalformed);
    const std::string name(start, static_cast<size_t>(m_p - start));
    ++m_p;
    static const std::pair<const char*, char> kNamed[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& named : kNamed) {
        if (name == named.first) {
            text.push_back(named.second);
            return true;
        }
    }
    if (name.size() < 2 || name[0] != '#')
        return refuse("unknown entity");
    const bool hex = name[1] == 'x';
    const std::string digits = name.substr(hex ? 2 : 1);
    char* end = nullptr;
    const unsigned long code = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
    if (digits.empty() || *end != '\0' || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return refuse("character reference to no character");
    appendUtf8(text, code);
    return true;
}

// The content of a leaf element up to its end tag: text, entities, CDATA; comments and
// processing instructions are skipped; an element inside is malformed. Text that is one
// run of the input (no entity, CDATA or skipped markup) is not copied here.
bool Reader::readText(Span element, Text& text)
{
    bool first = true;
    for (;;) {
        const char* run = m_p;
        while (m_p < m_end && *m_p != '<' && *m_p != '&')
            ++m_p;
        const Span piece{run, static_cast<size_t>(m_p - run)};
        if (first && m_p < m_end && *m_p == '<' && m_p + 1 < m_end && m_p[1] == '/') {
            text.span = piece;
        } else {
            text.isMade = true;
            text.made.append(piece.p, piece.n);
        }
        first = false;
        if (m_p >= m_end)
            return refuse(kMalformed);
        if (*m_p == '&') {
            if (!readEntity(text.made))
                return false;
            continue;
        }
        if (at("<![CDATA[", 9)) {
            m_p += 9;
            const char* data = m_p;
            if (!skipPast("]]>", 3))
                return refuse(kMalformed);
            text.made.append(data, static_cast<size_t>(m_p - 3 - data));
            continue;
        }
        bool skipped = false;
        if (!skipMisc(skipped))
            return false;
        if (skipped)
            continue;
        Tag tag;
        if (!readTag(tag))
            return false;
        if (tag.kind != Tag::End || !tag.name.is(element.p, element.n))
            return refuse(kMalformed);
        return true;
    }
}

// The next tag inside an array, a dictionary or the list element: only white space,
// comments and processing instructions may come before it.
bool Reader::nextValueTag(Tag& tag)
{
    for (;;) {
        skipSpace();
        if (m_p >= m_end)
            return refuse(kMalformed);
        if (*m_p != '<')
            return refuse(kMalformed);
        if (m_p + 1 < m_end && (m_p[1] == '!' || m_p[1] == '?')) {
            bool skipped = false;
            if (!skipMisc(skipped))
                return false;
            if (skipped)
                continue;
            return refuse(kMalformed);
        }
        return readTag(tag);
    }
}

// A value that holds no others, read from its start tag on.
bool Reader::leaf(const Tag& tag, PlistValue& value, bool& isKey)
{
    isKey = tag.element == Element::Key;
    Text text;
    if (!tag.selfClosing && !readText(tag.name, text))
        return false;
    switch (tag.element) {
    case Element::Key:
    case Element::String:
        value = PlistValue::makeString(text.take());
        break;
    case Element::Integer:
        value = PlistValue::makeInteger(integerOf(text.view()));
        break;
    case Element::Real:
        value = PlistValue::makeReal(realOf(text.view()));
        break;
    case Element::True:
    case Element::False:
        value = PlistValue::makeBoolean(tag.element == Element::True);
        break;
    case Element::Date:
        value.type = PlistValue::Type::Date;
        value.real = dateOf(text.take());
        break;
    case Element::Data:
        value.type = PlistValue::Type::Data;
        value.text = dataOf(text.view());
        break;
    default:
        return refuse("unknown element");
    }
    return true;
}

// Hands a finished value to the innermost open container, or makes it the result.
bool Reader::deliver(std::vector<Open>& open, PlistValue&& value, bool isKey, PlistValue& out, bool& done)
{
    if (open.empty()) {
        out = std::move(value);
        done = true;
        return true;
    }
    Open& parent = open.back();
    if (parent.value.type == PlistValue::Type::Array) {
        parent.value.items.push_back(std::move(value));
        return true;
    }
    if (isKey) {
        if (parent.hasKey)
            return refuse("dictionary key without a value");
        parent.key = std::move(value.text);
        parent.hasKey = true;
        return true;
    }
    if (!parent.hasKey)
        return refuse("dictionary value without a key");
    parent.dictionary.add(parent.value, std::move(parent.key), std::move(value));
    parent.key.clear();
    parent.hasKey = false;
    return true;
}

bool Reader::read(PlistValue& out)
{
    if (!skipProlog())
        return false;
    if (m_p >= m_end || *m_p != '<')
        return refuse(kMalformed);
    Tag tag;
    if (!readTag(tag) || tag.kind != Tag::Start)
        return refuse(kMalformed);
    if (tag.element == Element::Plist) {
        if (tag.selfClosing)
            return refuse("property list without a value");
        if (!nextValueTag(tag))
            return false;
        if (tag.kind != Tag::Start)
            return refuse("property list without a value");
    }

    // Values nest on this stack, never on the machine's; only the first value counts,
    // as the platform's reader takes it.
    std::vector<Open> open;
    for (bool done = false; !done;) {
        if (tag.kind == Tag::End) {
            const Element kind = open.empty()                                      ? Element::Other
                                 : open.back().value.type == PlistValue::Type::Array ? Element::Array
                                                                                     : Element::Dict;
            if (open.empty() || tag.element != kind)
                return refuse(kMalformed);
            PlistValue finished = std::move(open.back().value);  // a key left without a value is dropped
            open.pop_back();
            if (!deliver(open, std::move(finished), false, out, done))
                return false;
        } else if (tag.element == Element::Array || tag.element == Element::Dict) {
            if (open.size() + 1 > static_cast<size_t>(kMaxPlistDepth))
                return refuse("nested deeper than " + std::to_string(kMaxPlistDepth));
            if (!counted())
                return false;
            PlistValue container = tag.element == Element::Array ? PlistValue::makeArray() : PlistValue::makeDictionary();
            if (tag.selfClosing) {
                if (!deliver(open, std::move(container), false, out, done))
                    return false;
            } else {
                open.emplace_back();
                open.back().value = std::move(container);
            }
        } else {
            if (open.size() + 1 > static_cast<size_t>(kMaxPlistDepth))
                return refuse("nested deeper than " + std::to_string(kMaxPlistDepth));
            PlistValue value;
            bool isKey = false;
            if (!leaf(tag, value, isKey))
                return false;
            // A key is part of its dictionary entry; elsewhere it reads as a string.
            const bool inDictionary = !open.empty() && open.back().value.type == PlistValue::Type::Dictionary;
            if (!(isKey && inDictionary) && !counted())
                return false;
            if (!deliver(open, std::move(value), isKey && inDictionary, out, done))
                return false;
        }
        if (!done && !nextValueTag(tag))
            return false;
    }
    return true;
}

} // namespace

bool parseXmlPropertyList(const char* text, size_t length, PlistValue& out)
{
    out = PlistValue();
    Reader reader(text, length);
    if (!reader.read(out)) {
        out = PlistValue();
        return false;
    }
    return true;
}

} // namespace host
