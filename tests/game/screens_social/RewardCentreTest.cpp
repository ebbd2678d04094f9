// The reward centre and the achievement lists over the loopback server, on a fixed clock
// and time zone: the awards' texts, claims taking exactly their row, the badges and the
// automatic switch to the achievement tab; an achievement list's rows, its first scroll,
// its claims told after the server's answer and the centre's badges asked again.
#include <cstdlib>
#include <ctime>

#include "SocialTestSupport.h"
#include "RecordReadAgain.h"
#include "host/Clock.h"
#include "label_nodes/CCLabelTTF.h"
#include "Screens/Social/AchievementTableControl.h"
#include "Screens/Social/RewardTableControl.h"
#include "UI/BadgeControl.h"

using namespace cc;
using namespace socialtest;

namespace {

// Seconds since 1970 of a local time in the test's zone (eight hours east of UTC).
int64_t local(int year, int month, int day, int hour)
{
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_hour = hour;
    date.tm_isdst = -1;
    return int64_t(std::mktime(&date));
}

std::string award(uint64_t uid, const std::string& type, int64_t created, const std::string& stuff, uint64_t amount,
                  const std::string& data = "{}")
{
    return "{\"uid\": " + std::to_string(uid) + ", \"type\": \"" + type + "\", \"create_at\": " +
           std::to_string(created) + ", \"expire_in\": 0, \"stuff\": {\"type\": \"" + stuff +
           "\", \"amount\": " + std::to_string(amount) + "}, \"data\": " + data + "}";
}

class RewardCentreTest : public RecordReadAgain<SocialTest> {
protected:
    void SetUp() override
    {
        const char* zone = std::getenv("TZ");
        m_SavedZone = zone ? zone : "";
        m_HadZone = zone != nullptr;
        setenv("TZ", "CST-8", 1);
        tzset();
        RecordReadAgain<SocialTest>::SetUp();
    }
    void TearDown() override
    {
        RecordReadAgain<SocialTest>::TearDown();
        if (m_HadZone)
            setenv("TZ", m_SavedZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    void setNow(int64_t seconds) { m_Clock.set(seconds * 1000000); }

    // The later counts answer the centre's next asks (a script's replies queue up).
    RewardTableControl* openCentre(const std::string& awards, const std::string& counts,
                                   const std::string& laterCounts = "")
    {
        home = openHome();
        reply("GET", "awards", HttpReply::json(200, awards));
        reply("GET", "awards/achievement", HttpReply::json(200, counts));
        if (!laterCounts.empty())
            reply("GET", "awards/achievement", HttpReply::json(200, laterCounts));
        home->pushTransitionView(FlowScreens::panel("RewardTableControl"), 0.5f, 0.5f);
        settle();
        deliverAll();
        return panelOnHome<RewardTableControl>();
    }
    static RewardCell* rewardCell(RewardTableControl* centre, unsigned int index)
    {
        return dynamic_cast<RewardCell*>(centre->getTableView()->cellAtIndex(index));
    }

    // The panel's own menu item (not a row's) whose box holds the world point, or null.
    static CCMenuItem* panelItemAt(CCNode* node, const CCPoint& at)
    {
        if (dynamic_cast<cc::extension::CCTableView*>(node) || !node->isVisible())
            return nullptr;
        if (auto* item = dynamic_cast<CCMenuItem*>(node))
            return worldBox(item).containsPoint(at) ? item : nullptr;
        CCArray* children = node->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (CCMenuItem* found = panelItemAt(static_cast<CCNode*>(children->objectAtIndex(i)), at))
                return found;
        return nullptr;
    }

    MainMenu* home = nullptr;

private:
    std::string m_SavedZone;
    bool m_HadZone = false;
};

const char* const kNoCounts = R"({"signin": 0, "levelup": 0, "completechapter": 0, "jiaowu": 0})";

// The rows' texts by kind and age, the whole times used past 2038.
TEST_F(RewardCentreTest, AwardTextsFollowTheClockAndZone)
{
    const int64_t now = local(2027, 6, 15, 10);
    const int64_t newYear = local(2027, 1, 1, 9);
    const std::string ladder = R"({"rank": 3})";
    const std::string lent = R"({"friends": 4, "win": 7})";
    const struct {
        std::string award;
        int64_t now;
        std::string text;
    } cases[] = {
        {award(1, "guoguan", now - 86400, "gold", 50, ladder), now, "您在24小时前的过关斩将中表现出色，名列第3"},
        {award(1, "guoguan", now - 86401, "gold", 50, ladder), now, "您在1天前的过关斩将中表现出色，名列第3"},
        {award(1, "guoguan", now - 1800, "gold", 50, ladder), now, "您在0小时前的过关斩将中表现出色，名列第3"},
        {award(1, "guoguan", local(2040, 3, 1, 8), "gold", 50, ladder), local(2040, 3, 1, 10),
         "您在2小时前的过关斩将中表现出色，名列第3"},
        {award(2, "reinforcement", now - 3600, "friend", 30, lent), now,
         "共有4个好友使用您的武将助战，总共助战7次"},
        {award(2, "reinforcement", local(2027, 6, 14, 23), "friend", 30, lent), now,
         "昨日共有4个好友使用您的武将助战，总共助战7次"},
        {award(2, "reinforcement", local(2027, 6, 12, 11), "friend", 30, lent), now,
         "3天前共有4个好友使用您的武将助战，总共助战7次"},
        {award(2, "reinforcement", local(2026, 12, 31, 20), "friend", 30, lent), newYear,
         "1年前12月31日共有4个好友使用您的武将助战，总共助战7次"},
        {award(3, "alpha", now, "gold", 100), now, "感谢您参与测试，请领取测试奖励:"},
        {award(4, "something", now, "copper", 100), now, "您获得了奖励:"},
    };
    for (const auto& c : cases) {
        Json::Value value;
        ASSERT_TRUE(QuvJson::parse(c.award, value));
        EXPECT_EQ(RewardTableControl::modelOf(value, c.now).description, c.text) << c.award;
    }
}

// The list in server order with its labels and icon drawn; badges only for counts above
// 0; a claim takes its row once the server says so and refreshes the account.
TEST_F(RewardCentreTest, DailyAwardsAreClaimed)
{
    // The sample rows are drawn for the set's 2 pixels a point: at 1 the list's rows of
    // 75 points would lie over each other.
    QuvUtils::m_ResolutionScale = 2.0f;
    const int64_t now = local(2027, 6, 15, 10);
    setNow(now);
    const std::string awards = "{\"awards\": [" + award(11, "guoguan", now - 7200, "gold", 50, R"({"rank": 2})") +
                               ", " + award(12, "reinforcement", now, "friend", 30, R"({"friends": 1, "win": 2})") +
                               ", " + award(13, "alpha", now, "copper", 5000000000ull) + "]}";
    RewardTableControl* centre =
        openCentre(awards, R"({"signin": 2, "levelup": 0, "completechapter": 0, "jiaowu": 1})");
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    ASSERT_EQ(centre->getAwards().size(), 3u);
    const struct {
        unsigned int index;
        const char* get;
        const char* number;
        bool gold;
    } rows[] = {{0, "获得奖励:", "50", true}, {1, "获得友情点:", "30", false}, {2, "", "705032704", false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.index);
        RewardCell* cell = rewardCell(centre, r.index);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->getGetLabel()->getString(), std::string(r.get));
        EXPECT_EQ(cell->getNumberLabel()->getString(), std::string(r.number));
        EXPECT_EQ(cell->getIcon()->isVisible(), r.gold);
    }
    EXPECT_EQ(rewardCell(centre, 0)->getDescriptionLabel()->getString(),
              std::string("您在2小时前的过关斩将中表现出色，名列第2"));
    EXPECT_TRUE(drawnWithin(worldBox(rewardCell(centre, 0)->getIcon()), uitest::kRed)) << "the gold icon";
    const bool badges[] = {true, false, false, true};
    for (int kind = 0; kind < 4; ++kind)
        EXPECT_EQ(centre->getBadge(kind)->isVisible(), badges[kind]) << kind;
    EXPECT_TRUE(onScreen(centre->getTableView()));
    EXPECT_FALSE(centre->getAchievementNode()->isVisible());

    reply("DELETE", "awards/12", HttpReply::json(500, "{}"));
    reply("DELETE", "awards/12", HttpReply::json(200, "{}"));
    reply("GET", "players", HttpReply::json(200, R"({"level": 3, "golds": 7, "silvers": 9, "powers": 30})"));
    rewardCell(centre, 1)->onAccept(nullptr);
    deliverAll();
    EXPECT_EQ(hint(), "领取奖励失败:500");
    EXPECT_EQ(centre->getAwards().size(), 3u);
    rewardCell(centre, 1)->onAccept(nullptr);
    deliverAll();
    ASSERT_EQ(centre->getAwards().size(), 2u);
    EXPECT_EQ(centre->getAwards()[1].uid, 13u);
    EXPECT_EQ(lastRequest("GET", "players").method, "GET");
    EXPECT_EQ(account()->m_YuanbaoAmount, 9u);  // "silvers" are ingots in the player data
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

// A refused daily claim tells the server's reason, or the failure with its status where the
// server gives none. Refused by the server itself, the list is read again and ends as the
// server holds it, where the player left it: an award gone leaves it, the rows after it move
// up. A gateway's 5xx says nothing of the list: nothing is read, the row stays.
TEST_F(RewardCentreTest, ARefusedDailyClaimLeavesTheListAsTheServerHoldsIt)
{
    QuvUtils::m_ResolutionScale = 2.0f;
    const int64_t now = local(2027, 6, 15, 10);
    setNow(now);
    const auto awards = [now](uint64_t left) {
        std::string list = "{\"awards\": [";
        for (uint64_t uid = 1; uid <= 20; ++uid)
            if (uid != left)
                list += (list.back() == '[' ? "" : ", ") + award(uid, "alpha", now, "gold", 100);
        return list + "]}";
    };
    const struct {
        const char* what;
        HttpReply answer;
        const char* told;
        bool held;  // the server still lists the award
        bool readAgain;
    } cases[] = {
        {"gone", HttpReply::json(404, error(404, 4090, "奖励不存在")), "奖励不存在", false, true},
        {"refused without a reason", HttpReply::json(403, error(403, 4091, "")), "领取奖励失败:403", true, true},
        {"met by the gateway", HttpReply::json(500, "{}"), "领取奖励失败:500", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshServer();
        answerHomeRequests();
        RewardTableControl* centre = openCentre(awards(0), kNoCounts);
        ASSERT_NE(centre, nullptr);
        cc::extension::CCTableView* table = centre->getTableView();
        const auto fromTop = [table] { return table->getContentOffset().y - table->minContainerOffset().y; };
        table->setContentOffset(CCPoint(0, table->minContainerOffset().y + 450));
        unsigned int shown = 0;
        while (shown < 20 && !rewardCell(centre, shown))
            ++shown;
        ASSERT_GT(shown, 0u);
        ASSERT_LT(shown, 19u);
        const uint64_t claimed = shown + 1;
        freshServer();  // the list the server holds from here on
        answerHomeRequests();
        reply("DELETE", "awards/" + std::to_string(claimed), c.answer);
        reply("GET", "awards", HttpReply::json(200, awards(c.held ? 0 : claimed)));
        const auto reads = [this] {
            int count = 0;
            for (const auto& request : server->requests())
                count += request.method == "GET" && request.path == api("awards");
            return count;
        };
        const int readBefore = reads();
        rewardCell(centre, shown)->onAccept(nullptr);
        deliverAll();
        EXPECT_EQ(hint(), c.told);
        EXPECT_EQ(reads() - readBefore, c.readAgain ? 1 : 0);
        ASSERT_EQ(centre->getAwards().size(), c.held ? 20u : 19u);
        EXPECT_EQ(centre->getAwards()[shown].uid, c.held ? claimed : claimed + 1);
        ASSERT_NE(rewardCell(centre, shown), nullptr);
        EXPECT_EQ(rewardCell(centre, shown)->getIdx(), shown);
        EXPECT_FLOAT_EQ(fromTop(), 450);
        EXPECT_EQ(centre->getDailyList().state(), ServerList::kLoaded);
        EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
        dismissAlerts();
        HintControl::hideHint();
    }
}

// A claimed award leaves the list where the player left it: the rows after it move up, the
// list does not go back to its top.
TEST_F(RewardCentreTest, AClaimedAwardKeepsThePlayersPlace)
{
    QuvUtils::m_ResolutionScale = 2.0f;
    const int64_t now = local(2027, 6, 15, 10);
    setNow(now);
    std::string awards = "{\"awards\": [";
    for (uint64_t uid = 1; uid <= 20; ++uid)
        awards += (uid > 1 ? ", " : "") + award(uid, "alpha", now, "gold", 100);
    RewardTableControl* centre = openCentre(awards + "]}", kNoCounts);
    ASSERT_NE(centre, nullptr);
    cc::extension::CCTableView* table = centre->getTableView();
    const auto fromTop = [table] { return table->getContentOffset().y - table->minContainerOffset().y; };
    table->setContentOffset(CCPoint(0, table->minContainerOffset().y + 450));
    ASSERT_FLOAT_EQ(fromTop(), 450);
    // The first row in sight is claimed.
    unsigned int shown = 0;
    while (shown < 20 && !rewardCell(centre, shown))
        ++shown;
    ASSERT_GT(shown, 0u);
    ASSERT_LT(shown, 20u);
    reply("DELETE", "awards/" + std::to_string(shown + 1), HttpReply::json(200, "{}"));
    reply("GET", "players", HttpReply::json(200, R"({"level": 3, "golds": 7, "silvers": 9, "powers": 30})"));
    rewardCell(centre, shown)->onAccept(nullptr);
    deliverAll();
    ASSERT_EQ(centre->getAwards().size(), 19u);
    EXPECT_EQ(centre->getAwards()[shown].uid, shown + 2);
    EXPECT_FLOAT_EQ(fromTop(), 450);
}

// Eight awards, the list scrolled to its end: a tap where a row's 领取 lies scrolled out of
// sight over the header claims nothing, and 返回, made before the list and drawn over such a
// row, closes the centre.
TEST_F(RewardCentreTest, ATapOverTheHeaderClaimsNoRowAndReturnCloses)
{
    QuvUtils::m_ResolutionScale = 2.0f;
    const int64_t now = local(2027, 6, 15, 10);
    setNow(now);
    std::string awards = "{\"awards\": [";
    for (uint64_t uid = 1; uid <= 8; ++uid)
        awards += (uid > 1 ? ", " : "") + award(uid, "alpha", now, "gold", 100);
    RewardTableControl* centre = openCentre(awards + "]}", kNoCounts);
    ASSERT_NE(centre, nullptr);
    cc::extension::CCTableView* table = centre->getTableView();
    table->setContentOffset(table->maxContainerOffset());
    const CCRect view = table->getViewRect();

    // The middles of the parts of 领取 buttons above the list, and the panel's own button
    // drawn at each, if any.
    std::vector<std::pair<CCPoint, CCMenuItem*>> hidden;
    for (unsigned int index = 0; index < 8; ++index) {
        RewardCell* cell = rewardCell(centre, index);
        CCMenuItem* accept = cell ? cell->getAcceptMenuItem() : nullptr;
        if (!accept)
            continue;
        const CCRect box = worldBox(accept);
        if (box.getMaxY() <= view.getMaxY() + 2)
            continue;
        const float bottom = std::max(box.getMinY(), view.getMaxY() + 1);
        const CCPoint at(box.getMinX() + box.size.width / 2, (bottom + box.getMaxY()) / 2);
        hidden.push_back({at, panelItemAt(centre, at)});
    }
    ASSERT_FALSE(hidden.empty()) << "no row lies under the header";
    bool underReturn = false;
    for (const auto& [at, item] : hidden) {
        if (item)
            continue;
        tap(at.x, at.y);
        deliverAll();
        EXPECT_EQ(centre->getAwards().size(), 8u);
    }
    for (const auto& [at, item] : hidden) {
        if (!item || item == centre->getDailyTab() || item == centre->getAchievementTab())
            continue;
        underReturn = true;
        tap(at.x, at.y);
        settle();
        deliverAll();
        EXPECT_EQ(panelOnHome<RewardTableControl>(), nullptr);
        break;
    }
    EXPECT_TRUE(underReturn) << "返回 lies over no row";
    for (const std::string& request : sent())
        EXPECT_EQ(request.find("DELETE"), std::string::npos) << request;
}

// No daily award and something to claim: the achievement tab opens, its title mirrored.
TEST_F(RewardCentreTest, AnEmptyListWithAchievementsOpensTheirTab)
{
    RewardTableControl* centre =
        openCentre(R"({"awards": []})", R"({"signin": 0, "levelup": 3, "completechapter": 0, "jiaowu": 0})");
    ASSERT_NE(centre, nullptr);
    EXPECT_TRUE(centre->getAchievementNode()->isVisible());
    EXPECT_FALSE(onScreen(centre->getTableView()));
    EXPECT_EQ(centre->getTitleBackground()->getScaleX(), -1.0f);
    EXPECT_TRUE(centre->getBadge(1)->isVisible());

    centre->onTab(centre->getDailyTab());
    EXPECT_TRUE(onScreen(centre->getTableView()));
    EXPECT_EQ(centre->getTitleBackground()->getScaleX(), 1.0f);
}

// The tab of the list shown wears its open look (its grey ground gone), the other its
// closed one, from the first frame on; switching swaps them.
TEST_F(RewardCentreTest, TheOpenTabLooksOpenAndTheOtherClosed)
{
    const int64_t now = local(2027, 6, 15, 10);
    setNow(now);
    RewardTableControl* centre =
        openCentre("{\"awards\": [" + award(1, "alpha", now, "gold", 100) + "]}", kNoCounts);
    ASSERT_NE(centre, nullptr);
    CCMenuItemImage* daily = centre->getDailyTab();
    CCMenuItemImage* achievements = centre->getAchievementTab();
    // The ground's band under the title: grey only where the tab is closed.
    auto grounded = [this](CCMenuItemImage* tab) {
        const CCRect box = worldBox(tab);
        return drawnWithin(CCRect(box.getMinX(), box.getMinY(), box.size.width, 12), uitest::kGrey);
    };
    const struct {
        CCMenuItemImage* tapped;  // null: as the centre opened
        bool dailyOpen;
    } steps[] = {{nullptr, true}, {achievements, false}, {daily, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.tapped ? (step.dailyOpen ? "back to the daily tab" : "to the achievement tab") : "opened");
        if (step.tapped)
            centre->onTab(step.tapped);
        EXPECT_EQ(onScreen(centre->getTableView()), step.dailyOpen);
        CCMenuItemImage* open = step.dailyOpen ? daily : achievements;
        CCMenuItemImage* closed = step.dailyOpen ? achievements : daily;
        EXPECT_TRUE(open->isSelected());
        EXPECT_FALSE(closed->isSelected());
        EXPECT_FALSE(grounded(open));
        EXPECT_TRUE(grounded(closed));
    }
}

std::string entry(const char* status, int level, const std::string& items = R"([{"type": 6, "id": 0, "num": 20}])")
{
    return std::string("{\"status\": \"") + status + "\", \"days\": 0, \"level\": " + std::to_string(level) +
           ", \"chapter\": 0, \"rank\": 0, \"items\": " + items + "}";
}

// Opened from the level entry: the rows, the first scroll to the first unclaimed award, a
// refused claim saying why, a claim told after the server's yes, the list fetched again at
// the place the player left it, and the centre's badges asked again on return.
TEST_F(RewardCentreTest, AchievementsAreClaimedFromTheirList)
{
    RewardTableControl* centre = openCentre(R"({"awards": []})", kNoCounts, R"({"signin": 0, "levelup": 1})");
    ASSERT_NE(centre, nullptr);
    std::string infos = "{\"infos\": [" + entry("got", 5,
                                               R"([{"type": 2, "id": 11, "num": 3}, {"type": 4, "id": 501, "num": 1},
                                                   {"type": 6, "id": 0, "num": 50}])");
    for (int level = 10; level <= 50; level += 5)
        infos += ", " + entry(level == 10 ? "canget" : "none", level);
    infos += "]}";
    reply("POST", "awards/achievement", HttpReply::json(200, infos));
    centre->onAchievementEntry(centre->getEntry(1));
    settle();
    deliverAll();
    AchievementTableControl* list = panelOnHome<AchievementTableControl>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getKey(), "levelup");
    Json::Value body;
    ASSERT_TRUE(QuvJson::parse(lastRequest("POST", "awards/achievement").body, body));
    EXPECT_EQ(body["type"].asString(), "levelup");
    ASSERT_EQ(list->getEntries().size(), 10u);
    tick(1.3f);
    EXPECT_FLOAT_EQ(list->getTableView()->getContentOffset().y, (2 + 2 - 10) * 94.0f);

    AchievementCell* got = dynamic_cast<AchievementCell*>(list->getTableView()->cellAtIndex(0));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->getDescriptionLabel()->getString(), std::string("等级达到5级可领取"));
    EXPECT_FALSE(got->getAcceptMenuItem()->isVisible());
    EXPECT_EQ(got->getGoodsName(0)->getString(), std::string("Archer将魂"));
    EXPECT_EQ(got->getGoodsNumber(0)->getString(), std::string("3"));
    EXPECT_TRUE(got->getGoodsNumber(0)->isVisible());
    EXPECT_EQ(got->getGoodsName(1)->getString(), std::string("Longsword碎片"));
    EXPECT_FALSE(got->getGoodsNumber(1)->isVisible());
    AchievementCell* ready = dynamic_cast<AchievementCell*>(list->getTableView()->cellAtIndex(1));
    ASSERT_NE(ready, nullptr);
    EXPECT_TRUE(ready->getAcceptMenuItem()->isVisible());
    EXPECT_FALSE(ready->getGoodsButton(1)->isVisible());

