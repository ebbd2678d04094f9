#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include <json/value.h>

#include "Network/IHeldRecords.h"

// What one server reply may bring. No real account or server comes near these; a list
// past its cap is refused or cut with one line. (Texts are bounded when the reply is
// parsed: QuvJson::kMaxStringBytes.)
namespace ReplyCaps {
// Owned heroes and items in the player data, and the links of who wears what.
constexpr size_t kHeroes = 1000;
constexpr size_t kItems = 3000;
// Heroes, souls, items or pieces that one gift, draw, sale, reward or battle brings.
constexpr size_t kGiven = 100;
// Rows of a list, ranking or table that a screen shows, and ids of a set.
constexpr size_t kRows = 500;
// Announcements and broadcast lines.
constexpr size_t kAnnouncements = 100;
} // namespace ReplyCaps

// The first entries of a reply's list, as read by ReplyCheck.
class ReplyList {
public:
    class iterator {
    public:
        iterator(const Json::Value* list, Json::ArrayIndex at) : m_list(list), m_at(at) {}
        const Json::Value& operator*() const { return (*m_list)[m_at]; }
        iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        bool operator!=(const iterator& other) const { return m_at != other.m_at; }

    private:
        const Json::Value* m_list;
        Json::ArrayIndex m_at;
    };

    ReplyList() = default;
    ReplyList(const Json::Value* list, Json::ArrayIndex count) : m_list(list), m_count(count) {}

    iterator begin() const { return iterator(m_list, 0); }
    iterator end() const { return iterator(m_list, m_count); }
    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    const Json::Value& operator[](size_t at) const { return (*m_list)[Json::ArrayIndex(at)]; }

private:
    const Json::Value* m_list = nullptr;
    Json::ArrayIndex m_count = 0;
};

// The first cap entries of a list (none when it is no array), with one line naming the
// reply and the key when it holds more.
ReplyList firstEntries(const Json::Value& list, size_t cap, const std::string& what, const char* key);

// Reads a server reply whole before any of it is applied. The caller reads every field it
// will apply into a plain record through these reads, then applies the record only when
// ok(): a reply that cannot be read changes nothing. A read that fails refuses the reply
// with one line naming the key; the reads after it change nothing.
class ReplyCheck {
public:
    // what names the reply in the refusal line. A reply that is no object (an empty body,
    // or one that could not be parsed) is refused at once.
    ReplyCheck(const Json::Value& reply, const char* what);

    bool ok() const { return m_ok; }

    // A number the reply must carry: present, a number (no flag), whole (reals are truncated) and within the
    // field's range. A missing one, or one of another kind, refuses the reply.
    void need(const Json::Value& object, const char* key, uint64_t& out);
    void need(const Json::Value& object, const char* key, uint32_t& out);
    void need(const Json::Value& object, const char* key, int& out);
    // A text the reply must carry: present and a string.
    void need(const Json::Value& object, const char* key, std::string& out);
    // The same, where the key may be missing: then out keeps its value.
    void may(const Json::Value& object, const char* key, uint64_t& out);
    void may(const Json::Value& object, const char* key, uint32_t& out);
    void may(const Json::Value& object, const char* key, int& out);
    // A count or level the account keeps in an int (souls, points, the player's level),
    // as the player data takes it: read as need(int) or may(int), and not negative.
    void needCount(const Json::Value& object, const char* key, int& out);
    void mayCount(const Json::Value& object, const char* key, int& out);
    // A number of a list of numbers (model ids, uids), as need() reads one; list names it.
    void entry(const Json::Value& value, const char* list, uint32_t& out);
    void entry(const Json::Value& value, const char* list, uint64_t& out);
    // The uid of a hero or item: present, a whole number above 0 (0 names none), and not
    // named by another hero (item) of this reply, so that one uid names one record.
    void uid(const Json::Value& object, const char* key, RecordKind kind, uint64_t& out);
    // The uid of a hero or item the reply gives anew: as uid(), and not one the account
    // already holds (IHeldRecords).
    void newUid(const Json::Value& object, const char* key, RecordKind kind, uint64_t& out);
    // A member object the reply must carry.
    const Json::Value& object(const Json::Value& object, const char* key);
    // A list applied as a whole: an array (a missing one is empty) of at most cap entries.
    // Another kind, or a longer list, refuses the reply.
    ReplyList list(const Json::Value& object, const char* key, size_t cap);
    // The same for a list the reply must carry: a missing one refuses the reply, an empty
    // one is read as empty.
    ReplyList needList(const Json::Value& object, const char* key, size_t cap);
    // A list shown or kept in part: an array (a missing one is empty) whose first cap
    // entries are read, with one line when it holds more. Another kind refuses the reply.
    ReplyList first(const Json::Value& object, const char* key, size_t cap);
    // Refuses the reply with the reason (a literal format, as CCLogRefusal's).
    void refuse(const char* reasonFormat, ...) __attribute__((format(printf, 2, 3)));

private:
    bool readable(const Json::Value& value, const char* key, bool missingAllowed);
    const Json::Value* array(const Json::Value& object, const char* key, bool missingAllowed);
    ReplyList whole(const Json::Value* list, const char* key, size_t cap);

    std::string m_what;
    bool m_ok = true;
    std::set<uint64_t> m_uids[2];  // named so far, by RecordKind
};
