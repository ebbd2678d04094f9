#include <algorithm>
#include <functional>

#include "HeroGrowthTestSupport.h"
#include "HostileReplies.h"
#include "Flow/ReplyReading.h"
#include "Screens/Hero/HeroBasicInfoPanel.h"
#include "Screens/Hero/HeroConsumeTableControl.h"
#include "Screens/Hero/HeroDescriptionControl.h"
#include "Screens/Hero/HeroEvolveControl.h"
#include "Screens/Hero/HeroUpgradeControl.h"
#include "Screens/Hero/HeroXiejiaControl.h"

// The growth screens across a reload of the player's data, which replaces every hero of
// the account: each finds its hero and materials again by uid and shows them as the new
// record has them; a growth request the server answered 200 in words the client cannot
// read fetches the account again.

namespace growthtest {
namespace {

// One hero of a player record, at its model's own quality.
std::string heroEntry(uint64_t uid, unsigned int model, int level, int exp, int qualityLevel)
{
    return QuvUtils::format(
        R"({"uid": %llu, "model_id": %u, "level": %d, "experience": %d, "quality": %d, "quality_level": %d})",
        static_cast<unsigned long long>(uid), model, level, exp,
        int(ResourceManage::sharedResourceMange()->getDefaultNPCQuality(model)), qualityLevel);
}

// The player record the server holds after the reload: hero 1 at level 4 (30 of 400) and
// step 2, material 10 kept and 11 gone, 640 copper, 50 ingots, 3 pills. Hero 1 comes
// last, so the account is told of heroes added while it does not hold it yet.
std::string reloadedRecord(bool withHero = true)
{
    std::string heroes = heroEntry(10, kPlain, 1, 0, 0) + ", " + heroEntry(16, kPlain, 1, 0, 0);
    if (withHero)
        heroes += ", " + heroEntry(1, kWarrior, 4, 30, 2);
    return R"({"level": 30, "golds": 640, "silvers": 50, "pills": 3, "characters": [)" + heroes + "]}";
}

class AccountReloadTest : public HeroGrowthTest {
protected:
    void SetUp() override
    {
        HeroGrowthTest::SetUp();
        freshAccount();
        script();
    }

    // The account before the reload: hero 1 at level 3 (100 of 300) and step 1, two plain
    // materials and a card of its model; 1000 copper, 100 ingots, 6 pills.
    void freshAccount()
    {
        std::vector<unsigned long long> held;
        for (CharacterAttribute* owned : account()->m_Heroes)
            held.push_back(owned->m_UID);
        data()->deleteHeroes(held);
        account()->m_TongqianAmount = 1000;
        account()->m_YuanbaoAmount = 100;
        account()->m_JJDAmount = 6;
        account()->m_PlayerLevel = 30;
        hero = addHero(1, kWarrior, 3, 1, 100);
        addHero(10, kPlain);
        addHero(11, kPlain);
        addHero(12, kWarrior);
    }

    // The screens' own requests, answered.
    void script()
    {
        for (const CannedReply& preview : growthPreviews(1, kWarrior, 3))
            reply("GET", preview.path, HttpReply::json(200, preview.body));
        reply("GET", "characters/1/level/full/stuffs", HttpReply::json(200, R"({"stuffs": {"characters": [10, 11]}})"));
        reply("PUT", "characters/1/level/preview",
              HttpReply::json(200, R"({"price": {"amount": 200}, "exp": {"count": 150}, "character": {"life": 150,
                                       "attack": 35, "defense": 16, "exp": 30, "level": 4}})"));
    }

    // A growth screen over hero 1: how it opens, its numbers panel, a tap on its action
    // button and the request that tap sends.
    struct Screen {
        const char* name;
        std::function<cc::CCNode*()> open;
        std::function<HeroBasicInfoPanel*(cc::CCNode*)> panel;
        std::function<void(cc::CCNode*)> act;
        const char* acted;
    };

