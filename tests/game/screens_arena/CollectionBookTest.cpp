// The hero collection book against the loopback server: the entrance's volumes and
// badges, the page's rows in their order with their cards (read back), the activation that
// asks before spending a grown hero and then forces, the rows rebuilt when states change,
// and the member cards' taps.
#include "ArenaTestSupport.h"
#include "../screens_social/RecordReadAgain.h"
#include "Flow/ReplyReading.h"

#include "cocoa/CCAutoreleasePool.h"
#include "Data/FeatureType.h"
#include "Data/ResourceManage.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Screens/Hero/HeroDescriptionControl.h"
#include "Screens/Hero/JXLEntranceControl.h"
#include "Screens/Hero/JXLGroupCell.h"
#include "Screens/Hero/JXLMainControl.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/BadgeControl.h"
#include "UI/CardSmallControl.h"

namespace {

using namespace arenatest;

const unsigned int kHeld = bf::kPlain, kHeldBefore = bf::kFighter, kNever = bf::kHealer, kOther = bf::kArcher;

class CollectionBookTest : public RecordReadAgain<ArenaTest> {
protected:
    void SetUp() override
    {
        RecordReadAgain<ArenaTest>::SetUp();
        OpenInfo& open = data()->m_GameConfig->m_ScriptConfig.m_OpenInfo;
        open.m_Functions = {{1, kFeatureJXLFirstVolume}, {16, kFeatureJXLSecondVolume}};
        account()->setPlayerLevel(10);
    }

    // The volumes' counts of groups that can be activated, as the server counts them.
    void setVolumeCounts(int first, int second)
    {
        freshServer();
        reply("GET", "groups/count",
              HttpReply::json(200, "{\"count\": " + std::to_string(first + second) + ", \"han\": " +
                                       std::to_string(first) + ", \"warlord\": " + std::to_string(second) +
                                       ", \"new\": false}"));
        GameMessageManager::sharedManager()->updateJXLMessage();
        deliverAll();
        restartServer();
    }

    static std::string group(int id, const char* name, const std::string& models, bool active,
                             const char* type = "attack", int amount = 5)
    {
        return "{\"id\": " + std::to_string(id) + ", \"name\": \"" + name + "\", \"addition_amount\": " +
               std::to_string(amount) + ", \"is_active\": " + (active ? "true" : "false") +
               ", \"addition_type\": \"" + type + "\", \"model_ids\": [" + models + "]}";
    }
    static std::string ids(std::initializer_list<unsigned int> models)
    {
        std::string out;
        for (unsigned int model : models)
            out += (out.empty() ? "" : ", ") + std::to_string(model);
        return out;
    }
    static std::string owned(std::initializer_list<unsigned int> holding, std::initializer_list<unsigned int> held)
    {
        return "{\"holding\": [" + ids(holding) + "], \"held\": [" + ids(held) + "]}";
    }
    // Four groups: one with a member held before, one active, one with a member never
    // held, one ready; the reply lists them in that order.
    static std::string table(bool firstActive = false, bool readyActive = false)
    {
        const int active = 1 + int(firstActive) + int(readyActive);
        return "{\"groups_count\": 4, \"active_groups_count\": " + std::to_string(active) +
               ", \"percent_addition_type\": \"life\", \"percent_addition_amount\": 5, \"groups\": [" +
               group(1, "Before", ids({kHeld, kHeldBefore}), firstActive) + ", " +
               group(2, "Active", ids({kHeld, kNever}), true, "defense", 3) + ", " +
               group(3, "Never", ids({kHeld, kNever, kOther}), false, "life", 8) + ", " +
               group(4, "Ready", ids({kHeld, kOther}), readyActive) + "]}";
    }

    JXLMainControl* openVolume(JXLEntranceType volume = kJXLEntranceHMZL)
    {
        JXLEntranceControl* entrance = openPanel<JXLEntranceControl>("JXLEntranceControl");
        if (!entrance)
            return nullptr;
        entrance->showJXL(volume);
        settle();
        deliverAll();
        return panelOnHome<JXLMainControl>();
    }

