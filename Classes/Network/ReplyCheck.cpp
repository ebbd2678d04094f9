/*
 * Checks a parsed server reply one field at a time and keeps only whether every read so far has
 * passed. Each read looks up the member with QuvJson::member, passes it through readable(), and
 * converts it with a QuvJson read inside readNumber or readEntry. The first failure logs one line
 * through CCLogRefusal and clears m_ok; every later read then returns without writing its out.
 * uid() keeps each uid it accepts in m_uids, one set per record kind, so a uid named twice in one
 * reply is refused, and newUid() also asks the installed IHeldRecords. The list reads return a
 * ReplyList that points at the array it found rather than copying it.
 */
#include "Network/ReplyCheck.h"

#include <cstdarg>
#include <cstdio>

#include "Helper/QuvJson.h"
#include "support/ccLog.h"

// The caller's name is prefixed, so a what of "player data" logs its refusals under "reply of
// player data".
ReplyCheck::ReplyCheck(const Json::Value& reply, const char* what) : m_what(std::string("reply of ") + what)
{
    // Refusing here clears m_ok, so each read made afterwards returns at once and leaves its out
    // as it was.
    if (!reply.isObject())
        refuse("not a JSON object");
}

void ReplyCheck::refuse(const char* reasonFormat, ...)
{
    // Only the first refusal is logged; later failures, which often follow from the first, add no
    // lines.
    if (!m_ok)
        return;
    m_ok = false;
    // vsnprintf cuts an overlong reason at 511 bytes and still ends it with a terminator in the
    // zeroed buffer.
    char reason[512] = {};
    va_list args;
    va_start(args, reasonFormat);
    std::vsnprintf(reason, sizeof reason, reasonFormat, args);
    va_end(args);
    cc::CCLogRefusal(m_what, "%s; nothing of it is applied", reason);
}

// A null value, which these reads take as a missing key, refuses only when missingAllowed is
// false. When it is allowed, true is returned, so callers must test isNull() themselves.
bool ReplyCheck::readable(const Json::Value& value, const char* key, bool missingAllowed)
{
    if (!m_ok)
        return false;
    if (value.isNull() && !missingAllowed) {
        refuse("\"%s\" is missing", key);
        return false;
    }
    return true;
}

namespace {

template <class Number, class Read>
void readNumber(ReplyCheck& check, const Json::Value& value, const char* key, Number& out, Read read)
{
    // The read goes into a local, and out is written only on success, so a failed read leaves the
    // caller's field unchanged.
    Number number = 0;
    // A flag is no count, though the lenient reads take it as 0 or 1.
    if (value.isBool() || !read(value, number)) {
        check.refuse("\"%s\" is not a number the reply may hold", key);
        return;
    }
    out = number;
}

} // namespace

void ReplyCheck::need(const Json::Value& object, const char* key, uint64_t& out)
{
    const Json::Value& value = QuvJson::member(object, key);
    if (readable(value, key, false))
        readNumber(*this, value, key, out, QuvJson::readUInt64);
}

void ReplyCheck::need(const Json::Value& object, const char* key, uint32_t& out)
{
    const Json::Value& value = QuvJson::member(object, key);
    if (readable(value, key, false))
        readNumber(*this, value, key, out, QuvJson::readUInt32);
}

void ReplyCheck::need(const Json::Value& object, const char* key, int& out)
{
    const Json::Value& value = QuvJson::member(object, key);
    if (readable(value, key, false))
        readNumber(*this, value, key, out, QuvJson::readInt);
}

void ReplyCheck::need(const Json::Value& object, const char* key, std::string& out)
{
    const Json::Value& value = QuvJson::member(object, key);
    if (!readable(value, key, false))
        return;
    // No conversion is made, so a number sent where a text is expected refuses the reply.
    if (!value.isString())
        refuse("\"%s\" is not a text", key);
    else
        out = value.asString();
}

void ReplyCheck::may(const Json::Value& object, const char* key, uint64_t& out)
{
    const Json::Value& value = QuvJson::member(object, key);
    // readable() lets a null through here, and the isNull() test keeps it from reaching
    // readNumber, which would refuse it; out keeps its value.
    if (readable(value, key, true) && !value.isNull())
        readNumber(*this, value, key, out, QuvJson::readUInt64);
}

void ReplyCheck::may(const Json::Value& object, const char* key, uint32_t& out)
{
    const Json::Value& value = QuvJson::member(object, key);
    if (readable(value, key, true) && !value.isNull())
        readNumber(*this, value, key, out, QuvJson::readUInt32);
}

void ReplyCheck::may(const Json::Value& object, const char* key, int& out)
{
    const Json::Value& value = QuvJson::member(object, key);
    if (readable(value, key, true) && !value.isNull())
        readNumber(*this, value, key, out, QuvJson::readInt);
}

namespace {

// readInt accepts -3, but this test fails it, so readNumber refuses the reply and the negative
// value never reaches the caller.
bool readCount(const Json::Value& value, int& out) { return QuvJson::readInt(value, out) && out >= 0; }

// Any kind other than kHero is named "item"; the name is used only in refusal lines.
const char* recordName(RecordKind kind) { return kind == RecordKind::kHero ? "hero" : "item"; }

} // namespace

