#include "GameServer.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <set>

#include "SampleFormats.h"
#include "SampleCampaign.h"
#include "SampleGrowth.h"
#include "ServerCall.h"
#include "ServerJson.h"

namespace standin {

namespace {

// Sub-error codes of the sign-in's, the home menu's and the campaign's refusals beside the
// shared ones; the client knows 4014 and 4015 by number (and 4022, a name against the laws,
// which the stand-in has no list for). A nickname it cannot take for its form is refused
// with 422, whose reason the client shows as the server words it.
enum SubError {
    // Sent by handle with status 413 when a body exceeds kMaxBodyBytes.
    kTooLarge = 4002,
    kNicknameTaken = 4014,
    kAccountExists = 4015,
    kNoAccount = 4016,
    kNotAStartingHero = 4017,
    kNicknameTooLong = 4024,
    kNicknameBlank = 4025,
    kNicknameCharacters = 4026,
    kStageLocked = 4030,
    kNoTimesLeft = 4032,
    kUnknownReinforcement = 4033,
    kNotYourAccount = 4034,
    kTimesLeft = 4035,
    kNoPurchasesLeft = 4061,
    // Sent by dispatch with 405 when a path matches a route but none with the request's method.
    kWrongMethod = 4005,
    kServerFault = 5000,
};

// Starting values of a new account.
constexpr int64_t kStartCoppers = 1000;
constexpr int64_t kStartIngots = 50;
// One stamina point is regained every 300 seconds; refillPowers divides elapsed time by this.
constexpr int64_t kSecondsPerPower = 300;
// The most heroes a fight order may list; fightOrder's message states the same 1 to 5.
constexpr size_t kMaxFightOrder = 5;
// Counted in decoded code points after cleanText, not in bytes, so a character of several UTF-8
// bytes counts once.
constexpr size_t kMaxNicknameCharacters = 12;
// A limit in bytes on the device id, passed to FieldReader::text by signIn and signUp.
constexpr size_t kMaxDeviceBytes = 128;
// The stamina shop: ingots for a refill, and refills a day.
constexpr int64_t kPowerPrice = 20;
constexpr int64_t kPowerPoints = 30;
constexpr int kPowerBuysPerDay = 3;
// Ingots that clear a stage's battles of the day.
constexpr int64_t kStageTimesPrice = 30;

// Emoji and the marks that vary them, which no font of the game draws.
bool isPictograph(char32_t c) { return c >= 0x10000 || (c >= 0x2600 && c <= 0x27bf) || (c >= 0xfe00 && c <= 0xfe0f); }

// Unicode's format characters: invisible, yet they reorder or hide what other players read
// of a name (bidi embeddings, overrides and isolates, zero-width characters, joiners).
bool isFormatCharacter(char32_t c)
{
    return c == 0xad || (c >= 0x600 && c <= 0x605) || c == 0x61c || c == 0x6dd || c == 0x70f ||
           c == 0x890 || c == 0x891 || c == 0x8e2 || c == 0x180e || (c >= 0x200b && c <= 0x200f) ||
           (c >= 0x202a && c <= 0x202e) || (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x206f) ||
           c == 0xfeff || (c >= 0xfff9 && c <= 0xfffb);
}

// Status text for the error object; any status not listed, 500 included, reads as the internal
// error text.
const char* reasonText(int status)
{
    switch (status) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 413: return "Payload Too Large";
    case 422: return "Unprocessable Entity";
    default: return "Internal Server Error";
    }
}

} // namespace

// The error object the client reads: {"error": {"code", "desc", "sub_error": {"code", "desc"}}}.
ServerReply GameServer::refusal(int status, int subCode, const std::string& subDescription)
{
    // For refusal(403, 4074, text) the body is {"error": {"code": 403, "desc": "Forbidden",
    // "sub_error": {"code": 4074, "desc": text}}}, sent with status 403.
    Json::Value error(Json::objectValue);
    error["code"] = status;
    error["desc"] = reasonText(status);
    error["sub_error"]["code"] = subCode;
    error["sub_error"]["desc"] = subDescription;
    Json::Value body(Json::objectValue);
    body["error"] = error;
    return json(status, body);
}

namespace {

// Ranks order the results: miss 1, skip 2, good 3, perfect 4. Any other rank gives the empty
// string, which statusRank never matches.
const char* statusName(int rank)
{
    static const char* const kNames[] = {"", "miss", "skip", "good", "perfect"};
    return rank >= 1 && rank <= 4 ? kNames[rank] : "";
}

// Unknown text, including the empty status of a stage record not yet fought, ranks 0;
// finishCampaignBattle uses 0 to reject a result.
int statusRank(const std::string& status)
{
    for (int rank = 1; rank <= 4; ++rank)
        if (status == statusName(rank))
            return rank;
    return 0;
}

// Only good and perfect count as wins; miss and skip do not.
bool won(const std::string& status) { return statusRank(status) >= 3; }


} // namespace

// One row of the dispatch table: the HTTP method, the path pattern after the version segment,
// whether a session cookie is required, whether the body is parsed as JSON, and the member handler
// to call.
struct GameServer::Route {
    const char* method;
    std::vector<const char*> pattern;  // "*" matches one segment
    bool needsSession;
    bool readsBody;
    Handler handler;
};

GameServer::GameServer() = default;
GameServer::~GameServer() = default;

bool GameServer::open(const Options& options, std::string& error)
{
    m_options = options;
    // When no clock is supplied, now() reads the system clock in whole seconds since the epoch; a
    // supplied clock is used as given.
    if (!m_options.clock)
        m_options.clock = [] {
            return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                            std::chrono::system_clock::now().time_since_epoch())
                                            .count());
        };
    // A zero seed falls back to the clock's current seconds, truncated to 32 bits.
    m_random.seed(options.seed ? options.seed : static_cast<uint32_t>(m_options.clock()));
    // The openers run in order and stop at the first failure, which leaves its message in error.
    if (!m_store.open(options.databasePath, error) || !openEquipmentTables(error) || !openSocial(error) ||
        !openShopTables(error) || !openModeTables(error))
        return false;
    // The arena ranks the sample players the social tables made.
    try {
        // Only these three openers run inside the try, so an exception from them becomes an error
        // message instead of leaving open.
        return openArena(error) && openBook(error) && seedHeroKeeper(error);
    } catch (const std::exception& fault) {
        error = fault.what();
        return false;
    }
}

