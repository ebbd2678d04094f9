#include "host/PlistXmlReader.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/ReadError.h"

namespace host {
namespace {

// Seconds from the Unix epoch to the property-list epoch, 2001-01-01 00:00:00 UTC.
constexpr double kSecondsTo2001 = 978307200.0;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isNameChar(char c) { return !isSpace(c) && c != '>' && c != '/' && c != '=' && c != '<'; }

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
int64_t integerOf(const std::string& text)
{
    const char* s = text.c_str();
    while (isSpace(*s))
        ++s;
    errno = 0;
    if (*s == '-')
        return static_cast<int64_t>(std::strtoll(s, nullptr, 0));
    return static_cast<int64_t>(std::strtoull(s, nullptr, 0));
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
std::string dataOf(const std::string& text)
{
    std::string out;
    unsigned int bits = 0;
    int pending = 0;
    for (char c : text) {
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

// A dictionary being read: a key repeated later replaces the value in its first place,
// found through an index once the dictionary is no longer small.
struct DictionaryBuilder {
    std::unordered_map<std::string, size_t> index;

    void add(PlistValue& dict, std::string key, PlistValue value)
    {
        constexpr size_t kScanLimit = 16;
        if (dict.entries.size() < kScanLimit) {
            for (auto& entry : dict.entries) {
                if (entry.first == key) {
                    entry.second = std::move(value);
                    return;
                }
            }
        } else {
            if (index.empty()) {
                for (size_t i = 0; i < dict.entries.size(); ++i)
                    index.emplace(dict.entries[i].first, i);
            }
            auto found = index.find(key);
            if (found != index.end()) {
                dict.entries[found->second].second = std::move(value);
                return;
            }
            index.emplace(key, dict.entries.size());
        }
        dict.entries.emplace_back(std::move(key), std::move(value));
    }
};

class Reader {
public:
    Reader(const char* text, size_t length) : m_p(text), m_end(text + length) {}

    bool read(PlistValue& out);

private:
    struct Tag {
        enum Kind { Start, End } kind = Start;
        std::string name;
        bool selfClosing = false;
    };
    // An open array or dictionary, its key waiting for a value.
    struct Open {
        PlistValue value;
        std::string key;
        bool hasKey = false;
        DictionaryBuilder dictionary;
    };

    bool at(const char* literal) const
    {
        const size_t n = std::strlen(literal);
        return static_cast<size_t>(m_end - m_p) >= n && std::memcmp(m_p, literal, n) == 0;
    }
    // Moves past the terminator; false when the text ends first.
    bool skipPast(const char* terminator)
    {
        const size_t n = std::strlen(terminator);
        for (; static_cast<size_t>(m_end - m_p) >= n; ++m_p) {
            if (std::memcmp(m_p, terminator, n) == 0) {
                m_p += n;
                return true;
            }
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
        if (at("<!--"))
            return skipPast("-->") || refuse(kMalformed);
        if (at("<?"))
            return skipPast("?>") || refuse(kMalformed);
        skipped = false;
        return true;
    }
    bool skipProlog();
    bool readTag(Tag& tag);
    bool readText(const std::string& element, std::string& text);
    bool readEntity(std::string& text);
    bool nextValueTag(Tag& tag);
    bool leaf(const Tag& tag, PlistValue& value, bool& isKey);
    bool deliver(std::vector<Open>& open, PlistValue value, bool isKey, PlistValue& out, bool& done);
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
        if (at("<!DOCTYPE")) {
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
    tag = Tag();
    if (m_p < m_end && *m_p == '/') {
        tag.kind = Tag::End;
        ++m_p;
    }
    const char* name = m_p;
    while (m_p < m_end && isNameChar(*m_p))
        ++m_p;
    tag.name.assign(name, static_cast<size_t>(m_p - name));
    if (tag.name.empty())
        return refuse(kMalformed);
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
// processing instructions are skipped; an element inside is malformed.
bool Reader::readText(const std::string& element, std::string& text)
{
    for (;;) {
        const char* run = m_p;
        while (m_p < m_end && *m_p != '<' && *m_p != '&')
            ++m_p;
        text.append(run, static_cast<size_t>(m_p - run));
        if (m_p >= m_end)
            return refuse(kMalformed);
        if (*m_p == '&') {
            if (!readEntity(text))
                return false;
            continue;
        }
        if (at("<![CDATA[")) {
            m_p += 9;
            const char* data = m_p;
            if (!skipPast("]]>"))
                return refuse(kMalformed);
            text.append(data, static_cast<size_t>(m_p - 3 - data));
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
        if (tag.kind != Tag::End || tag.name != element)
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
        bool skipped = false;
        if (!skipMisc(skipped))
            return false;
        if (skipped)
            continue;
        if (*m_p != '<' || at("<!"))
            return refuse(kMalformed);
        return readTag(tag);
    }
}

// A value that holds no others, read from its start tag on.
bool Reader::leaf(const Tag& tag, PlistValue& value, bool& isKey)
{
    isKey = tag.name == "key";
    std::string text;
    if (!tag.selfClosing && !readText(tag.name, text))
        return false;
    if (isKey || tag.name == "string") {
        value = PlistValue::makeString(std::move(text));
    } else if (tag.name == "integer") {
        value = PlistValue::makeInteger(integerOf(text));
    } else if (tag.name == "real") {
        value = PlistValue::makeReal(std::strtod(text.c_str(), nullptr));
    } else if (tag.name == "true" || tag.name == "false") {
        value = PlistValue::makeBoolean(tag.name == "true");
    } else if (tag.name == "date") {
        value.type = PlistValue::Type::Date;
        value.real = dateOf(text);
    } else if (tag.name == "data") {
        value.type = PlistValue::Type::Data;
        value.text = dataOf(text);
    } else {
        return refuse("unknown element");
    }
    return true;
}

// Hands a finished value to the innermost open container, or makes it the result.
bool Reader::deliver(std::vector<Open>& open, PlistValue value, bool isKey, PlistValue& out, bool& done)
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
    if (tag.name == "plist") {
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
            const char* kind = open.empty() ? "" : open.back().value.type == PlistValue::Type::Array ? "array" : "dict";
            if (open.empty() || tag.name != kind)
                return refuse(kMalformed);
            PlistValue finished = std::move(open.back().value);  // a key left without a value is dropped
            open.pop_back();
            if (!deliver(open, std::move(finished), false, out, done))
                return false;
        } else if (tag.name == "array" || tag.name == "dict") {
            if (open.size() + 1 > static_cast<size_t>(kMaxPlistDepth))
                return refuse("nested deeper than " + std::to_string(kMaxPlistDepth));
            if (!counted())
                return false;
            PlistValue container = tag.name == "array" ? PlistValue::makeArray() : PlistValue::makeDictionary();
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