void ReplyCheck::needCount(const Json::Value& object, const char* key, int& out)
{
    const Json::Value& value = QuvJson::member(object, key);
    if (readable(value, key, false))
        readNumber(*this, value, key, out, readCount);
}

void ReplyCheck::mayCount(const Json::Value& object, const char* key, int& out)
{
    const Json::Value& value = QuvJson::member(object, key);
    if (readable(value, key, true) && !value.isNull())
        readNumber(*this, value, key, out, readCount);
}

namespace {

template <class Number, class Read>
void readEntry(ReplyCheck& check, const Json::Value& value, const char* list, Number& out, Read read)
{
    // entry() has no readable() gate, so the flag is checked here. A null element counts as a
    // failure because a list element cannot be missing.
    if (!check.ok())
        return;
    Number number = 0;
    if (value.isNull() || value.isBool() || !read(value, number))
        check.refuse("\"%s\" holds an entry that is not a number the reply may hold", list);
    else
        out = number;
}

} // namespace

void ReplyCheck::entry(const Json::Value& value, const char* list, uint32_t& out)
{
    readEntry(*this, value, list, out, QuvJson::readUInt32);
}

void ReplyCheck::entry(const Json::Value& value, const char* list, uint64_t& out)
{
    readEntry(*this, value, list, out, QuvJson::readUInt64);
}

void ReplyCheck::uid(const Json::Value& object, const char* key, RecordKind kind, uint64_t& out)
{
    uint64_t named = 0;
    need(object, key, named);
    if (!m_ok)
        return;
    // Zero is refused before it is inserted, so it never enters a set. Each kind has its own set
    // in m_uids, so a hero and an item may both carry uid 5, while a second hero with 5 is
    // refused.
    if (named == 0)
        refuse("a %s's \"%s\" is 0, which names none", recordName(kind), key);
    else if (!m_uids[int(kind)].insert(named).second)
        refuse("%s uid %llu is named twice", recordName(kind), static_cast<unsigned long long>(named));
    else
        out = named;
}

void ReplyCheck::newUid(const Json::Value& object, const char* key, RecordKind kind, uint64_t& out)
{
    uint64_t named = 0;
    uid(object, key, kind, named);
    if (!m_ok)
        return;
    // With no installed IHeldRecords, only uniqueness within this reply is checked.
    const IHeldRecords* held = IHeldRecords::installed();
    if (held && held->holdsRecord(kind, named))
        refuse("%s uid %llu is already held", recordName(kind), static_cast<unsigned long long>(named));
    else
        out = named;
}

const Json::Value& ReplyCheck::object(const Json::Value& object, const char* key)
{
    const Json::Value& value = QuvJson::member(object, key);
    if (readable(value, key, false) && !value.isObject())
        refuse("\"%s\" is not an object", key);
    // After any refusal, including one made by an earlier read, the null singleton is returned, so
    // member lookups on it just read as missing.
    return m_ok ? value : Json::Value::nullSingleton();
}

const Json::Value* ReplyCheck::array(const Json::Value& object, const char* key, bool missingAllowed)
{
    const Json::Value& value = QuvJson::member(object, key);
    // Returns null for a refused reply or an allowed missing list; whole() then returns an empty
    // ReplyList.
    if (!readable(value, key, missingAllowed) || value.isNull())
        return nullptr;
    if (!value.isArray()) {
        refuse("\"%s\" is not a list", key);
        return nullptr;
    }
    return &value;
}

ReplyList ReplyCheck::list(const Json::Value& object, const char* key, size_t cap)
{
    return whole(array(object, key, true), key, cap);
}

ReplyList ReplyCheck::needList(const Json::Value& object, const char* key, size_t cap)
{
    return whole(array(object, key, false), key, cap);
}

ReplyList ReplyCheck::whole(const Json::Value* value, const char* key, size_t cap)
{
    if (!value)
        return ReplyList();
    // With cap ReplyCaps::kGiven (100), a list of 101 entries refuses the whole reply, while 100
    // entries are all taken.
    if (value->size() > cap) {
        refuse("\"%s\" holds %u entries, more than %zu", key, value->size(), cap);
        return ReplyList();
    }
    return ReplyList(value, value->size());
}

ReplyList ReplyCheck::first(const Json::Value& object, const char* key, size_t cap)
{
    const Json::Value* value = array(object, key, true);
    // Unlike whole(), a long list is cut here rather than refused.
    return value ? firstEntries(*value, cap, m_what, key) : ReplyList();
}

ReplyList firstEntries(const Json::Value& list, size_t cap, const std::string& what, const char* key)
{
    // A free function that touches no ReplyCheck, so a non-array gives an empty list without
    // refusing anything.
    if (!list.isArray())
        return ReplyList();
    if (list.size() <= cap)
        return ReplyList(&list, list.size());
    // The line is only logged and no flag is set: with cap kRows (500), a list of 700 rows yields
    // its first 500 and the reply stays ok.
    cc::CCLogRefusal(what, "\"%s\" holds %u entries; the first %zu are taken", key, list.size(), cap);
    return ReplyList(&list, Json::ArrayIndex(cap));
}