int64_t GameServer::now() const { return m_options.clock(); }

namespace {

// Splits "/1/a/b?c" into {"a", "b"} and "c"; false when the version segment is not "1".
// The client's base URL ends in "/", so its paths begin with two slashes: any number is taken.
bool splitTarget(const std::string& target, std::vector<std::string>& segments, std::string& query)
{
    // Everything after the first '?' is the query; the path keeps what precedes it.
    const size_t question = target.find('?');
    const std::string path = target.substr(0, question);
    query = question == std::string::npos ? std::string() : target.substr(question + 1);
    segments.clear();
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        // Empty pieces between repeated slashes are skipped: "//1/equipments/42/level?x=1" gives
        // {"equipments", "42", "level"} and the query "x=1".
        if (end > start)
            segments.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    if (segments.empty() || segments.front() != "1")
        return false;
    // The version is dropped, so handlers index call.segments from the first real segment.
    segments.erase(segments.begin());
    return true;
}

// Finds one cookie in a Cookie header; "a=1; sid=xyz" with name "sid" gives "xyz", and a missing
// cookie gives an empty string.
std::string cookieValue(const std::string& header, const std::string& name)
{
    size_t start = 0;
    while (start < header.size()) {
        size_t end = header.find(';', start);
        if (end == std::string::npos)
            end = header.size();
        std::string pair = header.substr(start, end - start);
        // Trims leading spaces; for a pair of only spaces find_first_not_of returns npos, which
        // min clamps to the length, clearing it.
        pair.erase(0, std::min(pair.find_first_not_of(' '), pair.size()));
        // Comparing name plus "=" keeps "sidx=1" from matching a search for "sid".
        if (pair.compare(0, name.size() + 1, name + "=") == 0)
            return pair.substr(name.size() + 1);
        start = end + 1;
    }
    return std::string();
}


} // namespace

ServerReply GameServer::handle(const ServerRequest& request)
{
    // The size check and path split happen before the lock, so such requests never open a
    // transaction.
    if (request.body.size() > kMaxBodyBytes)
        return refuse(413, kTooLarge, "请求过大");
    Call call{request, {}, {}, Json::Value(), 0};
    if (!splitTarget(request.target, call.segments, call.query))
        return unknownPath();
    // The mutex serialises every handler, so only one store transaction is open at a time.
    std::lock_guard<std::mutex> lock(m_mutex);
    try {
        m_store.begin();
        ServerReply reply = dispatch(call);
        // Only a 2xx reply commits; a refusal undoes every write the handler made before refusing.
        if (reply.status >= 200 && reply.status <= 299)
            m_store.commit();
        else
            m_store.rollback();
        return reply;
    } catch (const std::exception&) {
        // Any exception rolls back the transaction and becomes a 500 with sub-error 5000.
        m_store.rollback();
        return refuse(500, kServerFault, "服务器出错了");
    }
}