    // A greyed row asks nothing but counts as a try.
    const size_t before = requestsSoFar();
    dynamic_cast<AchievementCell*>(list->getTableView()->cellAtIndex(2))->onAccept(nullptr);
    EXPECT_EQ(sentSince(before), std::vector<std::string>());
    EXPECT_TRUE(list->isClaimAttempted());

    reply("DELETE", "awards/achievement", HttpReply::json(403, error(403, 4081, "还没有达到领取条件")));
    reply("DELETE", "awards/achievement", HttpReply::json(200, "{}"));
    reply("GET", "players", HttpReply::json(200, R"({"level": 10, "golds": 20, "silvers": 0, "powers": 30})"));
    ready->onAccept(nullptr);
    EXPECT_NE(hint(), "成功领取了10级的升级奖励");
    deliverAll();
    EXPECT_EQ(hint(), "还没有达到领取条件");

    // The refusal read the list again: its row is drawn anew.
    ready = dynamic_cast<AchievementCell*>(list->getTableView()->cellAtIndex(1));
    ASSERT_NE(ready, nullptr);
    list->getTableView()->setContentOffset(CCPoint(0, -200));
    ready->onAccept(nullptr);
    deliverAll();
    EXPECT_EQ(hint(), "成功领取了10级的升级奖励");
    ASSERT_TRUE(QuvJson::parse(lastRequest("DELETE", "awards/achievement").body, body));
    EXPECT_EQ(body["param"].asUInt64(), 10u);
    EXPECT_FLOAT_EQ(list->getTableView()->getContentOffset().y, -200.0f);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);