    static std::vector<std::string> rowNames(JXLMainControl* page)
    {
        std::vector<std::string> names;
        for (const auto& row : page->getRows())
            names.push_back(row->m_Name);
        return names;
    }
    static JXLGroupCell* cell(JXLMainControl* page, unsigned int index)
    {
        return dynamic_cast<JXLGroupCell*>(page->getTableView()->cellAtIndex(index));
    }
    static cc::CCMenuItemImage* card(JXLGroupCell* row, int member)
    {
        return dynamic_cast<cc::CCMenuItemImage*>(row->getCardMenu()->getChildByTag(member));
    }
    static std::string text(cc::CCLabelTTF* label) { return label ? label->getString() : "<none>"; }
};

// The second volume's button and badge stay hidden while its feature is closed; the first
// volume's badge counts its groups.
TEST_F(CollectionBookTest, EntranceShowsTheOpenVolumesWithTheirCounts)
{
    const struct {
        int level, first, second;
        bool secondShown, firstBadge, secondBadge;
    } cases[] = {{10, 2, 3, false, true, false}, {16, 0, 3, true, false, true}, {16, 1, 0, true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        account()->setPlayerLevel(c.level);
        setVolumeCounts(c.first, c.second);
        JXLEntranceControl* entrance = JXLEntranceControl::control();
        ASSERT_NE(entrance, nullptr);
        EXPECT_EQ(entrance->getQXGJMenuItem()->isVisible(), c.secondShown);
        EXPECT_EQ(entrance->getHMZLBadge()->isVisible(), c.firstBadge);
        EXPECT_EQ(entrance->getQXGJBadge()->isVisible(), c.secondBadge);
    }
}

// Ready groups first, then those missing a member, then the active ones; a member held
// before shows its card, a member never held the card back unless the group is active.
TEST_F(CollectionBookTest, RowsAreOrderedAndCardsShowWhatIsHeld)
{
    reply("GET", "groups/character_model_ids", HttpReply::json(200, owned({kHeld, kOther}, {kHeld, kOther, kHeldBefore})));
    reply("GET", "groups/han", HttpReply::json(200, table()));
    JXLMainControl* page = openVolume();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(rowNames(page), (std::vector<std::string>{"Ready", "Before", "Never", "Active"}));
    EXPECT_EQ(text(page->getActivatedNumLabel()), "1/4");
    EXPECT_EQ(text(page->getEffectValueLabel()), "生命+5%");
    EXPECT_EQ(page->getEffectValueLabel()->getColor().r, 166) << "grey until every group is active";
    EXPECT_EQ(page->getOwnership().at(kHeldBefore), JXLMember::kHeldBefore);
    EXPECT_EQ(page->getOwnership().at(kHeld), JXLMember::kHeld);

    const struct {
        unsigned int row;
        bool activateEnabled, activateShown, stamp;
        const char* effect;
    } rows[] = {{0, true, true, false, "攻击+5"}, {1, false, true, false, "攻击+5"}, {2, false, true, false, "生命+8"},
                {3, false, false, true, "防御+3"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        JXLGroupCell* row = cell(page, r.row);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getActivateMenuItem()->isEnabled(), r.activateEnabled);
        EXPECT_EQ(row->getActivateMenuItem()->isVisible(), r.activateShown);
        EXPECT_EQ(row->getActivatedSprite()->isVisible(), r.stamp);
        EXPECT_EQ(text(row->getEffectLabel()), r.effect);
    }
    ResourceManage* resources = ResourceManage::sharedResourceMange();
    EXPECT_EQ(text(cell(page, 2)->getGroupMemberLabel()),
              "(" + resources->getNPCName(kHeld) + "," + resources->getNPCName(kNever) + "," +
                  resources->getNPCName(kOther) + ")");
    EXPECT_FALSE(card(cell(page, 0), 2)->isVisible()) << "a group of two shows two cards";
    EXPECT_NE(dynamic_cast<CardSmallControl*>(card(cell(page, 1), 1)->getNormalImage()), nullptr)
        << "held before: its card";
    EXPECT_NE(dynamic_cast<CardSmallControl*>(card(cell(page, 3), 1)->getNormalImage()), nullptr)
        << "never held, but the group is active";

    // The never-held member of the third row is drawn as the card back.
    render(SceneManager::sharedManager()->getMainScene());
    cc::CCMenuItemImage* back = card(cell(page, 2), 1);
    ASSERT_EQ(dynamic_cast<CardSmallControl*>(back->getNormalImage()), nullptr);
    const cc::CCPoint at = back->convertToWorldSpace(cc::CCPoint(back->getContentSize().width / 2, 50));
    EXPECT_TRUE(testsupport::nearPixel(readPixel(int(at.x), int(at.y)), kCardBack, 8));

    // A never-held member's card says so; a member held before opens its description.
    page->onJXLGroupCellClickCard(cell(page, 2), kNever);
    EXPECT_EQ(hint(), "武将" + resources->getNPCName(kNever) + "尚未解锁");
    HintControl::hideHint();
    write("QUV_UIControl_HeroDescription.ccbi",
          layout(lw::Node("HeroDescriptionControl")
                     .withChild(label("m_HeroDescriptionLabel", 320, 380))
                     .withChild(menu().member(lw::kDocumentRoot, "m_XiejiaMenu").withChild(
                         menuItem("CCMenuItemImage", "m_XiejiaMenuItem", "onXiejia:", 200, 100)))));
    page->onJXLGroupCellClickCard(cell(page, 1), kHeldBefore);
    EXPECT_EQ(hint(), "");
    HeroDescriptionControl* description = shown<HeroDescriptionControl>();
    ASSERT_NE(description, nullptr);
    EXPECT_FALSE(description->getXiejiaMenu()->isVisible() && description->getXiejiaMenuItem()->isVisible())
        << "no dismantle button";
}

// The ready group is activated: the server asks first (a grown member), the confirmation
// forces it; the count rises at once, the stamp shows, the volume's counter drops, and
// the refresh that follows rebuilds the rows although the number of groups is the same:
// the group that lost its spent member sinks, and the activated group goes last.
TEST_F(CollectionBookTest, ActivationAsksThenForcesAndTheRowsFollowTheStates)
{
    // The home menu counts two groups of the first volume.
    freshServer();
    reply("GET", "groups/count", HttpReply::json(200, R"({"count": 2, "han": 2, "warlord": 0, "new": false})"));
    answerHomeRequests();
    reply("GET", "groups/character_model_ids", HttpReply::json(200, owned({kHeld, kOther}, {kHeld, kOther, kHeldBefore})));
    reply("GET", "groups/character_model_ids", HttpReply::json(200, owned({kHeld, kHeldBefore}, {kHeld, kOther, kHeldBefore})));
    reply("GET", "groups/han", HttpReply::json(200, table()));
    reply("GET", "groups/han", HttpReply::json(200, table(false, true)));
    reply("PUT", "groups/4", HttpReply::json(409, error(409, 4105, "grown")));
    reply("PUT", "groups/4", HttpReply::json(204, ""));
    JXLMainControl* page = openVolume();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(rowNames(page).front(), "Ready");

    page->onJXLGroupCellClickActivate(cell(page, 0));
    deliverAll();
    ASSERT_EQ(alerts(), (std::vector<std::string>{"你的武将等级超过1级，要用来激活吗？"}));
    EXPECT_EQ(page->getRows()[0]->m_State, JXLGroup::kReady) << "nothing changed yet";
    confirmAlerts();

    std::vector<std::string> puts;
    for (const testsupport::RecordedRequest& request : server->requests())
        if (request.method == "PUT")
            puts.push_back(request.target.substr(request.target.find("groups")));
    EXPECT_EQ(puts, (std::vector<std::string>{"groups/4?force=false", "groups/4?force=true"}));
    EXPECT_EQ(GameMessageManager::sharedManager()->getJXLHMZLMessageCount(), 1);
    EXPECT_TRUE(page->hasActivated());
    EXPECT_EQ(text(page->getActivatedNumLabel()), "2/4");
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    // The refresh: the spent member of "Ready" is gone, "Before"'s member is held again.
    EXPECT_EQ(rowNames(page), (std::vector<std::string>{"Before", "Never", "Active", "Ready"}));
    EXPECT_EQ(page->getRows()[0]->m_State, JXLGroup::kReady) << "raised once its member came back";
    JXLGroupCell* activated = cell(page, 3);
    ASSERT_NE(activated, nullptr);
    EXPECT_TRUE(activated->getActivatedSprite()->isVisible());
    EXPECT_FALSE(activated->getActivateMenuItem()->isVisible());
    EXPECT_TRUE(cell(page, 0)->getActivateMenuItem()->isEnabled());

    // Leaving the page after an activation fetches the player's data again.
    restartServer();
    reply("GET", "players", HttpReply::json(200, "{}"));
    MainMenu* home = SceneManager::sharedManager()->getHomeMenu();
    home->popTransitionView();
    settle();
    cc::CCPoolManager::sharedPoolManager()->pop();
    deliverAll();
    EXPECT_EQ(panelOnHome<JXLMainControl>(), nullptr);
    EXPECT_FALSE(lastRequest("GET", "players").path.empty());
}

// The record fetched as the page goes after an activation meets no server (no answer, a
// gateway's 503, or a 200 that cannot be read): it stays stale, and once the server answers
// any request it is read, so the top bar shows the copper and ingots the server holds.
TEST_F(CollectionBookTest, AnActivationsRecordNotReadIsReadWhenTheServerNextAnswers)
{
    for (const Failure& failure : fetchFailures()) {
        SCOPED_TRACE(failure.what);
        restartServer();
        reply("GET", "groups/character_model_ids", HttpReply::json(200, owned({kHeld, kOther}, {kHeld, kOther})));
        reply("GET", "groups/han", HttpReply::json(200, table()));
        reply("PUT", "groups/4", HttpReply::json(204, ""));
        JXLMainControl* page = openVolume();
        ASSERT_NE(page, nullptr);
        page->onJXLGroupCellClickActivate(cell(page, 0));
        deliverAll();
        ASSERT_TRUE(page->hasActivated());

        answerRecordFetches(failure);
        MainMenu* home = SceneManager::sharedManager()->getHomeMenu();
        home->popTransitionView();
        settle();
        cc::CCPoolManager::sharedPoolManager()->pop();
        deliverAll();
        expectTheRecordReadOnTheNextAnswer(home);
    }
}

// The confirmation after a refusal activates the refused group, wherever the rows have
// moved it before the answer, and nothing once that group is no longer listed: the row
// now where it was is another group, whose heroes the player never chose to spend.
TEST_F(CollectionBookTest, ConfirmingActivatesTheRefusedGroupNotTheRowInItsPlace)
{
    const std::string allHeld = owned({kHeld, kOther, kHeldBefore}, {kHeld, kOther, kHeldBefore});
    const std::string withoutReady = "{\"groups_count\": 3, \"active_groups_count\": 1, \"groups\": [" +
                                     group(1, "Before", ids({kHeld, kHeldBefore}), false) + ", " +
                                     group(2, "Active", ids({kHeld, kNever}), true) + ", " +
                                     group(3, "Never", ids({kHeld, kNever, kOther}), false) + "]}";
    reply("GET", "groups/character_model_ids", HttpReply::json(200, owned({kHeld, kOther}, {kHeld, kOther})));
    reply("GET", "groups/han", HttpReply::json(200, table()));
    JXLMainControl* page = openVolume();
    ASSERT_NE(page, nullptr);
    const struct {
        const char* what;
        std::string tableAfter;            // the book as shown again before the answer
        std::vector<std::string> rowsAfter;
        const char* forced;                // the activation the confirmation sends, if any
    } cases[] = {{"moved", table(), {"Before", "Ready", "Never", "Active"}, "groups/4?force=true"},
                 {"gone", withoutReady, {"Before", "Never", "Active"}, nullptr}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // The server's answers in the order they are asked for (the last one stays).
        restartServer();
        reply("GET", "groups/character_model_ids", HttpReply::json(200, owned({kHeld, kOther}, {kHeld, kOther})));
        reply("GET", "groups/character_model_ids", HttpReply::json(200, allHeld));
        reply("GET", "groups/han", HttpReply::json(200, table()));
        reply("GET", "groups/han", HttpReply::json(200, each.tableAfter));
        reply("PUT", "groups/4", HttpReply::json(409, error(409, 4105, "grown")));
        reply("PUT", "groups/4", HttpReply::json(204, ""));
        reply("PUT", "groups/1", HttpReply::json(204, ""));
        page->updateJXL(kJXLEntranceHMZL);
        deliverAll();
        ASSERT_EQ(rowNames(page).front(), "Ready");
        page->onJXLGroupCellClickActivate(cell(page, 0));
        deliverAll();
        ASSERT_EQ(alerts(), (std::vector<std::string>{"你的武将等级超过1级，要用来激活吗？"}));

        // "Before"'s member is held again: it is ready and takes the first row.
        page->updateJXL(kJXLEntranceHMZL);
        deliverAll();
        ASSERT_EQ(rowNames(page), each.rowsAfter);

        confirmAlerts();
        deliverAll();
        std::vector<std::string> forced;
        for (const testsupport::RecordedRequest& request : server->requests())
            if (request.method == "PUT" && request.target.find("force=true") != std::string::npos)
                forced.push_back(request.target.substr(request.target.find("groups")));
        EXPECT_EQ(forced, each.forced ? std::vector<std::string>{each.forced} : std::vector<std::string>{});
        EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    }
    // The page leaves while the flow runs: after its activation it asks for the player data.
    restartServer();
    reply("GET", "players", HttpReply::json(200, "{}"));
    SceneManager::sharedManager()->getHomeMenu()->popTransitionView();
    settle();
    cc::CCPoolManager::sharedPoolManager()->pop();
    deliverAll();
}

// A refused activation tells the reason the server gives, and changes nothing.
TEST_F(CollectionBookTest, ARefusedActivationTellsTheServersReason)
{
    reply("GET", "groups/character_model_ids", HttpReply::json(200, owned({kHeld, kOther}, {kHeld, kOther})));
    reply("GET", "groups/han", HttpReply::json(200, table()));
    reply("PUT", "groups/4", HttpReply::json(403, error(403, 4104, "上阵武将不能用来激活")));
    JXLMainControl* page = openVolume();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(rowNames(page).front(), "Ready");
    page->onJXLGroupCellClickActivate(cell(page, 0));
    deliverAll();
    EXPECT_EQ(alerts(), (std::vector<std::string>{"激活武将组合失败\n上阵武将不能用来激活\nNetworkError(403)"}));
    EXPECT_EQ(page->getRows()[0]->m_State, JXLGroup::kReady);
    EXPECT_FALSE(page->hasActivated());
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

// Failures are alerts naming the request, and leave the page as it was.
TEST_F(CollectionBookTest, FailuresAreAlertsNamingTheRequest)
{
    reply("GET", "groups/character_model_ids", HttpReply::json(200, owned({kHeld, kOther}, {kHeld, kOther})));
    reply("GET", "groups/han", HttpReply::json(500, error(500, 1, "down")));
    JXLMainControl* page = openVolume();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(alerts(), (std::vector<std::string>{"获取将星录列表失败\ndown\nNetworkError(500)"}));
    confirmAlerts();
    EXPECT_TRUE(page->getRows().empty());
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);

    restartServer();
    reply("GET", "groups/character_model_ids", HttpReply::json(500, error(500, 1, "down")));
    page->updateJXL(kJXLEntranceQXGJ);
    deliverAll();
    EXPECT_EQ(alerts(), (std::vector<std::string>{"获取武将模型历史数据失败\ndown\nNetworkError(500)"}));
    confirmAlerts();
    EXPECT_EQ(page->getVolume(), kJXLEntranceQXGJ);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);

    // An answer that cannot be read says so.
    restartServer();
    reply("GET", "groups/character_model_ids", HttpReply::json(200, R"({"holding": [1, )"));
    page->updateJXL(kJXLEntranceQXGJ);
    deliverAll();
    EXPECT_EQ(alerts(), (std::vector<std::string>{std::string("获取武将模型历史数据失败\n") + ReplyReading::kUnreadableWords +
                                                  "\nNetworkError(200)"}));
    confirmAlerts();
}

} // namespace