ServerReply GameServer::dispatch(Call& call)
{
    // Built once on first use. Order matters: the first row whose pattern and method both match
    // wins, so {"groups", "character_model_ids"} must precede {"groups", "*"}, and DELETE
    // {"awards", "achievement"} must precede DELETE {"awards", "*"}.
    static const std::vector<Route> kRoutes = {
        {"POST", {"signin", "*"}, false, true, &GameServer::signIn},
        {"POST", {"signup", "*"}, false, true, &GameServer::signUp},
        {"POST", {"nicknames"}, false, false, &GameServer::drawNickname},
        {"GET", {"players"}, true, false, &GameServer::playerData},
        {"GET", {"accounts", "*", "guide"}, true, false, &GameServer::guide},
        {"PUT", {"accounts", "*", "guide"}, true, true, &GameServer::guide},
        {"GET", {"user", "settings"}, true, false, &GameServer::settings},
        {"PUT", {"user", "settings"}, true, true, &GameServer::settings},
        {"PUT", {"characters", "battle"}, true, true, &GameServer::fightOrder},
        {"GET", {"system", "announcements"}, true, false, &GameServer::announcements},
        {"GET", {"system", "broadcast"}, true, false, &GameServer::broadcast},
        {"GET", {"messages", "count"}, true, false, &GameServer::messageCount},
        {"GET", {"awards", "count"}, true, false, &GameServer::awardCount},
        {"GET", {"friends", "receive_powers", "count"}, true, false, &GameServer::receivedPowerCount},
        {"GET", {"groups", "count"}, true, false, &GameServer::bookCount},
        {"GET", {"friends", "reinforcements"}, true, false, &GameServer::reinforcements},
        {"GET", {"shop", "powers"}, true, false, &GameServer::powerShop},
        {"POST", {"shop", "powers"}, true, false, &GameServer::powerShop},
        {"GET", {"shop", "anabasis"}, true, false, &GameServer::stageTimesShop},
        {"POST", {"shop", "anabasis"}, true, true, &GameServer::stageTimesShop},
        {"GET", {"anabasis"}, true, false, &GameServer::campaignProgress},
        {"POST", {"anabasis"}, true, true, &GameServer::openCampaignBattle},
        {"DELETE", {"anabasis", "*"}, true, true, &GameServer::finishCampaignBattle},
        // Equipment.
        {"POST", {"pieces", "*", "equipment"}, true, false, &GameServer::combinePieces},
        {"PUT", {"equipments", "*", "level", "preview"}, true, false, &GameServer::strengthen},
        {"PUT", {"equipments", "*", "level"}, true, false, &GameServer::strengthen},
        {"PUT", {"equipments", "valuation"}, true, true, &GameServer::valueEquipment},
        {"DELETE", {"equipments"}, true, true, &GameServer::sellEquipment},
        {"PUT", {"characters", "*", "equipments"}, true, true, &GameServer::replaceEquipment},
        // Roster.
        {"POST", {"souls", "*", "character"}, true, false, &GameServer::recruitHero},
        // Hero growth (HeroGrowthRoutes.cpp).
        {"GET", {"characters", "*", "level", "full", "stuffs"}, true, false, &GameServer::upgradeMaterials},
        {"GET", {"characters", "*", "level", "full", "preview"}, true, false, &GameServer::upgradeFullPreview},
        {"PUT", {"characters", "*", "level", "preview"}, true, true, &GameServer::upgradeHero},
        {"PUT", {"characters", "*", "level"}, true, true, &GameServer::upgradeHero},
        {"GET", {"characters", "*", "rating", "preview"}, true, false, &GameServer::evolveHero},
        {"PUT", {"characters", "*", "rating"}, true, false, &GameServer::evolveHero},
        {"GET", {"characters", "*", "recover", "preview"}, true, false, &GameServer::dismantleHero},
        {"PUT", {"characters", "*", "recover"}, true, false, &GameServer::dismantleHero},
        // Social (SocialRoutes.cpp).
        {"GET", {"friends"}, true, false, &GameServer::friendList},
        {"GET", {"friends", "recommendation"}, true, false, &GameServer::friendRecommendations},
        {"GET", {"friends", "search", "*"}, true, false, &GameServer::friendSearch},
        {"GET", {"friends", "receive_powers"}, true, false, &GameServer::receivedPowers},
        {"PUT", {"friends", "receive_powers"}, true, true, &GameServer::receivedPowers},
        {"GET", {"friends", "send_powers"}, true, false, &GameServer::sentPowers},
        {"POST", {"friends", "send_powers"}, true, true, &GameServer::sentPowers},
        {"GET", {"friends", "*", "latest_scenarios"}, true, false, &GameServer::friendScenarios},
        {"POST", {"friends", "*", "requests"}, true, false, &GameServer::friendInvite},
        {"PUT", {"friends", "*", "requests", "*"}, true, false, &GameServer::friendRequestAnswer},
        {"DELETE", {"friends", "*", "requests", "*"}, true, false, &GameServer::friendRequestAnswer},
        {"DELETE", {"friends", "*"}, true, false, &GameServer::friendDelete},
        {"GET", {"messages"}, true, false, &GameServer::messageList},
        {"DELETE", {"messages", "*"}, true, false, &GameServer::messageDelete},
        {"GET", {"awards"}, true, false, &GameServer::awardList},
        {"GET", {"awards", "achievement"}, true, false, &GameServer::achievementCounts},
        {"POST", {"awards", "achievement"}, true, true, &GameServer::achievementList},
        {"DELETE", {"awards", "achievement"}, true, true, &GameServer::achievementClaim},
        {"DELETE", {"awards", "*"}, true, false, &GameServer::awardClaim},
        {"DELETE", {"gifts", "*"}, true, false, &GameServer::giftRedeem},
        // Shop (ShopRoutes.cpp).
        {"GET", {"shop", "characters"}, true, false, &GameServer::summonInfo},
        {"POST", {"shop", "characters"}, true, true, &GameServer::summon},
        {"GET", {"shop", "boxs"}, true, false, &GameServer::bagPrices},
        {"POST", {"shop", "boxs"}, true, true, &GameServer::openBag},
        {"GET", {"shop", "coppers"}, true, false, &GameServer::copperDraw},
        {"POST", {"shop", "coppers"}, true, false, &GameServer::copperDraw},
        // Arena and the collection book.
        {"GET", {"challenges"}, true, false, &GameServer::arenaList},
        {"POST", {"challenges"}, true, true, &GameServer::arenaChallenge},
        {"DELETE", {"challenges", "*"}, true, true, &GameServer::arenaFinish},
        {"GET", {"shop", "challenges"}, true, false, &GameServer::arenaChallengeShop},
        {"POST", {"shop", "challenges"}, true, false, &GameServer::arenaChallengeShop},
        {"GET", {"shop", "pills"}, true, false, &GameServer::pointsShop},
        {"POST", {"shop", "pills"}, true, true, &GameServer::pointsShop},
        {"GET", {"groups", "character_model_ids"}, true, false, &GameServer::bookModels},
        {"GET", {"groups", "*"}, true, false, &GameServer::bookGroups},
        {"PUT", {"groups", "*"}, true, false, &GameServer::bookActivate},
        // The daily modes.
        {"GET", {"guoguan"}, true, false, &GameServer::ladderState},
        {"POST", {"guoguan"}, true, true, &GameServer::openLadderLevel},
        {"DELETE", {"guoguan", "*"}, true, true, &GameServer::finishLadderLevel},
        {"GET", {"guoguan", "tops", "*"}, true, false, &GameServer::ladderTops},
        {"GET", {"nanman"}, true, false, &GameServer::invasionState},
        {"POST", {"nanman"}, true, false, &GameServer::openInvasion},
        {"PUT", {"nanman", "*"}, true, false, &GameServer::moreInvasionWaves},
        {"DELETE", {"nanman", "*"}, true, true, &GameServer::finishInvasion},
        {"GET", {"xutian"}, true, false, &GameServer::huntState},
        {"POST", {"xutian"}, true, false, &GameServer::openHunt},
        {"DELETE", {"xutian", "*"}, true, true, &GameServer::finishHunt},
    };
    const Route* found = nullptr;
    bool pathKnown = false;
    for (const Route& route : kRoutes) {
        // Patterns never span lengths: "*" matches exactly one segment, so the segment counts must
        // be equal.
        if (route.pattern.size() != call.segments.size())
            continue;
        bool match = true;
        for (size_t i = 0; i < route.pattern.size() && match; ++i)
            match = std::strcmp(route.pattern[i], "*") == 0 || call.segments[i] == route.pattern[i];
        if (!match)
            continue;
        // A path match with the wrong method does not stop the search, since a later row may match
        // the same path with the request's method.
        pathKnown = true;
        if (call.request.method == route.method) {
            found = &route;
            break;
        }
    }
    if (!found)
        return pathKnown ? refuse(405, kWrongMethod, "不支持这种请求") : unknownPath();

    if (found->needsSession) {
        const std::string token = cookieValue(call.request.cookie, kSessionCookie);
        // Only a 32-character token is looked up; any other length is treated as no session
        // without a store query.
        const std::optional<uint64_t> account = token.size() == 32 ? m_store.sessionAccount(token) : std::nullopt;
        if (!account)
            return noSession();
        call.account = *account;
    }
    // The body is parsed only after the session check, so a request without a session is refused
    // as such even when its body is not JSON.
    if (found->readsBody && !parseJson(call.request.body, call.body))
        return badRequest("不是 JSON");
    return (this->*found->handler)(call);
}

