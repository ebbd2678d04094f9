#pragma once

// The stand-in game server: what the client sends on the start road, the home menu and a
// campaign battle, answered in the shapes the client reads, with the accounts kept in an
// SQLite file. Transport-free: the HTTP front hands each request in and sends the reply out,
// so the rules can be driven by a test's clock.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include <json/json.h>

#include "AccountStore.h"

namespace sample {
struct UnitValues;
}

namespace standin {

struct ServerRequest {
    std::string method;  // "GET", "POST", "PUT", "DELETE"
    std::string target;  // the raw request target: path and query
    std::string body;
    std::string cookie;  // the Cookie header, whole
};

struct ServerReply {
    int status = 200;
    std::string body;       // JSON, or empty for 204
    std::string setCookie;  // a Set-Cookie value, or empty
};

class GameServer {
public:
    struct Options {
        std::string databasePath;
        // Seconds since the epoch; the system clock when empty.
        std::function<int64_t()> clock;
        // Seeds the drawn nicknames; from the clock when 0.
        uint32_t seed = 0;
    };

    // Bodies above this are refused, whatever the transport let through. The largest the
    // client sends is a valuation or sale of its 3,000 items, in its indented form.
    static constexpr size_t kMaxBodyBytes = 64 * 1024;
    static constexpr const char* kSessionCookie = "orvandel_session";

    GameServer();
    ~GameServer();

    bool open(const Options& options, std::string& error);
    // The reply of a refused request: the status with the error object the client reads.
    static ServerReply refusal(int status, int subCode, const std::string& description);
    // Thread-safe: requests are answered one at a time.
    ServerReply handle(const ServerRequest& request);

private:
    struct Call;
    using Handler = ServerReply (GameServer::*)(Call&);
    struct Route;

    ServerReply dispatch(Call& call);
    int64_t now() const;
    int64_t today() const { return now() / 86400; }

    // Account and sign-in.
    ServerReply signIn(Call& call);
    ServerReply signUp(Call& call);
    ServerReply drawNickname(Call& call);
    ServerReply playerData(Call& call);
    ServerReply guide(Call& call);
    ServerReply settings(Call& call);
    ServerReply fightOrder(Call& call);
    // Home menu.
    ServerReply announcements(Call& call);
    ServerReply broadcast(Call& call);
    ServerReply powerShop(Call& call);
    // Campaign.
    ServerReply campaignProgress(Call& call);
    ServerReply openCampaignBattle(Call& call);
    ServerReply finishCampaignBattle(Call& call);
    // The price of clearing a stage's battles of the day (GET) and the clearing (POST).
    ServerReply stageTimesShop(Call& call);

    // Equipment (EquipmentRoutes.cpp): the items and pieces of an account, and its routes.
    struct Item {
        uint64_t uid = 0;
        unsigned model = 0;
        int level = 1;
        uint64_t hero = 0;  // the wearer, 0 for none
    };
    bool openEquipmentTables(std::string& error);
    std::vector<Item> items(uint64_t account);
    std::optional<Item> item(uint64_t account, uint64_t uid);
    uint64_t addItem(uint64_t account, unsigned model, int level, uint64_t hero);
    std::map<unsigned, int64_t> pieces(uint64_t account);
    // Adds (or, negative, takes) pieces; an amount of 0 removes the entry.
    void addPieces(uint64_t account, unsigned model, int64_t amount);
    void grantStartingEquipment(uint64_t account, uint64_t firstHero);
    // The player data's "equipments", "equipments_map_characters" and "pieces".
    void fillEquipment(uint64_t account, Json::Value& player);
    // [{"uid"}] of the items the hero wears.
    Json::Value wornItems(uint64_t account, uint64_t hero);
    ServerReply combinePieces(Call& call);
    ServerReply strengthen(Call& call);
    ServerReply replaceEquipment(Call& call);
    // The sale price of each listed item the account holds.
    std::map<uint64_t, int64_t> salePrices(uint64_t account, const std::vector<uint64_t>& uids);
    ServerReply valueEquipment(Call& call);
    ServerReply sellEquipment(Call& call);

    // Hero growth (HeroGrowthRoutes.cpp): feeding, evolving and dismantling heroes.
    // The account's hero named by a path segment, or none.
    std::optional<Hero> ownedHero(uint64_t account, const std::string& segment);
    void storeHero(uint64_t account, const Hero& hero);
    // The hero's values at the level and step as the client shows them, with what it wears.
    sample::UnitValues shownValues(uint64_t account, const Hero& hero, int level, int rating);
    void removeHeroes(uint64_t account, const std::vector<uint64_t>& uids);
    bool isUpgradeMaterial(uint64_t account, const Hero& hero, uint64_t fed);
    ServerReply upgradeMaterials(Call& call);
    ServerReply upgradeFullPreview(Call& call);
    ServerReply upgradeHero(Call& call);
    ServerReply evolveHero(Call& call);
    ServerReply dismantleHero(Call& call);

