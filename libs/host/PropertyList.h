#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/AtomicFile.h"

namespace host {

// One value of a property list. Only the members of its type are meaningful.
struct PlistValue {
    // Other: a kind of value this layer does not represent (read, never written).
    enum class Type { String, Integer, Real, Boolean, Date, Data, Array, Dictionary, Other };

    Type type = Type::String;
    std::string text;     // String (UTF-8), or the bytes of Data
    int64_t integer = 0;  // Integer (signed 64-bit)
    double real = 0.0;    // Real; Date as seconds since 2001-01-01 UTC
    bool boolean = false; // Boolean
    std::vector<PlistValue> items;                            // Array
    std::vector<std::pair<std::string, PlistValue>> entries;  // Dictionary, in file order

    static PlistValue makeString(std::string value);
    static PlistValue makeInteger(int64_t value);
    static PlistValue makeReal(double value);
    static PlistValue makeBoolean(bool value);
    static PlistValue makeArray();
    static PlistValue makeDictionary();

    // The value under key in a dictionary, or null.
    const PlistValue* find(const std::string& key) const;
};

enum class PlistFormat { Xml, Binary };

// Limits on what a reader accepts; property lists beyond them are refused whole.
constexpr int kMaxPlistDepth = 256;
constexpr size_t kMaxPlistNodes = size_t(1) << 20;
constexpr size_t kMaxPlistFileSize = size_t(64) << 20;
// Bytes the values of a binary list may take once shared references are expanded
// (strings, data and keys counted once per use, and a little for every value).
constexpr uint64_t kMaxPlistExpandedBytes = uint64_t(128) << 20;

// Parses an XML or binary property list. False for malformed data, nesting deeper
// than kMaxPlistDepth, more than kMaxPlistNodes values or, in binary lists, shared
// references that expand beyond kMaxPlistExpandedBytes, with the reason in readError().
bool parsePropertyList(const void* data, size_t length, PlistValue& out);
// Reads and parses a regular file of at most kMaxPlistFileSize bytes; a private one
// is opened as FileAccess::Private says.
bool readPropertyList(const std::string& path, PlistValue& out, FileAccess access = FileAccess::Shared);

// Serialises a value tree. False when it nests deeper than kMaxPlistDepth.
bool serializePropertyList(const PlistValue& value, PlistFormat format, std::string& out);
// Writes atomically (writeFileAtomically) with the permission bits of mode. False when
// the file was not written, told in the log as reportFailedSave says.
bool writePropertyList(const std::string& path, const PlistValue& value, PlistFormat format = PlistFormat::Xml,
                       unsigned int mode = 0644);

// Text of a string, or of a number: integers in decimal, reals with the fewest digits
// that read back to the same value, booleans as "1" and "0". Empty for other types.
std::string stringValue(const PlistValue& value);
// Truth of a number (non-zero) or of a string (after blanks, an optional sign and
// zeros, a first character of Y, y, T, t or 1 to 9). False for other types.
bool boolValue(const PlistValue& value);
// A number truncated to int, or the leading decimal integer of a string (saturating).
// 0 for other types.
int intValue(const PlistValue& value);

} // namespace host