std::string GameServer::sessionCookie(uint64_t account)
{
    // Each call creates a fresh session for the account and returns the Set-Cookie value carrying
    // it.
    return std::string(kSessionCookie) + "=" + m_store.newSession(account) + "; Path=/; HttpOnly";
}

Json::Value GameServer::signedInReply(const Account& account) const
{
    Json::Value body(Json::objectValue);
    body["uid"] = uint64Json(account.id);
    body["nickname"] = account.nickname;
    return body;
}

ServerReply GameServer::signIn(Call& call)
{
    FieldReader fields(call.body);
    std::string device;
    if (!fields.text("uid", device, kMaxDeviceBytes))
        return badRequest(fields.reason());
    // The device id alone identifies the account; no password is checked.
    const std::optional<Account> account = m_store.accountByDevice(device);
    if (!account)
        return refuse(404, kNoAccount, "账号不存在");
    ServerReply reply = json(200, signedInReply(*account));
    reply.setCookie = sessionCookie(account->id);
    return reply;
}

ServerReply GameServer::signUp(Call& call)
{
    FieldReader fields(call.body);
    std::string device;
    uint64_t hero = 0;
    fields.text("uid", device, kMaxDeviceBytes);
    fields.unsignedId("character", hero);
    if (!fields.ok())
        return badRequest(fields.reason());
    // The nickname is judged here rather than as a malformed field: the player typed it,
    // and is told what to change.
    const Json::Value& nicknameValue = call.body["nickname"];
    // A nickname that is missing or not a string is judged as an empty one.
    const std::string nickname = nicknameValue.isString() ? nicknameValue.asString() : std::string();
    std::u32string characters;
    // cleanText decodes the nickname into code points; a failed decode or any format character
    // gives the same 422.
    if (!cleanText(nickname, characters) || std::any_of(characters.begin(), characters.end(), isFormatCharacter))
        return refuse(422, kNicknameCharacters, "昵称含有不能使用的字符");
    // Catches both an empty nickname and one made only of spaces.
    if (characters.find_first_not_of(U' ') == std::u32string::npos)
        return refuse(422, kNicknameBlank, "昵称不能只有空格");
    if (std::any_of(characters.begin(), characters.end(), isPictograph))
        return refuse(422, kNicknameCharacters, "昵称不能使用表情符号等特殊字符");
    // The reply names both counts: a 13-character name is told the limit is 12 and that it has 13.
    if (characters.size() > kMaxNicknameCharacters)
        return refuse(422, kNicknameTooLong,
                      "昵称最多" + std::to_string(kMaxNicknameCharacters) + "个字，现在是" +
                          std::to_string(characters.size()) + "个字");
    // A choice beyond 32 bits is refused before the cast to unsigned.
    if (hero > 0xffffffffu || !sample::isStartingHero(static_cast<unsigned>(hero)))
        return refuse(403, kNotAStartingHero, "只能从三位初始英雄中选择");
    // The device and nickname checks come after all field checks, so malformed requests never
    // reach the store.
    if (m_store.accountByDevice(device))
        return refuse(403, kAccountExists, "该设备已有账号");
    if (m_store.nicknameTaken(nickname))
        return refuse(403, kNicknameTaken, "该昵称已被使用");

    Account account;
    account.device = device;
    account.nickname = nickname;
    account.coppers = kStartCoppers;
    account.ingots = kStartIngots;
    account.powers = kMaxPowers;
    account.powersAt = now();
    account.id = m_store.createAccount(account);
    // An id of 0 from createAccount is read as a nickname clash.
    if (account.id == 0)
        return refuse(403, kNicknameTaken, "该昵称已被使用");
    const sample::UnitModel* model = sample::unitModel(static_cast<unsigned>(hero));
    Hero first;
    first.model = model->id;
    first.quality = model->quality;
    // The chosen hero becomes the only member of the fight order and wears the starting items
    // flagged worn.
    const uint64_t firstHero = m_store.addHero(account.id, first);
    m_store.setFightOrder(account.id, {firstHero});
    grantStartingEquipment(account.id, firstHero);
    ServerReply reply = json(200, signedInReply(account));
    reply.setCookie = sessionCookie(account.id);
    return reply;
}

ServerReply GameServer::drawNickname(Call&)
{
    // Names made of two parts of our own lists, until one is free.
    static const char* const kFirst[] = {"青", "墨", "白", "赤", "云", "雾", "石", "风", "霜", "松", "柳", "苇"};
    static const char* const kSecond[] = {"川", "岚", "羽", "砧", "哨", "溪", "原", "峰", "灯", "舟", "鹭", "野"};
    // Both lists hold 12 entries, so the pick range 0 to 11 covers each; there are 144 two-part
    // names.
    std::uniform_int_distribution<int> pick(0, 11);
    std::string name;
    for (int attempt = 0; attempt < 64; ++attempt) {
        name = std::string(kFirst[pick(m_random)]) + kSecond[pick(m_random)];
        // From the 33rd attempt a number is appended, two picks as tens and units: picks 3 and 7
        // give "37"; the range is 0 to 121.
        if (attempt >= 32)
            name += std::to_string(pick(m_random) * 10 + pick(m_random));
        // After 64 attempts the loop ends and the last name drawn is returned whether or not it is
        // free.
        if (!m_store.nicknameTaken(name))
            break;
    }
    Json::Value body(Json::objectValue);
    body["nickname"] = name;
    return json(200, body);
}

