#include "Network/ValuationReply.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "Helper/QuvJson.h"
#include "Network/ReplyCheck.h"

namespace {

// Nesting jsoncpp's reader refuses past.
constexpr size_t kMaxDepth = 1000;
// The shortest entry, {"uid":1,"price":{"amount":1}} and its comma: a bound of the entries
// a text can hold, to reserve once.
constexpr size_t kShortestEntry = 32;

// A number as written: a whole one exactly, another as a double.
struct Number {
    bool whole = true;  // no fraction, no exponent
    bool negative = false;
    bool overflow = false;  // a whole one past 64 bits
    uint64_t magnitude = 0;
    double real = 0;
};

// What a member of an entry held; the last of a key holds.
struct Field {
    enum Kind { kMissing, kNull, kNumber, kObject, kOther } kind = kMissing;
    Number number;
};

bool asUInt64(const Number& n, uint64_t& out)
{
    if (n.whole) {
        if (n.overflow || (n.negative && n.magnitude != 0))
            return false;
        out = n.magnitude;
        return true;
    }
    const double whole = std::trunc(n.real);
    if (std::isnan(whole) || whole < 0 || whole >= 18446744073709551616.0)
        return false;
    out = static_cast<uint64_t>(whole);
    return true;
}

bool asInt(const Number& n, int& out)
{
    if (n.whole) {
        const uint64_t limit = n.negative ? uint64_t(std::numeric_limits<int>::max()) + 1 : std::numeric_limits<int>::max();
        if (n.overflow || n.magnitude > limit)
            return false;
        out = n.negative ? int(-int64_t(n.magnitude)) : int(n.magnitude);
        return true;
    }
    const double whole = std::trunc(n.real);
    if (std::isnan(whole) || whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(whole);
    return true;
}

void appendUtf8(std::string& out, uint32_t code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

class Reader {
public:
    explicit Reader(std::string_view text) : m_begin(text.data()), m_at(text.data()), m_end(text.data() + text.size()) {}

    bool read(std::vector<EquipmentPrice>& out);
    const std::string& why() const { return m_why; }

private:
    // The refusals are out of line: the reads they leave are a few instructions a byte.
    [[gnu::noinline, gnu::cold]] bool fail(std::string reason)
    {
        if (m_why.empty())
            m_why = std::move(reason);
        return false;
    }
    // A list or an entry of the wrong kind or size: kept until the text is read through.
    [[gnu::noinline, gnu::cold]] void shapeRefusal(std::string reason)
    {
        if (m_shape.empty())
            m_shape = std::move(reason);
    }
    [[gnu::noinline, gnu::cold]] bool malformed()
    {
        return fail("not a JSON object (malformed at byte " + std::to_string(m_at - m_begin) + ")");
    }
    [[gnu::noinline, gnu::cold]] bool tooMany()
    {
        return fail("not a JSON object (more than " + std::to_string(QuvJson::kMaxValues) + " values)");
    }
    [[gnu::noinline, gnu::cold]] bool tooLong()
    {
        return fail("not a JSON object (a string longer than " + std::to_string(QuvJson::kMaxStringBytes) + " bytes)");
    }
    bool counted() { return ++m_values <= QuvJson::kMaxValues || tooMany(); }
    void space()
    {
        const char* at = m_at;
        while (at < m_end && (*at == ' ' || *at == '\n' || *at == '\r' || *at == '\t'))
            ++at;
        m_at = at;
    }
    // The next character after white space; 0 at the end.
    char next()
    {
        space();
        return m_at < m_end ? *m_at : '\0';
    }
    bool take(char c)
    {
        if (next() != c)
            return false;
        ++m_at;
        return true;
    }
    bool literal(std::string_view word)
    {
        if (size_t(m_end - m_at) < word.size() || std::string_view(m_at, word.size()) != word)
            return malformed();
        m_at += word.size();
        return counted();
    }

    bool hex4(uint32_t& code);
    bool escape(std::string* decoded);
    bool string(std::string_view& text);
    bool member(std::string_view& name);
    bool number(Number& n);
    bool skip(size_t depth);
    bool field(Field& f, size_t depth);
    bool list(std::vector<EquipmentPrice>& out);
    bool plainEntry(std::vector<EquipmentPrice>& out);
    bool entry(size_t index, std::vector<EquipmentPrice>& out);

    const char* const m_begin;
    const char* m_at;
    const char* const m_end;
    size_t m_values = 0;
    bool m_escaped = false;  // whether the last string read held escapes
    std::string m_why;
    std::string m_shape;  // why the last "equipments" is refused
    std::string m_key;  // the last key that held escapes, decoded
};

bool Reader::hex4(uint32_t& code)
{
    if (m_end - m_at < 4)
        return malformed();
    code = 0;
    for (int i = 0; i < 4; ++i, ++m_at) {
        const char c = *m_at;
        const int digit = c >= '0' && c <= '9' ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            return malformed();
        code = code << 4 | uint32_t(digit);
    }
    return true;
}

// After a backslash. A high surrogate must be followed by a low one, as jsoncpp asks.
bool Reader::escape(std::string* decoded)
{
    if (m_at == m_end)
        return malformed();
    const char c = *m_at++;
    char plain = 0;
    switch (c) {
    case '"': case '\\': case '/': plain = c; break;
    case 'b': plain = '\b'; break;
    case 'f': plain = '\f'; break;
    case 'n': plain = '\n'; break;
    case 'r': plain = '\r'; break;
    case 't': plain = '\t'; break;
    case 'u': {
        uint32_t code = 0;
        if (!hex4(code))
            return false;
        if (code >= 0xD800 && code <= 0xDBFF) {
            uint32_t low = 0;
            if (m_end - m_at < 2 || m_at[0] != '\\' || m_at[1] != 'u')
                return malformed();
            m_at += 2;
            if (!hex4(low))
                return false;
            if (low < 0xDC00 || low > 0xDFFF)
                return malformed();
            code = 0x10000 + ((code & 0x3FF) << 10) + (low & 0x3FF);
        }
        if (decoded)
            appendUtf8(*decoded, code);
        return true;
    }
    default:
        --m_at;
        return malformed();
    }
    if (decoded)
        *decoded += plain;
    return true;
}

// A string at the cursor, as written between its quotes; escapes are checked, not decoded.
bool Reader::string(std::string_view& text)
{
    if (next() != '"')
        return malformed();
    const char* const start = ++m_at;
    const char* at = start;
    m_escaped = false;
    for (;;) {
        while (at < m_end && *at != '"' && *at != '\\' && static_cast<unsigned char>(*at) >= 0x20)
            ++at;
        m_at = at;
        if (at == m_end || *at != '\\')
            break;
        m_escaped = true;
        ++m_at;
        if (!escape(nullptr))
            return false;
        at = m_at;
    }
    if (at == m_end || *at != '"')
        return malformed();
    if (size_t(at - start) > QuvJson::kMaxStringBytes)
        return tooLong();
    text = std::string_view(start, size_t(at - start));
    m_at = at + 1;
    return true;
}

// A member's name and its colon; a name with escapes is decoded.
bool Reader::member(std::string_view& name)
{
    if (!string(name))
        return false;
    if (m_escaped) {
        m_key.clear();
        for (const char* at = name.data(), *end = at + name.size(); at < end;) {
            if (*at != '\\') {
                m_key += *at++;
                continue;
            }
            // Checked once already: decoded from a cursor over the name.
            const char* saved = m_at;
            m_at = at + 1;
            escape(&m_key);
            at = m_at;
            m_at = saved;
        }
        name = m_key;
    }
    if (!take(':'))
        return malformed();
    return true;
}

bool Reader::number(Number& n)
{
    const char* const start = m_at;
    const char* at = start;
    auto digit = [&at, this] { return at < m_end && unsigned(*at - '0') <= 9; };
    if (at < m_end && *at == '-') {
        n.negative = true;
        ++at;
    }
    if (!digit()) {
        m_at = at;
        return malformed();
    }
    // The power of ten of the first digit that is not 0, for a number past a double's range.
    int64_t firstPlace = 0;
    bool significant = false;
    if (*at == '0') {
        ++at;
    } else {
        const char* const digits = at;
        uint64_t magnitude = 0;
        bool overflow = false;
        for (; digit(); ++at)
            if (__builtin_mul_overflow(magnitude, uint64_t(10), &magnitude) ||
                __builtin_add_overflow(magnitude, uint64_t(*at - '0'), &magnitude))
                overflow = true;
        n.magnitude = magnitude;
        n.overflow = overflow;
        significant = true;
        firstPlace = int64_t(at - digits) - 1;
    }
    int64_t exponent = 0;
    if (at < m_end && (*at == '.' || *at == 'e' || *at == 'E')) {
        n.whole = false;
        if (*at == '.') {
            ++at;
            if (!digit()) {
                m_at = at;
                return malformed();
            }
            for (int64_t place = -1; digit(); ++at, --place)
                if (!significant && *at != '0') {
                    significant = true;
                    firstPlace = place;
                }
        }
        if (at < m_end && (*at == 'e' || *at == 'E')) {
            ++at;
            bool negativeExponent = false;
            if (at < m_end && (*at == '+' || *at == '-'))
                negativeExponent = *at++ == '-';
            if (!digit()) {
                m_at = at;
                return malformed();
            }
            // Past 10^15, more than any text has digits, the size no longer changes.
            for (; digit(); ++at)
                exponent = std::min<int64_t>(exponent * 10 + (*at - '0'), 1'000'000'000'000'000);
            if (negativeExponent)
                exponent = -exponent;
        }
        const std::from_chars_result read = std::from_chars(start, at, n.real);
        if (read.ec == std::errc::result_out_of_range) {
            // Past a double either way: huge when its first digit stands at the units or
            // above ("1" and 400 zeros then "e-1"), else a fraction that truncates to 0.
            const bool huge = significant && firstPlace + exponent >= 0;
            n.real = !huge ? 0.0 : n.negative ? -HUGE_VAL : HUGE_VAL;
        } else if (read.ec != std::errc() || read.ptr != at) {
            m_at = at;
            return malformed();
        }
    }
    m_at = at;
    return counted();
}

// Any one value, read and dropped; depth is the nesting it sits at.
bool Reader::skip(size_t depth)
{
    char open[kMaxDepth + 1];
    size_t top = 0;
    std::string_view ignored;
    for (;;) {
        const char c = next();
        if (c == '{' || c == '[') {
            if (depth + top > kMaxDepth)
                return fail("not a JSON object (nested deeper than " + std::to_string(kMaxDepth) + ")");
            ++m_at;
            if (!counted())
                return false;
            const char close = c == '{' ? '}' : ']';
            if (!take(close)) {
                open[top++] = c;
                if (c == '{' && !member(ignored))
                    return false;
                continue;
            }
        } else if (c == '"') {
            if (!string(ignored) || !counted())
                return false;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            Number n;
            if (!number(n))
                return false;
        } else if (!(c == 't' ? literal("true") : c == 'f' ? literal("false") : c == 'n' ? literal("null") : malformed())) {
            return false;
        }
        // After a value: the containers it ends, then the next member or element.
        for (;;) {
            if (top == 0)
                return true;
            const char after = next();
            if (after == ',') {
                ++m_at;
                if (open[top - 1] == '{' && !member(ignored))
                    return false;
                break;
            }
            if (after != (open[top - 1] == '{' ? '}' : ']'))
                return malformed();
            ++m_at;
            --top;
        }
    }
}

// An entry's member: a number kept, an object left at its opening brace, another kind skipped.
bool Reader::field(Field& f, size_t depth)
{
    f = Field();
    const char c = next();
    if (c == '-' || (c >= '0' && c <= '9')) {
        f.kind = Field::kNumber;
        return number(f.number);
    }
    if (c == '{') {
        f.kind = Field::kObject;
        return true;
    }
    if (c == 'n' && m_end - m_at >= 4 && std::string_view(m_at, 4) == "null") {
        f.kind = Field::kNull;
        return literal("null");
    }
    f.kind = Field::kOther;
    return skip(depth);
}

bool Reader::entry(size_t index, std::vector<EquipmentPrice>& out)
{
    // At its opening brace, three deep: the reply, its list, the entry.
    ++m_at;
    if (!counted())
        return false;
    Field uid, price, amount;
    std::string_view name;
    if (!take('}')) {
        do {
            if (!member(name))
                return false;
            if (name == "uid") {
                if (!field(uid, 4))
                    return false;
                if (uid.kind == Field::kObject && !skip(4))
                    return false;
            } else if (name == "price") {
                if (!field(price, 4))
                    return false;
                if (price.kind != Field::kObject)
                    continue;
                ++m_at;
                if (!counted())
                    return false;
                amount = Field();
                if (take('}'))
                    continue;
                do {
                    if (!member(name))
                        return false;
                    if (name != "amount") {
                        if (!skip(5))
                            return false;
                        continue;
                    }
                    if (!field(amount, 5))
                        return false;
                    if (amount.kind == Field::kObject && !skip(5))
                        return false;
                } while (take(','));
                if (!take('}'))
                    return malformed();
            } else if (!skip(4)) {
                return false;
            }
        } while (take(','));
        if (!take('}'))
            return malformed();
    }

    auto refuse = [&](const Field& f, const char* key, const char* kind) {
        shapeRefusal("entry " + std::to_string(index) + " of \"equipments\": \"" + key + "\" " +
                     (f.kind == Field::kMissing || f.kind == Field::kNull ? std::string("is missing") : kind));
        return true;
    };
    uint64_t uidValue = 0;
    if (uid.kind != Field::kNumber || !asUInt64(uid.number, uidValue))
        return refuse(uid, "uid", "is not a number the reply may hold");
    if (price.kind != Field::kObject)
        return refuse(price, "price", "is not an object");
    if (amount.kind != Field::kNumber)
        return refuse(amount, "amount", "is not a number the reply may hold");
    int amountValue = 0;
    if (asInt(amount.number, amountValue) && amountValue >= 0)
        out.push_back(EquipmentPrice{uidValue, amountValue});
    return true;
}

// An entry as the server writes it, {"price":{"amount":A},"uid":U} with plain whole numbers
// and no space, read in one pass; false, with nothing read, for any other form (members in
// another order, space, escapes, other members, kinds or numbers), which the member by
// member read then takes. Both give the same for what this one takes.
bool Reader::plainEntry(std::vector<EquipmentPrice>& out)
{
    static constexpr std::string_view kHead = "{\"price\":{\"amount\":", kMiddle = "},\"uid\":";
    const char* at = m_at;
    auto word = [&at, this](std::string_view expected) {
        if (size_t(m_end - at) < expected.size() || std::memcmp(at, expected.data(), expected.size()) != 0)
            return false;
        at += expected.size();
        return true;
    };
    // At most 18 digits, no leading zero, not followed by a fraction or an exponent.
    auto whole = [&at, this](uint64_t& value) {
        const char* const start = at;
        value = 0;
        while (at < m_end && unsigned(*at - '0') <= 9 && at - start < 18)
            value = value * 10 + unsigned(*at++ - '0');
        if (at == start || (*start == '0' && at - start > 1))
            return false;
        return at == m_end || !(unsigned(*at - '0') <= 9 || *at == '.' || *at == 'e' || *at == 'E');
    };
    uint64_t amount = 0, uid = 0;
    if (!word(kHead) || !whole(amount) || !word(kMiddle) || !whole(uid) || !word("}"))
        return false;
    m_at = at;
    m_values += 4;  // the entry, its uid, its price and the amount
    if (amount <= uint64_t(std::numeric_limits<int>::max()))
        out.push_back(EquipmentPrice{uid, int(amount)});
    return true;
}

// The text is read through to its end whatever the list holds: a list that is refused may
// be followed by one that is not, under the same key, and by malformed text.
bool Reader::list(std::vector<EquipmentPrice>& out)
{
    out.clear();
    m_shape.clear();
    const char c = next();
    if (c == 'n' && m_end - m_at >= 4 && std::string_view(m_at, 4) == "null")
        return literal("null");
    if (c != '[') {
        shapeRefusal("\"equipments\" is not a list");
        return skip(2);
    }
    ++m_at;
    if (!counted())
        return false;
    if (take(']'))
        return true;
    out.reserve(std::min(ReplyCaps::kItems, size_t(m_end - m_at) / kShortestEntry + 1));
    size_t entries = 0;
    do {
        ++entries;
        space();
        if (entries > ReplyCaps::kItems || !m_shape.empty()) {
            // Counted to the end, for the line.
            if (!skip(3))
                return false;
            continue;
        }
        if (m_values + 4 <= QuvJson::kMaxValues && plainEntry(out))
            continue;
        if (next() != '{') {
            shapeRefusal("entry " + std::to_string(entries - 1) + " of \"equipments\" is not an object");
            if (!skip(3))
                return false;
            continue;
        }
        if (!entry(entries - 1, out))
            return false;
    } while (take(','));
    if (!take(']'))
        return malformed();
    if (entries > ReplyCaps::kItems) {
        m_shape.clear();
        shapeRefusal("\"equipments\" holds " + std::to_string(entries) + " entries, more than " +
                     std::to_string(ReplyCaps::kItems));
    }
    if (!m_shape.empty())
        out.clear();
    return true;
}

bool Reader::read(std::vector<EquipmentPrice>& out)
{
    if (next() != '{')
        return fail("not a JSON object");
    ++m_at;
    if (!counted())
        return false;
    std::string_view name;
    if (!take('}')) {
        do {
            if (!member(name))
                return false;
            if (name == "equipments") {
                if (!list(out))
                    return false;
            } else if (!skip(2)) {
                return false;
            }
        } while (take(','));
        if (!take('}'))
            return malformed();
    }
    space();
    if (m_at != m_end)
        return malformed();
    return m_shape.empty() || fail(m_shape);
}

} // namespace

bool readValuationReply(std::string_view text, std::vector<EquipmentPrice>& out, std::string& why)
{
    out.clear();
    Reader reader(text);
    if (reader.read(out))
        return true;
    out.clear();
    why = reader.why();
    return false;
}