    const size_t returned = requestsSoFar();
    list->onReturn(nullptr);
    deliverAll();
    const std::vector<std::string> made = sentSince(returned);
    EXPECT_TRUE(std::any_of(made.begin(), made.end(),
                            [](const std::string& r) { return r.substr(r.find(' ') + 1) == "awards/achievement"; }));
    EXPECT_TRUE(centre->getBadge(1)->isVisible());
}

// A refused achievement claim, as one claimed already: refused by the server itself, the
// list is read again and its row shows the award taken, with no claim left to tap; met by a
// gateway's 5xx, nothing is read and the row stays as it was.
TEST_F(RewardCentreTest, ARefusedAchievementClaimLeavesTheListAsTheServerHoldsIt)
{
    const struct {
        const char* what;
        HttpReply answer;
        const char* told;
        bool readAgain;
    } cases[] = {
        {"claimed already", HttpReply::json(403, error(403, 4082, "奖励已领取")), "奖励已领取", true},
        {"met by the gateway", HttpReply::empty(502), "领取奖励失败:502", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshServer();
        answerHomeRequests();
        RewardTableControl* centre = openCentre(R"({"awards": []})", kNoCounts);
        ASSERT_NE(centre, nullptr);
        reply("POST", "awards/achievement",
              HttpReply::json(200, "{\"infos\": [" + entry("canget", 10) + ", " + entry("none", 15) + "]}"));
        reply("POST", "awards/achievement",
              HttpReply::json(200, "{\"infos\": [" + entry("got", 10) + ", " + entry("none", 15) + "]}"));
        reply("DELETE", "awards/achievement", c.answer);
        centre->onAchievementEntry(centre->getEntry(1));
        settle();
        deliverAll();
        AchievementTableControl* list = panelOnHome<AchievementTableControl>();
        ASSERT_NE(list, nullptr);
        const auto row = [list] { return dynamic_cast<AchievementCell*>(list->getTableView()->cellAtIndex(0)); };
        ASSERT_NE(row(), nullptr);
        ASSERT_TRUE(row()->getAcceptMenuItem()->isVisible());
        row()->onAccept(nullptr);
        deliverAll();
        EXPECT_EQ(hint(), c.told);
        int reads = 0;
        for (const auto& request : server->requests())
            reads += request.method == "POST" && request.path == api("awards/achievement");
        EXPECT_EQ(reads, c.readAgain ? 2 : 1);
        ASSERT_EQ(list->getEntries().size(), 2u);
        EXPECT_EQ(list->getEntries()[0].status, c.readAgain ? "got" : "canget");
        ASSERT_NE(row(), nullptr);
        EXPECT_EQ(row()->getAcceptMenuItem()->isVisible(), !c.readAgain);
        EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
        dismissAlerts();
        HintControl::hideHint();
    }
}

// Fewer than four entries never scroll; returning without any try asks nothing.
TEST_F(RewardCentreTest, AShortListStaysAndAnUntouchedListReturnsQuietly)
{
    RewardTableControl* centre = openCentre(R"({"awards": []})", kNoCounts);
    ASSERT_NE(centre, nullptr);
    reply("POST", "awards/achievement",
          HttpReply::json(200, "{\"infos\": [" + entry("none", 5) + ", " + entry("none", 10) + ", " +
                                   entry("none", 15) + "]}"));
    centre->onAchievementEntry(centre->getEntry(1));
    settle();
    deliverAll();
    AchievementTableControl* list = panelOnHome<AchievementTableControl>();
    ASSERT_NE(list, nullptr);
    const CCPoint offset = list->getTableView()->getContentOffset();
    tick(2.0f);
    EXPECT_EQ(list->getTableView()->getContentOffset().y, offset.y);
    const size_t before = requestsSoFar();
    list->onReturn(nullptr);
    deliverAll();
    EXPECT_EQ(sentSince(before), std::vector<std::string>());
}

} // namespace