void GameServer::refillPowers(Account& account) const
{
    const int64_t time = now();
    // A full account only has its timestamp moved to now, so time spent full is never counted
    // later; a clock at or before powersAt changes nothing.
    if (account.powers >= kMaxPowers || time <= account.powersAt) {
        if (account.powers >= kMaxPowers)
            account.powersAt = time;
        return;
    }
    // Leftover seconds are kept: with 700 seconds elapsed, 2 points are gained and powersAt moves
    // 600 seconds forward, leaving 100 toward the next point.
    const int64_t gained = (time - account.powersAt) / kSecondsPerPower;
    account.powers = std::min(kMaxPowers, account.powers + gained);
    // Reaching the cap resets powersAt to now, since any remaining time would be lost anyway.
    account.powersAt = account.powers >= kMaxPowers ? time : account.powersAt + gained * kSecondsPerPower;
}

int64_t GameServer::combatPower(uint64_t account)
{
    // Only heroes in the fight order count; each adds the power of its values at its current level
    // and quality level.
    const std::vector<uint64_t> order = m_store.fightOrder(account);
    int64_t force = 0;
    for (const Hero& hero : m_store.heroes(account))
        if (std::find(order.begin(), order.end(), hero.uid) != order.end())
            force += sample::combatPowerOf(shownValues(account, hero, hero.level, hero.qualityLevel));
    return force;
}

ServerReply GameServer::playerData(Call& call)
{
    std::optional<Account> account = m_store.accountById(call.account);
    if (!account)
        return noSession();
    refillPowers(*account);
    // The refilled stamina is saved even though this is a read, so the next refill counts from the
    // new timestamp.
    m_store.updateAccount(*account);
    Json::Value body(Json::objectValue);
    // The player record names copper "golds" and ingots "silvers".
    body["golds"] = int64Json(account->coppers);
    body["silvers"] = int64Json(account->ingots);
    body["powers"] = int64Json(account->powers);
    body["pills"] = int64Json(account->pills);
    body["friend"] = int64Json(account->friendPoints);
    body["talvek"] = int64Json(talvek(account->id));
    body["level"] = account->level;
    body["prestige"] = account->prestige;
    body["force"] = int64Json(combatPower(account->id));
    Json::Value souls(Json::arrayValue);
    for (const auto& soul : m_store.souls(account->id)) {
        Json::Value entry(Json::objectValue);
        entry["id"] = soul.first;
        entry["amount"] = int64Json(soul.second);
        souls.append(entry);
    }
    body["souls"] = souls;
    Json::Value heroes(Json::arrayValue);
    for (const Hero& hero : m_store.heroes(account->id)) {
        Json::Value entry(Json::objectValue);
        entry["uid"] = uint64Json(hero.uid);
        entry["model_id"] = hero.model;
        entry["level"] = hero.level;
        entry["experience"] = int64Json(hero.experience);
        entry["quality"] = hero.quality;
        entry["quality_level"] = hero.qualityLevel;
        heroes.append(entry);
    }
    body["characters"] = heroes;
    // Adds the equipments, the item-to-hero links and the pieces to the same body.
    fillEquipment(account->id, body);
    Json::Value sequence(Json::arrayValue);
    for (uint64_t uid : m_store.fightOrder(account->id))
        sequence.append(uint64Json(uid));
    body["characters_sequence"] = sequence;
    return json(200, body);
}

ServerReply GameServer::guide(Call& call)
{
    uint64_t id = 0;
    // The account in the path must be the caller's own; an unparsable id gets the same refusal.
    if (!parseId(call.segments[1], id) || id != call.account)
        return refuse(403, kNotYourAccount, "不能查看其他账号");
    std::optional<Account> account = m_store.accountById(call.account);
    if (!account)
        return noSession();
    if (call.request.method == "GET") {
        Json::Value body(Json::objectValue);
        body["step"] = account->guideStep;
        body["finish"] = account->guideFinished;
        return json(200, body);
    }
    FieldReader fields(call.body);
    int64_t step = 0;
    bool finished = false;
    // Both fields are required on PUT; the step must lie in 0 to 99999.
    fields.integer("step", step, 0, 99999);
    fields.boolean("finish", finished);
    if (!fields.ok())
        return badRequest(fields.reason());
    account->guideStep = static_cast<int>(step);
    account->guideFinished = finished;
    m_store.updateAccount(*account);
    return noContent();
}

ServerReply GameServer::settings(Call& call)
{
    std::optional<Account> account = m_store.accountById(call.account);
    if (!account)
        return noSession();
    if (call.request.method == "GET") {
        Json::Value body(Json::objectValue);
        body["music"] = account->music;
        body["sound"] = account->sound;
        return json(200, body);
    }
    // The client sends only the switches that changed, or null for none.
    if (!call.body.isNull()) {
        FieldReader fields(call.body);
        // A switch not present keeps its stored value.
        if (fields.has("music"))
            fields.boolean("music", account->music);
        if (fields.has("sound"))
            fields.boolean("sound", account->sound);
        if (!fields.ok())
            return badRequest(fields.reason());
    }
    m_store.updateAccount(*account);
    return noContent();
}

ServerReply GameServer::fightOrder(Call& call)
{
    bool detail = false;
    // The detail query flag must be present, or the request is refused before the body is read.
    if (!call.queryFlag("detail", detail))
        return badRequest("缺少 detail");
    FieldReader fields(call.body);
    if (!fields.ok())
        return badRequest(fields.reason());
    const Json::Value& list = call.body["characters"];
    // One to five heroes; the list order is the order saved.
    if (!list.isArray() || list.empty() || list.size() > kMaxFightOrder)
        return badRequest("\"characters\" must list 1 to 5 heroes");
    std::set<uint64_t> owned;
    for (const Hero& hero : m_store.heroes(call.account))
        owned.insert(hero.uid);
    std::vector<uint64_t> order;
    for (const Json::Value& value : list) {
        if (!value.isUInt64())
            return badRequest("\"characters\" must hold hero ids");
        const uint64_t uid = value.asUInt64();
        // Ownership is checked against a set built once from the account's heroes; a repeated hero
        // is refused after its ownership check.
        if (!owned.count(uid))
            return refuse(403, kNotYourHero, "上阵的武将不属于你");
        if (std::find(order.begin(), order.end(), uid) != order.end())
            return badRequest("a hero is listed twice");
        order.push_back(uid);
    }
    // handOverItems receives the old order, read before setFightOrder replaces it, so this call
    // must stay ahead of the save.
    handOverItems(call.account, m_store.fightOrder(call.account), order);
    m_store.setFightOrder(call.account, order);
    Json::Value body(Json::objectValue);
    body["force"] = int64Json(combatPower(call.account));
    Json::Value heroes(Json::arrayValue);
    // The reply lists each hero in the new order with the uids of the items it wears after the
    // hand-over.
    for (uint64_t uid : order) {
        Json::Value entry(Json::objectValue);
        entry["uid"] = uint64Json(uid);
        entry["equipments"] = wornItems(call.account, uid);
        heroes.append(entry);
    }
    body["characters"] = heroes;
    return json(200, body);
}