    std::vector<Screen> screens()
    {
        return {{"upgrade",
                 [this]() -> cc::CCNode* {
                     HeroUpgradeControl* screen = HeroUpgradeControl::control();
                     screen->presentHero(hero);
                     deliverAll();
                     press(screen->getFilterCardMenuItem());
                     return screen;
                 },
                 [](cc::CCNode* screen) { return static_cast<HeroUpgradeControl*>(screen)->getBasicInfoPanel(); },
                 [](cc::CCNode* screen) { press(static_cast<HeroUpgradeControl*>(screen)->getUpgradeMenuItem()); },
                 "PUT characters/1/level"},
                {"evolve",
                 [this]() -> cc::CCNode* {
                     HeroEvolveControl* screen = HeroEvolveControl::control();
                     screen->presentHero(hero);
                     return screen;
                 },
                 [](cc::CCNode* screen) {
                     return static_cast<HeroEvolveControl*>(screen)->getBasicInfoPanelBeforeEvolve();
                 },
                 [](cc::CCNode* screen) { press(static_cast<HeroEvolveControl*>(screen)->getEvolveMenuItem()); },
                 "PUT characters/1/rating"},
                {"description",
                 [this]() -> cc::CCNode* {
                     HeroDescriptionControl* popup = HeroDescriptionControl::control();
                     popup->presentHero(hero);
                     return popup;
                 },
                 [](cc::CCNode* popup) { return static_cast<HeroDescriptionControl*>(popup)->getBasicInfoPanel(); },
                 [](cc::CCNode* popup) { press(static_cast<HeroDescriptionControl*>(popup)->getXiejiaMenuItem()); },
                 "GET characters/1/recover/preview"}};
    }

    // The player record fetched again through the flow, as after an unreadable answer.
    void reload(const std::string& record)
    {
        reply("GET", "players", HttpReply::json(200, record));
        flow()->downloadGameAchievement();
        deliverAll();
    }

    static std::vector<uint64_t> sentUids(const testsupport::RecordedRequest& request)
    {
        Json::Value body;
        QuvJson::parse(request.body, body);
        std::vector<uint64_t> uids;
        for (const Json::Value& uid : QuvJson::member(body, "characters"))
            uids.push_back(uid.asUInt64());
        return uids;
    }

    int count(const std::string& request) const
    {
        const std::vector<std::string> all = sent();
        return int(std::count(all.begin(), all.end(), request));
    }

    static void showsReloadedHero(HeroBasicInfoPanel* panel)
    {
        EXPECT_EQ(textOf(panel->getLevelLabel()), "4");
        EXPECT_EQ(textOf(panel->getEXPLabel()), "30/400");
        EXPECT_EQ(textOf(panel->getQualityLevel()->getChildByTag(1)), "2");
    }