    // Social (SocialRoutes.cpp): friends, stamina gifts, messages, rewards, achievements,
    // gift codes, and the sample players.
    bool openSocial(std::string& error);
    void seedSamplePlayers();
    bool isSamplePlayer(const Account& account) const;
    std::vector<uint64_t> friendIds(uint64_t account);
    bool areFriends(uint64_t a, uint64_t b);
    void befriend(uint64_t a, uint64_t b);
    void leaveMessage(uint64_t account, uint64_t other, const char* event, uint64_t request);
    Json::Value playerRow(const Account& account);
    Json::Value playerRows(const std::vector<uint64_t>& ids);
    int64_t awardsSince(uint64_t account);
    std::string achievementStatus(uint64_t account, const std::string& kind, int64_t param);
    ServerReply friendList(Call& call);
    ServerReply friendRecommendations(Call& call);
    ServerReply friendSearch(Call& call);
    ServerReply friendInvite(Call& call);
    ServerReply friendRequestAnswer(Call& call);
    ServerReply friendDelete(Call& call);
    ServerReply friendScenarios(Call& call);
    ServerReply receivedPowers(Call& call);
    // The counts behind the home menu's badges: waiting messages, stamina gifts not yet
    // taken, and awards and achievements ready to claim.
    ServerReply receivedPowerCount(Call& call);
    ServerReply messageCount(Call& call);
    ServerReply awardCount(Call& call);
    int64_t claimableAchievements(uint64_t account, const std::string& kind);
    ServerReply sentPowers(Call& call);
    ServerReply messageList(Call& call);
    ServerReply messageDelete(Call& call);
    ServerReply awardList(Call& call);
    ServerReply awardClaim(Call& call);
    ServerReply achievementCounts(Call& call);
    ServerReply achievementList(Call& call);
    ServerReply achievementClaim(Call& call);
    ServerReply giftRedeem(Call& call);
    // Reinforcements: each friend's best hero and a few sample players' lent before a
    // campaign battle; the heroes offered are kept until the next list, and the one a
    // battle opens with is kept with the battle.
    std::optional<Hero> bestHero(uint64_t account);
    ServerReply reinforcements(Call& call);
    uint64_t reinforcementLender(uint64_t account, uint64_t hero);
    void noteReinforcement(uint64_t battle, uint64_t hero, uint64_t lender);

    // Shop (ShopRoutes.cpp): summoning, brocade bags and the copper draw; the account's
    // talvek orders.
    bool openShopTables(std::string& error);
    int64_t talvek(uint64_t account);
    void setTalvek(uint64_t account, int64_t amount);
    ServerReply summonInfo(Call& call);
    ServerReply summon(Call& call);
    ServerReply bagPrices(Call& call);
    ServerReply openBag(Call& call);
    ServerReply copperDraw(Call& call);

    // Arena (ArenaRoutes.cpp): the ranking, challenges, their purchase and the points shop.
    bool openArena(std::string& error);
    ServerReply arenaList(Call& call);
    ServerReply arenaChallenge(Call& call);
    ServerReply arenaFinish(Call& call);
    ServerReply arenaChallengeShop(Call& call);
    ServerReply pointsShop(Call& call);
    // The hero collection book (BookRoutes.cpp).
    bool openBook(std::string& error);
    // The groups of each volume that could be activated now (the home menu's badge).
    ServerReply bookCount(Call& call);
    ServerReply bookModels(Call& call);
    ServerReply bookGroups(Call& call);
    ServerReply bookActivate(Call& call);
    // The daily modes (ModeRoutes.cpp): the ladder, the invasion and the hunt.
    bool openModeTables(std::string& error);
    ServerReply ladderState(Call& call);
    ServerReply openLadderLevel(Call& call);
    ServerReply finishLadderLevel(Call& call);
    ServerReply ladderTops(Call& call);
    ServerReply invasionState(Call& call);
    ServerReply openInvasion(Call& call);
    ServerReply moreInvasionWaves(Call& call);
    ServerReply finishInvasion(Call& call);
    ServerReply huntState(Call& call);
    ServerReply openHunt(Call& call);
    ServerReply finishHunt(Call& call);
    // Counts a run of the mode and takes its stamina, then opens its battle (the id); a
    // refusal otherwise, with the id left 0.
    ServerReply openModeRun(Call& call, const char* mode, int stamina, int allowed, int waves,
                            const std::string& prizes, uint64_t& id);

    // Roster (HeroRoutes.cpp): recruiting from souls, the items a newcomer to the team
    // takes over, and the hero keeper account.
    ServerReply recruitHero(Call& call);
    void handOverItems(uint64_t account, const std::vector<uint64_t>& before, const std::vector<uint64_t>& after);
    bool seedHeroKeeper(std::string& error);
    // Stamina refilled by the time passed since it was stored.
    void refillPowers(Account& account) const;
    int64_t combatPower(uint64_t account);
    // Whether the stage at the difficulty may be fought (the one before it is won).
    bool stageOpen(uint64_t account, int degree, int chapter, int section);
    Json::Value signedInReply(const Account& account) const;
    std::string sessionCookie(uint64_t account);

    Options m_options;
    AccountStore m_store;
    std::mutex m_mutex;
    std::mt19937 m_random;
};

} // namespace standin