ServerReply GameServer::announcements(Call&)
{
    static const char* const kNotices[][2] = {
        {"欢迎来到试玩服", "这里是本地的替身服务器：账号与进度保存在你自己的电脑上。"},
        {"雾沼开放", "第一章「雾沼」与第二章「灰林关」现已开放，带上你的武将出发吧！"},
    };
    Json::Value list(Json::arrayValue);
    for (const auto& notice : kNotices) {
        Json::Value entry(Json::objectValue);
        entry["title"] = notice[0];
        // The title goes out as plain text and the content base64-encoded.
        entry["content"] = sampleformats::base64(notice[1]);
        list.append(entry);
    }
    Json::Value body(Json::objectValue);
    body["announcements"] = list;
    return json(200, body);
}

ServerReply GameServer::broadcast(Call&)
{
    Json::Value lines(Json::arrayValue);
    // Greets up to the three newest nicknames, followed by one fixed line; interval is sent to the
    // client as 30.
    for (const std::string& name : m_store.latestNicknames(3))
        lines.append("欢迎新主公「" + name + "」加入！");
    lines.append("每日体力会随时间慢慢恢复。");
    Json::Value body(Json::objectValue);
    body["broadcast"] = lines;
    body["interval"] = 30;
    return json(200, body);
}

ServerReply GameServer::powerShop(Call& call)
{
    std::optional<Account> account = m_store.accountById(call.account);
    if (!account)
        return noSession();
    refillPowers(*account);
    // The daily buy count resets the first time the shop is touched on a new day, on GET as well
    // as POST.
    if (account->powerBuysDay != today()) {
        account->powerBuysDay = today();
        account->powerBuys = 0;
    }
    Json::Value body(Json::objectValue);
    if (call.request.method == "GET") {
        // The price in ingots and the stamina it buys.
        body["silvers"] = int64Json(kPowerPrice);
        body["points"] = int64Json(kPowerPoints);
        body["lack_balance"] = account->ingots < kPowerPrice;
        // Buys left today: after 1 of 3 buys this is 2.
        body["times"] = kPowerBuysPerDay - account->powerBuys;
        // GET saves too, keeping the refill and any day reset it made.
        m_store.updateAccount(*account);
        return json(200, body);
    }
    if (account->powerBuys >= kPowerBuysPerDay)
        return refuse(403, kNoPurchasesLeft, "今日购买次数已用完");
    if (account->ingots < kPowerPrice)
        return noIngots();
    account->ingots -= kPowerPrice;
    // Bought stamina is added without the kMaxPowers cap; above the cap refillPowers adds nothing
    // until it drops back below.
    account->powers += kPowerPoints;
    ++account->powerBuys;
    m_store.updateAccount(*account);
    body["powers"] = int64Json(account->powers);
    body["silvers"] = int64Json(account->ingots);
    body["times"] = kPowerBuysPerDay - account->powerBuys;
    return json(200, body);
}

bool GameServer::stageOpen(uint64_t account, int degree, int chapter, int section)
{
    // A chapter and section with no sample stage are never open.
    if (!sample::findStage(chapter, section))
        return false;
    // Hard difficulty (2) also needs the same stage won at normal (1).
    if (degree == 2) {
        const std::optional<StageRecord> normal = m_store.stage(account, 1, chapter, section);
        if (!normal || !won(normal->status))
            return false;
    }
    // The stage before it, in campaign order, must be won at the same difficulty.
    const sample::Stage* previous = nullptr;
    // previous is carried across chapter boundaries, so a chapter's first stage depends on the
    // last stage of the chapter before; only the campaign's very first stage has no previous.
    for (const sample::Chapter& c : sample::campaign())
        for (const sample::Stage& stage : c.stages) {
            if (stage.chapter == chapter && stage.section == section) {
                if (!previous)
                    return true;
                const std::optional<StageRecord> record =
                    m_store.stage(account, degree, previous->chapter, previous->section);
                return record && won(record->status);
            }
            previous = &stage;
        }
    return false;
}

namespace {

// A stage named by a request: "degree" ("normal" 1 or "hard" 2), "chapter" and "section".
struct StageKey {
    int degree = 1;
    int chapter = 0;
    int section = 0;
};

bool readStageKey(FieldReader& fields, StageKey& key)
{
    std::string degree;
    int64_t chapter = 0, section = 0;
    // All three fields are read even after one fails, keeping the first failure's reason.
    fields.text("degree", degree, 16);
    fields.integer("chapter", chapter, 1, 1000);
    fields.integer("section", section, 1, 1000);
    // The degree text is judged only when everything else passed, so an earlier reason is not
    // replaced.
    if (fields.ok() && degree != "normal" && degree != "hard")
        fields.fail("\"degree\" must be \"normal\" or \"hard\"");
    // The key is filled even when reading failed; any degree other than "hard" becomes 1, but
    // callers stop on the false return.
    key = {degree == "hard" ? 2 : 1, static_cast<int>(chapter), static_cast<int>(section)};
    return fields.ok();
}

Json::Value progressEntry(int chapter, int section, const std::string& status, int times)
{
    Json::Value entry(Json::objectValue);
    entry["chapter"] = chapter;
    entry["section"] = section;
    entry["status"] = status;
    entry["times"] = times;
    return entry;
}

} // namespace