    CharacterAttribute* hero = nullptr;
};

// Each screen shows its hero as the new record has it, and its button acts on it.
TEST_F(AccountReloadTest, EachScreenShowsItsHeroAsTheReloadedRecordHasIt)
{
    for (const Screen& screen : screens()) {
        SCOPED_TRACE(screen.name);
        cc::CCNode* shown = screen.open();
        ASSERT_NE(shown, nullptr);
        deliverAll();
        EXPECT_EQ(textOf(screen.panel(shown)->getLevelLabel()), "3");
        reload(reloadedRecord());
        ASSERT_EQ(shown->getParent(), SceneManager::sharedManager()->getMainScene());
        showsReloadedHero(screen.panel(shown));
        const int before = count(screen.acted);
        screen.act(shown);
        deliverAll();
        EXPECT_EQ(count(screen.acted), before + 1);
        render(SceneManager::sharedManager()->getMainScene());
        shown->removeFromParentAndCleanup(true);
        dismissAlerts();
        freshAccount();
    }
}

// A screen that acts on its hero closes when the reload no longer holds it; the
// description, which only shows, stays as it was.
TEST_F(AccountReloadTest, AScreenWhoseHeroIsGoneClosesOrKeepsWhatItShowed)
{
    for (const Screen& screen : screens()) {
        SCOPED_TRACE(screen.name);
        cc::CCNode* shown = screen.open();
        ASSERT_NE(shown, nullptr);
        deliverAll();
        {
            cc::CCRefPtr<cc::CCNode> hold(shown);
            reload(reloadedRecord(false));
            const bool description = std::string(screen.name) == "description";
            EXPECT_EQ(shown->getParent() != nullptr, description);
            if (description) {
                EXPECT_EQ(textOf(screen.panel(shown)->getLevelLabel()), "3");
            }
            shown->removeFromParentAndCleanup(true);
        }
        dismissAlerts();
        freshAccount();
    }
}

// The slots keep the materials the new record still holds, drawn and previewed again,
// and the upgrade consumes only those.
TEST_F(AccountReloadTest, UpgradeSlotsKeepOnlyTheMaterialsStillHeld)
{
    HeroUpgradeControl* screen = HeroUpgradeControl::control();
    ASSERT_NE(screen, nullptr);
    screen->presentHero(hero);
    press(screen->getFilterCardMenuItem());
    deliverAll();
    ASSERT_EQ(screen->getMaterialUids(), (std::vector<uint64_t>{10, 11}));
    reload(reloadedRecord());
    EXPECT_EQ(screen->getMaterialUids(), std::vector<uint64_t>{10});
    EXPECT_EQ(screen->getSlots().at(0), account()->getHero(10));
    EXPECT_EQ(sentUids(lastRequest("PUT", "characters/1/level/preview")), std::vector<uint64_t>{10});
    EXPECT_EQ(textOf(screen->getTongqianOwnedLabel()), "640");
    EXPECT_EQ(textOf(screen->getEXPFullNeedLabel()), "970");
    // The kept material's white card in slot 0, the placeholder where 11 was.
    EXPECT_TRUE(nearPixel(drawnAt(100, 262), kWhite));
    EXPECT_TRUE(nearPixel(drawnAt(230, 300), kPlaceholder));

    reply("PUT", "characters/1/level",
          HttpReply::json(200, R"({"coppers": 440, "force": 10, "character": {"level": 4, "exp": 180}})"));
    press(screen->getUpgradeMenuItem());
    deliverAll();
    EXPECT_EQ(sentUids(lastRequest("PUT", "characters/1/level")), std::vector<uint64_t>{10});
    EXPECT_EQ(account()->getHero(10), nullptr);
    EXPECT_EQ(account()->getHero(1)->m_Exp, 180u);
}

// The material table, drawn from the heroes before the reload, closes with it; the next
// slot tap lists the heroes of the new record.
TEST_F(AccountReloadTest, TheMaterialTableClosesAndTheNextTapListsTheNewHeroes)
{
    HeroUpgradeControl* screen = HeroUpgradeControl::control();
    ASSERT_NE(screen, nullptr);
    screen->presentHero(hero);
    deliverAll();
    press(static_cast<cc::CCMenuItem*>(screen->getMenu()->getChildByTag(0)));
    ASSERT_NE(onScreen<HeroConsumeTableControl>(), nullptr);
    reload(reloadedRecord());
    EXPECT_EQ(onScreen<HeroConsumeTableControl>(), nullptr);
    render(SceneManager::sharedManager()->getMainScene());

    press(static_cast<cc::CCMenuItem*>(screen->getMenu()->getChildByTag(0)));
    HeroConsumeTableControl* table = onScreen<HeroConsumeTableControl>();
    ASSERT_NE(table, nullptr);
    std::vector<uint64_t> listed;
    for (CharacterAttribute* candidate : table->getHeroes())
        listed.push_back(candidate->m_UID);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<uint64_t>{10, 16}));
    static_cast<HeroConsumeCell*>(table->getTableView()->cellAtIndex(0))->onConsume(nullptr);
    deliverAll();
    EXPECT_EQ(screen->getMaterialUids().size(), 1u);
}

