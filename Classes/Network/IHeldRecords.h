#pragma once

#include <cstdint>

// The two kinds of record a reply may give the account, each with uids of its own.
enum class RecordKind { kHero, kItem };

// The heroes and items the account holds, asked by the reads of a new one's uid
// (ReplyCheck::newUid). The game data manager installs itself while it lives; with none
// installed the account holds nothing.
class IHeldRecords {
public:
    virtual ~IHeldRecords() {}

    virtual bool holdsRecord(RecordKind kind, uint64_t uid) const = 0;

    // The installed holder, or null.
    static const IHeldRecords* installed();
    // Installs a holder; null removes it.
    static void install(const IHeldRecords* held);
};