namespace {

// A daily or an achievement claim answered 200 whose record, fetched after it, meets no
// server (no answer, a gateway's 503, or a 200 that cannot be read): the record stays
// stale, and once the server answers any request it is read, so the top bar shows the
// copper and ingots the server holds.
TEST_F(RewardCentreTest, AClaimsRecordNotReadIsReadWhenTheServerNextAnswers)
{
    const int64_t now = local(2027, 6, 15, 10);
    setNow(now);
    for (bool daily : {true, false})
        for (const Failure& failure : fetchFailures()) {
            SCOPED_TRACE(std::string(daily ? "daily: " : "achievement: ") + failure.what);
            freshServer();
            answerHomeRequests();
            RewardTableControl* centre =
                openCentre("{\"awards\": [" + award(12, "alpha", now, "gold", 100) + "]}", kNoCounts);
            ASSERT_NE(centre, nullptr);
            reply("DELETE", "awards/12", HttpReply::json(200, "{}"));
            reply("DELETE", "awards/achievement", HttpReply::json(200, "{}"));
            reply("POST", "awards/achievement", HttpReply::json(200, "{\"infos\": [" + entry("canget", 10) + "]}"));
            if (daily) {
                rewardCell(centre, 0)->onAccept(nullptr);
            } else {
                centre->onAchievementEntry(centre->getEntry(1));
                settle();
                deliverAll();
                AchievementTableControl* list = panelOnHome<AchievementTableControl>();
                ASSERT_NE(list, nullptr);
                dynamic_cast<AchievementCell*>(list->getTableView()->cellAtIndex(0))->onAccept(nullptr);
            }
            answerRecordFetches(failure);
            deliverAll();
            expectTheRecordReadOnTheNextAnswer(home);
        }
}

// A daily claim and an achievement claim out together share the server's message type; each
// reply reaches only the screen that asked: the refused daily claim keeps its row although
// the achievement's claim succeeded.
TEST_F(RewardCentreTest, ADailyClaimAndAnAchievementClaimEachGetTheirOwnReply)
{
    const int64_t now = local(2027, 6, 15, 10);
    setNow(now);
    RewardTableControl* centre = openCentre("{\"awards\": [" + award(12, "alpha", now, "gold", 100) + "]}", kNoCounts);
    ASSERT_NE(centre, nullptr);
    reply("POST", "awards/achievement",
          HttpReply::json(200, "{\"infos\": [" + entry("canget", 10) + ", " + entry("none", 15) + "]}"));
    centre->onAchievementEntry(centre->getEntry(1));
    settle();
    deliverAll();
    AchievementTableControl* list = panelOnHome<AchievementTableControl>();
    ASSERT_NE(list, nullptr);

    reply("DELETE", "awards/12", HttpReply::json(500, "{}"));
    reply("DELETE", "awards/achievement", HttpReply::json(200, "{}"));
    reply("GET", "players", HttpReply::json(200, R"({"level": 10, "golds": 0, "silvers": 20, "powers": 30})"));
    rewardCell(centre, 0)->onAccept(nullptr);
    dynamic_cast<AchievementCell*>(list->getTableView()->cellAtIndex(0))->onAccept(nullptr);
    deliverAll();
    ASSERT_EQ(centre->getAwards().size(), 1u);
    EXPECT_EQ(centre->getAwards()[0].uid, 12u);
    EXPECT_EQ(hint(), "成功领取了10级的升级奖励");
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

} // namespace