ServerReply GameServer::campaignProgress(Call& call)
{
    Json::Value body(Json::objectValue);
    // Degree 1 fills "normal" and degree 2 fills "hard".
    for (int degree : {1, 2}) {
        Json::Value list(Json::arrayValue);
        std::set<std::pair<int, int>> listed;
        for (const StageRecord& record : m_store.stages(call.account)) {
            if (record.degree != degree)
                continue;
            // Battles fought on an earlier day show 0 times, matching the reset openCampaignBattle
            // makes.
            list.append(progressEntry(record.chapter, record.section, record.status,
                                      record.day == today() ? record.times : 0));
            listed.insert({record.chapter, record.section});
        }
        // Stages newly open but not fought yet are listed as open.
        for (const sample::Chapter& c : sample::campaign())
            for (const sample::Stage& stage : c.stages)
                if (!listed.count({stage.chapter, stage.section}) &&
                    stageOpen(call.account, degree, stage.chapter, stage.section))
                    list.append(progressEntry(stage.chapter, stage.section, "open", 0));
        body[degree == 1 ? "normal" : "hard"] = list;
    }
    return json(200, body);
}

ServerReply GameServer::openCampaignBattle(Call& call)
{
    FieldReader fields(call.body);
    StageKey key;
    if (!readStageKey(fields, key))
        return badRequest(fields.reason());
    // The lent hero, when one is named, must be one the picker was offered.
    uint64_t reinforcement = 0;
    // The reinforcement is optional; when present it must be a valid id and resolve to a lender,
    // or the request is refused.
    if (fields.has("reinforcement") && !fields.unsignedId("reinforcement", reinforcement))
        return badRequest(fields.reason());
    const uint64_t lender = reinforcement ? reinforcementLender(call.account, reinforcement) : 0;
    if (reinforcement && !lender)
        return refuse(403, kUnknownReinforcement, "这位援军不存在");
    const int degree = key.degree;
    const sample::Stage* stage = sample::findStage(key.chapter, key.section);
    if (!stage || !stageOpen(call.account, degree, stage->chapter, stage->section))
        return refuse(403, kStageLocked, "该关卡尚未开启");

    std::optional<Account> account = m_store.accountById(call.account);
    if (!account)
        return noSession();
    // A stage never fought starts with an empty status, no battles, and today's day.
    StageRecord record = m_store.stage(call.account, degree, stage->chapter, stage->section)
                             .value_or(StageRecord{degree, stage->chapter, stage->section, "", 0, today()});
    if (record.day != today()) {
        record.day = today();
        record.times = 0;
    }
    // challengeTimes caps battles per stage per day; the count resets on the first open of a new
    // day.
    if (record.times >= stage->challengeTimes)
        return refuse(403, kNoTimesLeft, "今日挑战次数已用完");
    refillPowers(*account);
    if (account->powers < stage->power)
        return noPowers();
    ++record.times;
    // A first battle marks the stage "miss", a recorded status ranking below any later result.
    if (record.status.empty())
        record.status = "miss";
    // The stamina is only checked here and taken by a win: the client reads the stamina
    // from a won battle's reply alone, so a lost one must cost none.
    m_store.updateAccount(*account);
    m_store.putStage(call.account, record);

    Battle battle;
    battle.account = call.account;
    battle.degree = degree;
    battle.chapter = stage->chapter;
    battle.section = stage->section;
    const uint64_t battleId = m_store.openBattle(battle);
    if (lender)
        noteReinforcement(battleId, reinforcement, lender);
    Json::Value body(Json::objectValue);
    body["uid"] = uint64Json(battleId);
    Json::Value loots(Json::arrayValue);
    // The reply lists the stage's drops with the wave and index each belongs to, marked npc or
    // item.
    for (const sample::Drop& drop : stage->drops) {
        Json::Value entry(Json::objectValue);
        entry["id"] = drop.id;
        entry["group"] = drop.wave;
        entry["index"] = drop.index;
        entry["type"] = drop.unit ? "npc" : "item";
        loots.append(entry);
    }
    body["loots"] = loots;
    return json(200, body);
}

