#pragma once

// The stand-in server's accounts, kept in an SQLite database file so that they outlive the
// server. Every statement is prepared with bound parameters: no text from a request ever
// becomes part of SQL. One connection, used by one thread at a time (the server holds a lock).

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace standin {

struct Account {
    uint64_t id = 0;
    std::string device;  // the client's login identity
    std::string nickname;
    int64_t coppers = 0;
    int64_t ingots = 0;
    int64_t powers = 0;
    int64_t powersAt = 0;  // when powers was last stored (seconds), for the refill
    int level = 1;
    int64_t experience = 0;
    int prestige = 0;
    int64_t pills = 0;
    int64_t friendPoints = 0;
    int guideStep = 0;
    bool guideFinished = false;
    bool music = true;
    bool sound = true;
    int64_t powerBuysDay = 0;  // the day powerBuys counts
    int powerBuys = 0;
};

struct Hero {
    uint64_t uid = 0;
    unsigned model = 0;
    int level = 1;
    int64_t experience = 0;
    int quality = 1;
    int qualityLevel = 0;
};

// One stage at one difficulty: its best result and today's battles.
struct StageRecord {
    int degree = 1;  // 1 normal, 2 hard
    int chapter = 0;
    int section = 0;
    std::string status;  // "miss", "skip", "good", "perfect"
    int times = 0;
    int64_t day = 0;  // the day times counts
};

struct Battle {
    uint64_t id = 0;
    uint64_t account = 0;
    int degree = 1;
    int chapter = 0;
    int section = 0;
    bool closed = false;
};

class AccountStore {
public:
    AccountStore() = default;
    ~AccountStore();
    AccountStore(const AccountStore&) = delete;
    AccountStore& operator=(const AccountStore&) = delete;

    // Opens (creating when missing) the database file and its tables. False with a reason.
    bool open(const std::string& path, std::string& error);

    std::optional<Account> accountById(uint64_t id);
    std::optional<Account> accountByDevice(const std::string& device);
    bool nicknameTaken(const std::string& nickname);
    // The new account's id; 0 when the device or nickname is taken meanwhile.
    uint64_t createAccount(const Account& account);
    void updateAccount(const Account& account);
    // The newest nicknames, newest first.
    std::vector<std::string> latestNicknames(int count);

    std::vector<Hero> heroes(uint64_t account);
    uint64_t addHero(uint64_t account, const Hero& hero);
    std::vector<uint64_t> fightOrder(uint64_t account);
    void setFightOrder(uint64_t account, const std::vector<uint64_t>& heroUids);

    std::map<unsigned, int64_t> souls(uint64_t account);
    void addSouls(uint64_t account, unsigned model, int64_t amount);

    std::vector<StageRecord> stages(uint64_t account);
    std::optional<StageRecord> stage(uint64_t account, int degree, int chapter, int section);
    void putStage(uint64_t account, const StageRecord& record);

    uint64_t openBattle(const Battle& battle);
    std::optional<Battle> battle(uint64_t id);
    void closeBattle(uint64_t id);

    // A new session for the account: a random token the client keeps as a cookie.
    std::string newSession(uint64_t account);
    std::optional<uint64_t> sessionAccount(const std::string& token);

    // The open database, for the tables other parts of the server keep beside these.
    sqlite3* database() const { return m_db; }
    // Runs SQL without parameters (a schema); false with the reason.
    bool execute(const char* sql, std::string& error);

    // Runs the changes of one request as a whole: all or nothing.
    void begin();
    void commit();
    void rollback();
    // Runs the work as a whole: committed when it returns, rolled back when a statement of
    // it fails (false, with the reason).
    bool transaction(const std::function<void()>& work, std::string& error);

private:
    sqlite3* m_db = nullptr;
};

} // namespace standin