namespace {

// Groups that got no answer say so where they stand, and a tap on the words asks again.
// An activation whose answer was lost may have gone through: once the record is fetched
// again, the page reads the groups again, the newest read alone filling it.
TEST_F(CollectionBookTest, FailedGroupsSaySoAndAreReadAgainAfterTheRecord)
{
    // Each reply is taken once but the last, which stays.
    reply("GET", "groups/character_model_ids", HttpReply::json(200, owned({kHeld, kOther}, {kHeld, kOther})));
    reply("GET", "groups/han", HttpReply::closeWithoutAnswer());
    reply("GET", "groups/han", HttpReply::json(200, table()));
    reply("GET", "groups/han", HttpReply::json(200, table(false, true)));
    JXLMainControl* page = openVolume();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->getRows().empty());
    EXPECT_TRUE(page->getList().showsFailedWords()) << "not a volume without groups";
    dismissAlerts();

    page->getList().getFailedWords()->activate();
    deliverAll();
    EXPECT_FALSE(page->getList().showsFailedWords());
    EXPECT_EQ(page->getRows().size(), 4u);
    EXPECT_EQ(text(page->getActivatedNumLabel()), "1/4");

    flow()->fetchServerStateAgain(ReplyReading::kPlayerRecord, true);
    deliverAll();
    EXPECT_EQ(text(page->getActivatedNumLabel()), "2/4");
    EXPECT_EQ(rowNames(page).back(), "Ready");
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);

    // Asked twice before either answer: the first read's refusal is not told, and the
    // newest alone fills the page.
    dismissAlerts();
    freshServer();
    reply("GET", "groups/character_model_ids", HttpReply::json(500, error(500, 1, "busy")));
    reply("GET", "groups/character_model_ids", HttpReply::json(200, owned({kHeld, kOther}, {kHeld, kOther})));
    reply("GET", "groups/han", HttpReply::json(200, table()));
    askShownListsAgain(2);
    deliverAll();
    EXPECT_EQ(text(page->getActivatedNumLabel()), "1/4");
    EXPECT_EQ(page->getList().state(), ServerList::kLoaded);
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

} // namespace