// A growth request the server answered 200 in words the client cannot read: the words
// are shown, nothing of the answer is applied, the account is fetched again, and once it
// comes the screen shows the hero as the server holds it.
TEST_F(AccountReloadTest, AnUnreadableAnswerFetchesTheAccountAgain)
{
    const std::vector<Screen> all = screens();
    // The dismantling is confirmed on the popup its preview opens over the description.
    Screen dismantle = all[2];
    dismantle.name = "dismantle";
    dismantle.open = [this]() -> cc::CCNode* {
        HeroDescriptionControl* popup = HeroDescriptionControl::control();
        popup->presentHero(hero);
        popup->onXiejia(nullptr);
        return popup;
    };
    dismantle.act = [](cc::CCNode* popup) { press(findUnder<HeroXiejiaControl>(popup)->getConfirmMenuItem()); };
    dismantle.acted = "PUT characters/1/recover";
    const struct {
        Screen screen;
        std::string body;
    } requests[] = {
        {all[0], hostile::truncated(R"({"coppers": 800, "force": 4321, "character": {"level": 4, "exp": 30}})")},
        {all[0], R"({"coppers": "800", "force": 4321, "character": {"level": 4, "exp": 30}})"},
        {all[1], R"({"coppers": 400, "force": 1, "pills": [1], "souls": 0, "characters": {"deleted": [12]},
                    "character": {"uid": 1, "rating": 2}})"},
        {dismantle,
         hostile::truncated(R"({"golds": 70, "pills": 9, "character": {"uid": 1, "exp": 0, "level": 1, "rating": 0},
                                "stuffs": {"characters": [{"uid": 80, "model": 100, "exp": 5, "level": 1}]}})")},
    };
    for (const auto& request : requests) {
        const Screen& screen = request.screen;
        SCOPED_TRACE(screen.name + (": " + request.body));
        cc::CCNode* shown = screen.open();
        ASSERT_NE(shown, nullptr);
        deliverAll();
        HeroBasicInfoPanel* panel = screen.panel(shown);
        const std::string acted = screen.acted;
        reply("PUT", acted.substr(acted.find(' ') + 1), HttpReply::json(200, request.body));
        reply("GET", "players", HttpReply::held(200, reloadedRecord()));
        const size_t before = server->requestCount();
        screen.act(shown);
        // The answer is read; the player record asked for is held at the server.
        QuvHttpClient* client = QuvHttpClient::getInstance();
        client->waitForFinishedResponses(1);
        tick(1.0f / 60);
        tick(1.0f / 60);
        EXPECT_EQ(hint(), ReplyReading::kUnreadableWords);
        ASSERT_EQ(client->getPendingCount(), 1) << "the player record was not asked for";
        server->waitForRequests(before + 2);
        const std::vector<std::string> made = sent();
        ASSERT_GE(made.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(made.end() - 2, made.end()),
                  (std::vector<std::string>{acted, "GET players"}));
        EXPECT_EQ(account()->m_TongqianAmount, 1000u);
        EXPECT_EQ(account()->m_YuanbaoAmount, 100u);
        EXPECT_EQ(account()->m_JJDAmount, 6u);
        EXPECT_EQ(account()->m_Heroes.size(), 4u);
        EXPECT_EQ(hero->m_Level, 3u);
        EXPECT_EQ(hero->getCurrentQualityLevel(), 1u);
        EXPECT_EQ(textOf(panel->getLevelLabel()), "3");

        server->releaseHeld();
        deliverAll();
        EXPECT_EQ(account()->m_TongqianAmount, 640u);
        EXPECT_EQ(account()->m_YuanbaoAmount, 50u);
        showsReloadedHero(panel);
        render(SceneManager::sharedManager()->getMainScene());
        EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);

        shown->removeFromParentAndCleanup(true);
        dismissAlerts();
        HintControl::hideHint();
        freshServer();
        freshAccount();
        script();
    }
}

} // namespace
} // namespace growthtest
