/*
 * Keeps accounts, their heroes, souls, stage records and battles, and session tokens in one SQLite
 * file behind m_db, which open must set before any other call. open creates any missing tables.
 * After that, each method prepares its own StoreStatement, binds ?1, ?2 and so on, then steps or
 * runs it. New account, hero and battle ids are one past the largest in their table, starting from
 * 10001, 500001 and 900001. transaction runs a caller's work between BEGIN IMMEDIATE and COMMIT,
 * rolls back when the work throws a std::exception, and reports the message.
 */
#include "AccountStore.h"

#include <sqlite3.h>
#include <sys/random.h>

#include <stdexcept>

#include "StoreStatement.h"

namespace standin {

using Statement = StoreStatement;

namespace {

// IF NOT EXISTS lets open run on an existing file without touching its data. device and nickname
// are each UNIQUE, so a second account with either fails to insert. A NULL fight_slot means the
// hero is outside the fight order. The composite primary keys of souls and stages are the conflict
// targets the upserts below use.
const char* const kSchema = R"(
CREATE TABLE IF NOT EXISTS accounts (
    id INTEGER PRIMARY KEY,
    device TEXT NOT NULL UNIQUE,
    nickname TEXT NOT NULL UNIQUE,
    coppers INTEGER NOT NULL, ingots INTEGER NOT NULL,
    powers INTEGER NOT NULL, powers_at INTEGER NOT NULL,
    level INTEGER NOT NULL, experience INTEGER NOT NULL, prestige INTEGER NOT NULL,
    pills INTEGER NOT NULL, friend_points INTEGER NOT NULL,
    guide_step INTEGER NOT NULL, guide_finished INTEGER NOT NULL,
    music INTEGER NOT NULL, sound INTEGER NOT NULL,
    power_buys_day INTEGER NOT NULL, power_buys INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS heroes (
    uid INTEGER PRIMARY KEY,
    account INTEGER NOT NULL REFERENCES accounts(id),
    model INTEGER NOT NULL, level INTEGER NOT NULL, experience INTEGER NOT NULL,
    quality INTEGER NOT NULL, quality_level INTEGER NOT NULL,
    fight_slot INTEGER);
CREATE INDEX IF NOT EXISTS heroes_of_account ON heroes(account);
CREATE TABLE IF NOT EXISTS souls (
    account INTEGER NOT NULL, model INTEGER NOT NULL, amount INTEGER NOT NULL,
    PRIMARY KEY (account, model));
CREATE TABLE IF NOT EXISTS stages (
    account INTEGER NOT NULL, degree INTEGER NOT NULL, chapter INTEGER NOT NULL, section INTEGER NOT NULL,
    status TEXT NOT NULL, times INTEGER NOT NULL, day INTEGER NOT NULL,
    PRIMARY KEY (account, degree, chapter, section));
CREATE TABLE IF NOT EXISTS battles (
    id INTEGER PRIMARY KEY,
    account INTEGER NOT NULL, degree INTEGER NOT NULL, chapter INTEGER NOT NULL, section INTEGER NOT NULL,
    closed INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS sessions (
    token TEXT PRIMARY KEY,
    account INTEGER NOT NULL);
)";

// Order matters: accountById reads columns 3 to 17 into numbers[0] to numbers[14], and
// createAccount binds ?1 to ?18 in this same order. A column moved here must move in fillAccount
// and both bind lists.
const char* const kAccountColumns =
    "id, device, nickname, coppers, ingots, powers, powers_at, level, experience, prestige, pills, friend_points, "
    "guide_step, guide_finished, music, sound, power_buys_day, power_buys";

} // namespace

bool AccountStore::execute(const char* sql, std::string& error)
{
    char* message = nullptr;
    // sqlite3_exec can run several statements from one string. The message it allocates must be
    // released with sqlite3_free, and it can be null, hence the fallback text.
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    error = message ? message : "cannot run the statement";
    sqlite3_free(message);
    return false;
}

// sqlite3_close on a null handle does nothing, so destroying a store whose open failed or never
// ran is fine.
AccountStore::~AccountStore() { sqlite3_close(m_db); }

bool AccountStore::open(const std::string& path, std::string& error)
{
    // NOMUTEX drops the connection's own locking, so only one thread may use the store at a time.
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a handle even on failure. The message is read from it
        // before closing, and m_db is reset so the destructor does not close it twice.
        error = m_db ? sqlite3_errmsg(m_db) : "cannot open";
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    // Waits up to 2000 ms for another connection's lock before a statement gives up busy.
    sqlite3_busy_timeout(m_db, 2000);
    char* message = nullptr;
    // foreign_keys applies per connection and is off by default, so it goes in front of the schema
    // on every open. With it on, a hero's account must be an existing account id.
    const std::string setup = std::string("PRAGMA foreign_keys = ON;") + kSchema;
    if (sqlite3_exec(m_db, setup.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        error = message ? message : "cannot create the tables";
        sqlite3_free(message);
        return false;
    }
    return true;
}

namespace {

// numbers[i] holds column 3 + i of kAccountColumns. For example, numbers[0] is coppers and
// numbers[14] is power_buys, and any nonzero flag reads as true.
void fillAccount(Account& account, int64_t id, const std::string& device, const std::string& nickname,
                 const int64_t* numbers)
{
    account.id = static_cast<uint64_t>(id);
    account.device = device;
    account.nickname = nickname;
    account.coppers = numbers[0];
    account.ingots = numbers[1];
    account.powers = numbers[2];
    account.powersAt = numbers[3];
    account.level = static_cast<int>(numbers[4]);
    account.experience = numbers[5];
    account.prestige = static_cast<int>(numbers[6]);
    account.pills = numbers[7];
    account.friendPoints = numbers[8];
    account.guideStep = static_cast<int>(numbers[9]);
    account.guideFinished = numbers[10] != 0;
    account.music = numbers[11] != 0;
    account.sound = numbers[12] != 0;
    account.powerBuysDay = numbers[13];
    account.powerBuys = static_cast<int>(numbers[14]);
}

} // namespace

// Returns nullopt when no row has this id.
std::optional<Account> AccountStore::accountById(uint64_t id)
{
    Statement query(m_db, std::string("SELECT ") + kAccountColumns + " FROM accounts WHERE id = ?1");
    query.bind(1, id);
    if (!query.step())
        return std::nullopt;
    int64_t numbers[15];
    // Columns 3 to 17, coppers through power_buys, are all integers, so one loop reads them.
    for (int i = 0; i < 15; ++i)
        numbers[i] = query.integer(3 + i);
    Account account;
    fillAccount(account, query.integer(0), query.text(1), query.text(2), numbers);
    return account;
}

// Looks up only the id by device, then reads the full row through accountById.
std::optional<Account> AccountStore::accountByDevice(const std::string& device)
{
    Statement query(m_db, "SELECT id FROM accounts WHERE device = ?1");
    query.bind(1, device);
    if (!query.step())
        return std::nullopt;
    return accountById(static_cast<uint64_t>(query.integer(0)));
}

bool AccountStore::nicknameTaken(const std::string& nickname)
{
    Statement query(m_db, "SELECT 1 FROM accounts WHERE nickname = ?1");
    query.bind(1, nickname);
    // step is true only if some row matched, so the selected 1 itself is never read.
    return query.step();
}

uint64_t AccountStore::createAccount(const Account& account)
{
    // Ids count on from 10001, so no client mistakes an account for a small counter.
    Statement next(m_db, "SELECT COALESCE(MAX(id), 10000) + 1 FROM accounts");
    next.step();
    const uint64_t id = static_cast<uint64_t>(next.integer(0));
    Statement insert(m_db, std::string("INSERT INTO accounts(") + kAccountColumns +
                               ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17,"
                               " ?18)");
    insert.bind(1, id).bind(2, account.device).bind(3, account.nickname);
    insert.bind(4, account.coppers).bind(5, account.ingots).bind(6, account.powers).bind(7, account.powersAt);
    insert.bind(8, account.level).bind(9, account.experience).bind(10, account.prestige).bind(11, account.pills);
    insert.bind(12, account.friendPoints).bind(13, account.guideStep).bind(14, account.guideFinished);
    insert.bind(15, account.music).bind(16, account.sound).bind(17, account.powerBuysDay).bind(18, account.powerBuys);
    // account.id is ignored in favour of the computed id. A failed insert, such as a taken device
    // or nickname, returns 0 instead.
    return insert.run() ? id : 0;
}

void AccountStore::updateAccount(const Account& account)
{
    // Only the changing numbers are written. device and nickname keep the values they were created
    // with, and ?1 selects the row by id.
    Statement update(m_db,
                     "UPDATE accounts SET coppers = ?2, ingots = ?3, powers = ?4, powers_at = ?5, level = ?6,"
                     " experience = ?7, prestige = ?8, pills = ?9, friend_points = ?10, guide_step = ?11,"
                     " guide_finished = ?12, music = ?13, sound = ?14, power_buys_day = ?15, power_buys = ?16"
                     " WHERE id = ?1");
    update.bind(1, account.id).bind(2, account.coppers).bind(3, account.ingots).bind(4, account.powers);
    update.bind(5, account.powersAt).bind(6, account.level).bind(7, account.experience).bind(8, account.prestige);
    update.bind(9, account.pills).bind(10, account.friendPoints).bind(11, account.guideStep);
    update.bind(12, account.guideFinished).bind(13, account.music).bind(14, account.sound);
    update.bind(15, account.powerBuysDay).bind(16, account.powerBuys);
    update.run();
}

std::vector<std::string> AccountStore::latestNicknames(int count)
{
    // Ids only grow, so ordering by id DESC lists the newest accounts first, at most count of
    // them.
    Statement query(m_db, "SELECT nickname FROM accounts ORDER BY id DESC LIMIT ?1");
    query.bind(1, count);
    std::vector<std::string> names;
    while (query.step())
        names.push_back(query.text(0));
    return names;
}

std::vector<Hero> AccountStore::heroes(uint64_t account)
{
    Statement query(m_db,
                    "SELECT uid, model, level, experience, quality, quality_level FROM heroes WHERE account = ?1"
                    " ORDER BY uid");
    query.bind(1, account);
    std::vector<Hero> list;
    while (query.step()) {
        Hero hero;
        hero.uid = static_cast<uint64_t>(query.integer(0));
        hero.model = static_cast<unsigned>(query.integer(1));
        hero.level = static_cast<int>(query.integer(2));
        hero.experience = query.integer(3);
        hero.quality = static_cast<int>(query.integer(4));
        hero.qualityLevel = static_cast<int>(query.integer(5));
        list.push_back(hero);
    }
    return list;
}

uint64_t AccountStore::addHero(uint64_t account, const Hero& hero)
{
    // The first hero gets uid 500001, since an empty table gives NULL, which COALESCE turns into
    // 500000.
    Statement next(m_db, "SELECT COALESCE(MAX(uid), 500000) + 1 FROM heroes");
    next.step();
    const uint64_t uid = static_cast<uint64_t>(next.integer(0));
    Statement insert(m_db,
                     "INSERT INTO heroes(uid, account, model, level, experience, quality, quality_level, fight_slot)"
                     " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, NULL)");
    insert.bind(1, uid).bind(2, account).bind(3, hero.model).bind(4, hero.level).bind(5, hero.experience);
    insert.bind(6, hero.quality).bind(7, hero.qualityLevel);
    insert.run();
    return uid;
}

std::vector<uint64_t> AccountStore::fightOrder(uint64_t account)
{
    // Heroes with no slot are left out, and the rest come back in slot order.
    Statement query(m_db, "SELECT uid FROM heroes WHERE account = ?1 AND fight_slot IS NOT NULL ORDER BY fight_slot");
    query.bind(1, account);
    std::vector<uint64_t> order;
    while (query.step())
        order.push_back(static_cast<uint64_t>(query.integer(0)));
    return order;
}

void AccountStore::setFightOrder(uint64_t account, const std::vector<uint64_t>& heroUids)
{
    // Clears every slot first, so heroes left out of heroUids drop out of the order. Outside
    // transaction, each UPDATE commits on its own.
    Statement clear(m_db, "UPDATE heroes SET fight_slot = NULL WHERE account = ?1");
    clear.bind(1, account);
    clear.run();
    for (size_t slot = 0; slot < heroUids.size(); ++slot) {
        Statement place(m_db, "UPDATE heroes SET fight_slot = ?3 WHERE account = ?1 AND uid = ?2");
        // The slot is the index in heroUids: [7, 9, 3] puts 7 at 0, 9 at 1 and 3 at 2. A uid not
        // of this account matches no row, so its slot number stays unused.
        place.bind(1, account).bind(2, heroUids[slot]).bind(3, static_cast<int64_t>(slot));
        place.run();
    }
}

std::map<unsigned, int64_t> AccountStore::souls(uint64_t account)
{
    Statement query(m_db, "SELECT model, amount FROM souls WHERE account = ?1 ORDER BY model");
    query.bind(1, account);
    std::map<unsigned, int64_t> counts;
    while (query.step())
        counts[static_cast<unsigned>(query.integer(0))] = query.integer(1);
    return counts;
}

void AccountStore::addSouls(uint64_t account, unsigned model, int64_t amount)
{
    Statement upsert(m_db,
                     "INSERT INTO souls(account, model, amount) VALUES (?1, ?2, ?3)"
                     " ON CONFLICT(account, model) DO UPDATE SET amount = amount + excluded.amount");
    upsert.bind(1, account).bind(2, model).bind(3, amount);
    upsert.run();
}

namespace {

StageRecord readStage(int degree, int chapter, int section, const std::string& status, int64_t times, int64_t day)
{
    StageRecord record;
    record.degree = degree;
    record.chapter = chapter;
    record.section = section;
    record.status = status;
    // times is stored as a 64-bit integer but kept as an int in the record.
    record.times = static_cast<int>(times);
    record.day = day;
    return record;
}

} // namespace

std::vector<StageRecord> AccountStore::stages(uint64_t account)
{
    Statement query(m_db,
                    "SELECT degree, chapter, section, status, times, day FROM stages WHERE account = ?1"
                    " ORDER BY degree, chapter, section");
    query.bind(1, account);
    std::vector<StageRecord> records;
    while (query.step())
        records.push_back(readStage(static_cast<int>(query.integer(0)), static_cast<int>(query.integer(1)),
                                    static_cast<int>(query.integer(2)), query.text(3), query.integer(4),
                                    query.integer(5)));
    return records;
}

std::optional<StageRecord> AccountStore::stage(uint64_t account, int degree, int chapter, int section)
{
    Statement query(m_db,
                    "SELECT status, times, day FROM stages WHERE account = ?1 AND degree = ?2 AND chapter = ?3"
                    " AND section = ?4");
    query.bind(1, account).bind(2, degree).bind(3, chapter).bind(4, section);
    if (!query.step())
        return std::nullopt;
    // degree, chapter and section come back from the arguments, since the query selects only the
    // other three.
    return readStage(degree, chapter, section, query.text(0), query.integer(1), query.integer(2));
}

void AccountStore::putStage(uint64_t account, const StageRecord& record)
{
    Statement upsert(m_db,
                     "INSERT INTO stages(account, degree, chapter, section, status, times, day)"
                     " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"
                     " ON CONFLICT(account, degree, chapter, section)"
                     " DO UPDATE SET status = excluded.status, times = excluded.times, day = excluded.day");
    upsert.bind(1, account).bind(2, record.degree).bind(3, record.chapter).bind(4, record.section);
    upsert.bind(5, record.status).bind(6, record.times).bind(7, record.day);
    upsert.run();
}

uint64_t AccountStore::openBattle(const Battle& battle)
{
    // The first battle gets id 900001, one past the COALESCE default, and every battle starts with
    // closed 0.
    Statement next(m_db, "SELECT COALESCE(MAX(id), 900000) + 1 FROM battles");
    next.step();
    const uint64_t id = static_cast<uint64_t>(next.integer(0));
    Statement insert(m_db,
                     "INSERT INTO battles(id, account, degree, chapter, section, closed) VALUES (?1, ?2, ?3, ?4, ?5, 0)");
    insert.bind(1, id).bind(2, battle.account).bind(3, battle.degree).bind(4, battle.chapter).bind(5, battle.section);
    insert.run();
    return id;
}

std::optional<Battle> AccountStore::battle(uint64_t id)
{
    Statement query(m_db, "SELECT account, degree, chapter, section, closed FROM battles WHERE id = ?1");
    query.bind(1, id);
    if (!query.step())
        return std::nullopt;
    Battle battle;
    battle.id = id;
    battle.account = static_cast<uint64_t>(query.integer(0));
    battle.degree = static_cast<int>(query.integer(1));
    battle.chapter = static_cast<int>(query.integer(2));
    battle.section = static_cast<int>(query.integer(3));
    battle.closed = query.integer(4) != 0;
    return battle;
}

void AccountStore::closeBattle(uint64_t id)
{
    // An unknown id matches no row and changes nothing.
    Statement update(m_db, "UPDATE battles SET closed = 1 WHERE id = ?1");
    update.bind(1, id);
    update.run();
}

std::string AccountStore::newSession(uint64_t account)
{
    unsigned char bytes[16];
    size_t filled = 0;
    // getrandom may return fewer bytes than asked, so the loop keeps asking until all 16 are
    // filled. An error or a zero return throws instead, which transaction turns into a rollback.
    while (filled < sizeof bytes) {
        const ssize_t n = getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (n <= 0)
            throw std::runtime_error("no random bytes for a session");
        filled += static_cast<size_t>(n);
    }
    static const char kHex[] = "0123456789abcdef";
    std::string token;
    // Each byte becomes two lowercase hex digits, high half first, so 0x3c gives "3c" and the
    // token is 32 characters.
    for (unsigned char byte : bytes) {
        token.push_back(kHex[byte >> 4]);
        token.push_back(kHex[byte & 15]);
    }
    Statement insert(m_db, "INSERT INTO sessions(token, account) VALUES (?1, ?2)");
    insert.bind(1, token).bind(2, account);
    // token is the sessions primary key, so the same token never maps to two accounts.
    insert.run();
    return token;
}

// Returns nullopt for a token newSession never issued.
std::optional<uint64_t> AccountStore::sessionAccount(const std::string& token)
{
    Statement query(m_db, "SELECT account FROM sessions WHERE token = ?1");
    query.bind(1, token);
    if (!query.step())
        return std::nullopt;
    return static_cast<uint64_t>(query.integer(0));
}

// IMMEDIATE takes the write lock at the start, so the work never has to turn a read into a write
// halfway through. Waiting for the lock uses the busy timeout set in open.
void AccountStore::begin() { Statement(m_db, "BEGIN IMMEDIATE").run(); }
void AccountStore::commit() { Statement(m_db, "COMMIT").run(); }
void AccountStore::rollback()
{
    // sqlite3_get_autocommit is nonzero when no transaction is open, for example when BEGIN itself
    // failed or SQLite already ended it. ROLLBACK is only run when one is open.
    if (!sqlite3_get_autocommit(m_db))
        Statement(m_db, "ROLLBACK").run();
}

// Returns true once COMMIT has run. Only std::exception and its subclasses are caught. On one of
// those, the work's changes are rolled back and error takes its message. Anything else thrown
// leaves the transaction open and passes to the caller.
bool AccountStore::transaction(const std::function<void()>& work, std::string& error)
{
    try {
        begin();
        work();
        commit();
        return true;
    } catch (const std::exception& e) {
        rollback();
        error = e.what();
        return false;
    }
}

} // namespace standin