ServerReply GameServer::finishCampaignBattle(Call& call)
{
    uint64_t id = 0;
    if (!parseId(call.segments[1], id))
        return unknownBattle();
    FieldReader fields(call.body);
    std::string result;
    fields.text("result", result, 16);
    int64_t copper = 0;
    // A missing or non-object process makes processFields fail, which is reported as "process must
    // be an object" when nothing failed earlier.
    const Json::Value& process = fields.member("process");
    FieldReader processFields(process);
    if (fields.ok() && !statusRank(result))
        fields.fail("\"result\" must be miss, skip, good or perfect");
    if (fields.ok() && !processFields.ok())
        fields.fail("\"process\" must be an object");
    // Coins picked up in battle must lie in 0 to 1000000.
    if (fields.ok())
        processFields.integer("copper", copper, 0, 1000000);
    const Json::Value& record = process.isObject() ? process["fightdata"] : Json::Value::nullSingleton();
    // The fight record may be text or null; it is validated but not stored.
    if (fields.ok() && processFields.ok() && !record.isNull() && !record.isString())
        fields.fail("\"fightdata\" must be text or null");
    if (!fields.ok())
        return badRequest(fields.reason());
    if (!processFields.ok())
        return badRequest(processFields.reason());

    const std::optional<Battle> battle = m_store.battle(id);
    // A battle of another account answers exactly as a missing one.
    if (!battle || battle->account != call.account)
        return unknownBattle();
    // Each battle can be finished once; a second finish is refused after the first has closed it.
    if (battle->closed)
        return battleClosed();
    m_store.closeBattle(id);
    const sample::Stage* stage = sample::findStage(battle->chapter, battle->section);
    std::optional<Account> account = m_store.accountById(call.account);
    if (!stage || !account)
        return unknownBattle();
    refillPowers(*account);

    // A quit battle is taken without rewards.
    if (result == "skip") {
        m_store.updateAccount(*account);
        return noContent();
    }
    StageRecord stageRecord = m_store.stage(call.account, battle->degree, battle->chapter, battle->section)
                                  .value_or(StageRecord{battle->degree, battle->chapter, battle->section, "miss", 0,
                                                        today()});
    // firstWin is taken from the stored status before this result can raise it.
    const bool firstWin = !won(stageRecord.status);
    const bool win = won(result);
    // The stored status only rises: a stage at perfect stays perfect after a later miss.
    if (statusRank(result) > statusRank(stageRecord.status))
        stageRecord.status = result;
    m_store.putStage(call.account, stageRecord);

    Json::Value awards(Json::objectValue);
    Json::Value stuffs(Json::objectValue);
    stuffs["characters"] = Json::Value(Json::arrayValue);
    stuffs["equipments"] = Json::Value(Json::arrayValue);
    stuffs["souls"] = Json::Value(Json::arrayValue);
    stuffs["pieces"] = Json::Value(Json::arrayValue);
    stuffs["pills"] = 0;
    int64_t fightCopper = 0, sectionCopper = 0, prestige = 0, levelGolds = 0;
    bool levelledUp = false;
    if (win) {
        // Coins picked up count up to ten times the stage's own reward.
        fightCopper = std::min<int64_t>(copper, 10 * static_cast<int64_t>(stage->rewardMoney));
        sectionCopper = stage->rewardMoney;
        prestige = result == "perfect" ? 10 : 5;
        // Stamina is taken only here, on a win, and never goes below 0.
        account->powers = std::max<int64_t>(0, account->powers - stage->power);
        account->coppers += fightCopper + sectionCopper;
        account->prestige += static_cast<int>(prestige);
        account->experience += stage->rewardExp;
        const std::vector<int>& levels = sample::playerLevelExperience();
        // levels[level - 1] is the experience that finishes the current level: at level 1 with 150
        // experience and levels[0] = 100, the account reaches level 2 with 50 left and 10 ingots;
        // the loop repeats for several levels and stops at kPlayerLevelCap.
        while (account->level < sample::kPlayerLevelCap && account->experience >= levels[account->level - 1]) {
            account->experience -= levels[account->level - 1];
            ++account->level;
            levelGolds += 10;
            levelledUp = true;
        }
        account->ingots += levelGolds;
        if (result == "perfect") {
            account->pills += 1;
            stuffs["pills"] = 1;
        }
        // The stage's first-clear hero is added only on the first win, with the unit model's
        // quality when one is found and 1 otherwise.
        if (firstWin && stage->firstClearHero) {
            const sample::UnitModel* model = sample::unitModel(stage->firstClearHero);
            Hero hero;
            hero.model = stage->firstClearHero;
            hero.quality = model ? model->quality : 1;
            Json::Value entry(Json::objectValue);
            entry["uid"] = uint64Json(m_store.addHero(call.account, hero));
            entry["id"] = stage->firstClearHero;
            stuffs["characters"].append(entry);
        }
        // Every win of a stage with a soul model adds one soul.
        if (stage->soulModel) {
            m_store.addSouls(call.account, stage->soulModel, 1);
            stuffs["souls"].append(stage->soulModel);
        }
    }
    // Saved on losses as well, to keep the refilled stamina.
    m_store.updateAccount(*account);

    awards["coppers"]["fight"] = int64Json(fightCopper);
    awards["coppers"]["section"] = int64Json(sectionCopper);
    awards["prestige"] = int64Json(prestige);
    awards["stuffs"] = stuffs;
    awards["friend"] = 0;
    awards["golds"]["level"] = int64Json(levelGolds);
    Json::Value body(Json::objectValue);
    // The finish reply names ingots "golds" and copper "coppers".
    body["powers"] = int64Json(account->powers);
    body["golds"] = int64Json(account->ingots);
    body["coppers"] = int64Json(account->coppers);
    body["level"] = account->level;
    body["prestige"] = account->prestige;
    body["pills"] = int64Json(account->pills);
    body["friend"] = int64Json(account->friendPoints);
    body["force"] = int64Json(combatPower(call.account));
    body["upgrade"]["level"] = levelledUp;
    body["awards"] = awards;
    body["anabasis"]["status"] = result;
    return json(200, body);
}

ServerReply GameServer::stageTimesShop(Call& call)
{
    if (call.request.method == "GET") {
        Json::Value body(Json::objectValue);
        body["price"]["amount"] = int64Json(kStageTimesPrice);
        // The price is in ingots, which this reply calls "gold".
        body["price"]["money"] = "gold";
        return json(200, body);
    }
    FieldReader fields(call.body);
    StageKey key;
    if (!readStageKey(fields, key))
        return badRequest(fields.reason());
    const sample::Stage* stage = sample::findStage(key.chapter, key.section);
    if (!stage || !stageOpen(call.account, key.degree, key.chapter, key.section))
        return refuse(403, kStageLocked, "该关卡尚未开启");
    std::optional<Account> account = m_store.accountById(call.account);
    if (!account)
        return noSession();
    std::optional<StageRecord> record = m_store.stage(call.account, key.degree, key.chapter, key.section);
    // Only a count that is used up today is cleared: nothing is sold for nothing.
    if (!record || record->day != today() || record->times < stage->challengeTimes)
        return refuse(403, kTimesLeft, "今日还有挑战次数");
    refillPowers(*account);
    // The refill is applied before the save below, so the stamina change is stored with the ingots
    // spent.
    if (account->ingots < kStageTimesPrice)
        return noIngots();
    account->ingots -= kStageTimesPrice;
    // Only the count is cleared; the day stays today, so the stage can be fought challengeTimes
    // more times today.
    record->times = 0;
    m_store.updateAccount(*account);
    m_store.putStage(call.account, *record);
    Json::Value body(Json::objectValue);
    body["golds"] = int64Json(account->ingots);
    body["chapter"] = key.chapter;
    body["section"] = key.section;
    body["degree"] = key.degree == 2 ? "hard" : "normal";
    body["times"] = 0;
    body["status"] = record->status;
    return json(200, body);
}

} // namespace standin
