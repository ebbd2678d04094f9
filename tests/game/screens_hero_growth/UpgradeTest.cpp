#include "HeroGrowthTestSupport.h"
#include "ReplyParts.h"
#include "Flow/ReplyReading.h"
#include "Screens/Hero/HeroConsumeTableControl.h"
#include "Screens/Hero/HeroDescriptionControl.h"
#include "Screens/Hero/HeroUpgradeControl.h"
#include "UI/SliderControl.h"

namespace growthtest {
namespace {

const uint64_t kHigh = 1ull << 32;

class UpgradeTest : public HeroGrowthTest {
protected:
    void SetUp() override
    {
        HeroGrowthTest::SetUp();
        account()->m_TongqianAmount = 1000;
        // The hero upgraded (level 3, 100 of 300) and its possible materials: two plain
        // heroes, a green one and an experience hero; a level-2 hero and a fighter are not.
        hero = addHero(1, kWarrior, 3, 0, 100);
        addHero(10, kPlain);
        addHero(11, kPlain);
        addHero(12, kTriple);
        addHero(13, kExpHero);
        addHero(14, kPlain, 2);
        data()->appendHeroToFightTeam(addHero(15, kPlain));
        reply("GET", "characters/1/level/full/preview", HttpReply::json(200, R"({"exp": {"full": 1000}})"));
    }

    // The screen ready again, and the copper (1000), the combat power (77), the hero and the
    // material as they were.
    void expectNothingUpgraded(HeroUpgradeControl* screen, uint64_t material)
    {
        EXPECT_FALSE(screen->isBusy());
        EXPECT_EQ(account()->m_TongqianAmount, 1000u);
        EXPECT_EQ(data()->getCurrentPlayerZhandouli(), 77u);
        EXPECT_EQ(hero->m_Level, 3u);
        EXPECT_EQ(hero->m_Exp, 100u);
        EXPECT_NE(account()->getHero(material), nullptr);
    }

    // The screen open with the first two candidates in slots 0 and 2.
    HeroUpgradeControl* openWithTwoMaterials()
    {
        answerPreview(200);
        HeroUpgradeControl* screen = open();
        fillByHand(screen, 0, 0);
        fillByHand(screen, 2, 1);
        return screen;
    }

    HeroUpgradeControl* open()
    {
        HeroUpgradeControl* screen = HeroUpgradeControl::control();
        if (screen)
            screen->presentHero(hero);
        deliverAll();
        return screen;
    }

    cc::CCMenuItem* slot(HeroUpgradeControl* screen, int tag)
    {
        return static_cast<cc::CCMenuItem*>(screen->getMenu()->getChildByTag(tag));
    }

    // A preview of the selection: the cost, 150 experience, level 4 with 30 of 400.
    void answerPreview(int cost, bool waste = false, bool purple = false)
    {
        reply("PUT", "characters/1/level/preview",
              HttpReply::json(200, "{\"price\": {\"amount\": " + std::to_string(cost) +
                                       "}, \"exp\": {\"count\": 150, \"waste\": " + (waste ? "true" : "false") +
                                       "}, \"purple\": {\"contain\": " + (purple ? "true" : "false") +
                                       "}, \"character\": {\"life\": 150, \"attack\": 35, \"defense\": 16, "
                                       "\"exp\": 30, \"level\": 4}}"));
    }

    // Picks the candidate at the row for the slot.
    void fillByHand(HeroUpgradeControl* screen, int tag, unsigned int row)
    {
        press(slot(screen, tag));
        HeroConsumeTableControl* table = onScreen<HeroConsumeTableControl>();
        ASSERT_NE(table, nullptr);
        static_cast<HeroConsumeCell*>(table->getTableView()->cellAtIndex(row))->onConsume(nullptr);
        deliverAll();
    }

    std::string sentMaterials(const std::string& path) const
    {
        Json::Value body;
        QuvJson::parse(lastRequest("PUT", path).body, body);
        return QuvJson::styled(QuvJson::member(body, "characters"));
    }

    CharacterAttribute* hero = nullptr;
};

TEST_F(UpgradeTest, MaterialsChosenByHandArePreviewed)
{
    answerPreview(200);
    HeroUpgradeControl* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(textOf(screen->getTongqianOwnedLabel()), "1000");
    EXPECT_EQ(textOf(screen->getEXPFullNeedLabel()), "900");
    // An empty slot shows the placeholder.
    EXPECT_TRUE(nearPixel(drawnAt(100, 300), kPlaceholder));

    press(slot(screen, 1));
    HeroConsumeTableControl* table = onScreen<HeroConsumeTableControl>();
    ASSERT_NE(table, nullptr);
    std::vector<uint64_t> listed;
    for (CharacterAttribute* candidate : table->getHeroes())
        listed.push_back(candidate->m_UID);
    // The weakest first: the white heroes, the green one, the purple experience hero.
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(listed[2], 12u);
    EXPECT_EQ(listed[3], 13u);
    const uint64_t picked = listed[0];
    static_cast<HeroConsumeCell*>(table->getTableView()->cellAtIndex(0))->onConsume(nullptr);
    deliverAll();
    EXPECT_EQ(onScreen<HeroConsumeTableControl>(), nullptr);
    EXPECT_EQ(screen->getMaterialUids(), std::vector<uint64_t>{picked});
    EXPECT_EQ(sentMaterials("characters/1/level/preview"), "[ " + std::to_string(picked) + " ]\n");
    EXPECT_EQ(textOf(screen->getTongqianWillCostLabel()), "200");
    EXPECT_EQ(textOf(screen->getEXPWillGetLabel()), "150");
    EXPECT_TRUE(screen->getBasicInfoPanel()->getPreviewExpSlider()->isVisible());
    EXPECT_EQ(textOf(screen->getBasicInfoPanel()->getAttackPreviewLabel()), "+5");
    // The slot shows the material's white card frame instead of the placeholder.
    EXPECT_TRUE(nearPixel(drawnAt(200, 262), kWhite));

    // Emptying the last slot stops the preview and sends nothing; the labels stay.
    const size_t before = requestsSoFar();
    press(slot(screen, 1));
    deliverAll();
    EXPECT_TRUE(screen->getMaterialUids().empty());
    EXPECT_EQ(sentSince(before), std::vector<std::string>());
    EXPECT_FALSE(screen->getBasicInfoPanel()->getPreviewExpSlider()->isVisible());
    EXPECT_EQ(textOf(screen->getTongqianWillCostLabel()), "200");
    EXPECT_TRUE(nearPixel(drawnAt(230, 300), kPlaceholder));
}

TEST_F(UpgradeTest, WithoutMaterialsASlotTapOnlyHints)
{
    data()->deleteHeroes({10, 11, 12, 13});
    HeroUpgradeControl* screen = open();
    press(slot(screen, 0));
    EXPECT_EQ(hint(), "没有可吞噬的武将");
    EXPECT_EQ(onScreen<HeroConsumeTableControl>(), nullptr);
}

// Upgrading by hand: the account takes the reply, the materials go, the animation and the
// panel's refresh run to the end, and the screen is ready again.
TEST_F(UpgradeTest, UpgradeByHandChangesTheAccountAsTheReplySays)
{
    HeroUpgradeControl* screen = openWithTwoMaterials();
    const std::vector<uint64_t> materials = screen->getMaterialUids();
    ASSERT_EQ(materials.size(), 2u);
    reply("PUT", "characters/1/level",
          HttpReply::json(200, R"({"coppers": 800, "force": 4321, "character": {"level": 4, "exp": 30}})"));
    press(screen->getUpgradeMenuItem());
    EXPECT_TRUE(screen->isBusy());
    EXPECT_EQ(screen->getUpgradeMenuItem()->getColor().r, 166);
    deliverAll();
    Json::Value sentUids(Json::arrayValue);
    for (uint64_t uid : materials)
        sentUids.append(Json::UInt64(uid));
    EXPECT_EQ(sentMaterials("characters/1/level"), QuvJson::styled(sentUids));
    EXPECT_EQ(account()->m_TongqianAmount, 800u);
    EXPECT_EQ(data()->getCurrentPlayerZhandouli(), 4321u);
    EXPECT_EQ(hero->m_Level, 4u);
    EXPECT_EQ(hero->m_Exp, 30u);
    for (uint64_t uid : materials)
        EXPECT_EQ(account()->getHero(uid), nullptr);
    EXPECT_TRUE(screen->getMaterialUids().empty());
    // While the animation and the refresh run, the buttons stay grey and slots ignore taps.
    tick(0.2f);
    EXPECT_TRUE(screen->isBusy());
    press(slot(screen, 0));
    EXPECT_EQ(onScreen<HeroConsumeTableControl>(), nullptr);
    for (int frame = 0; frame < 600 && screen->isBusy(); ++frame)
        tick(1.0f / 60);
    deliverAll();
    EXPECT_FALSE(screen->isBusy());
    EXPECT_EQ(screen->getUpgradeMenuItem()->getColor().r, 255);
    EXPECT_EQ(textOf(screen->getBasicInfoPanel()->getLevelLabel()), "4");
    EXPECT_EQ(textOf(screen->getBasicInfoPanel()->getEXPLabel()), "30/400");
    EXPECT_EQ(textOf(screen->getEXPFullNeedLabel()), "970");
    EXPECT_EQ(textOf(screen->getTongqianOwnedLabel()), "800");
    EXPECT_TRUE(nearPixel(drawnAt(100, 300), kPlaceholder));
}

TEST_F(UpgradeTest, TooLittleCopperShowsTheCostInRedAndSendsNothing)
{
    answerPreview(5000);
    HeroUpgradeControl* screen = open();
    fillByHand(screen, 0, 0);
    EXPECT_EQ(hint(), "铜钱不足");
    EXPECT_EQ(screen->getTongqianWillCostLabel()->getColor().g, 0);
    HintControl::hideHint();
    press(screen->getUpgradeMenuItem());
    deliverAll();
    EXPECT_EQ(hint(), "铜钱不足");
    EXPECT_EQ(lastRequest("PUT", "characters/1/level").method, "");
    EXPECT_FALSE(screen->isBusy());
}

// The one-key choice is matched on whole 64-bit uids: a hero sharing only the low 32 bits
// of a named uid is never slotted, so the upgrade consumes only heroes the server named.
TEST_F(UpgradeTest, OneKeyMatchesWholeUidsAndFillsSlotsInHeroOrder)
{
    addHero(kHigh + 10, kPlain);
    addHero(kHigh + 12, kPlain);
    const struct {
        const char* named;
        std::vector<uint64_t> slotted;
    } cases[] = {{"[10]", {10}},
                 {"[4294967306]", {kHigh + 10}},
                 {"[4294967306, 13, 12, 11, 10, 4294967308]", {10, 11, 12, 13}},
                 {"[14, 15, 1]", {}}};
    answerPreview(10);
    HeroUpgradeControl* screen = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        reply("GET", "characters/1/level/full/stuffs",
              HttpReply::json(200, std::string(R"({"stuffs": {"characters": )") + c.named + "}}"));
        press(screen->getFilterCardMenuItem());
        deliverAll();
        EXPECT_EQ(screen->getMaterialUids(), c.slotted);
        freshServer();
        answerPreview(10);
        reply("GET", "characters/1/level/full/preview", HttpReply::json(200, R"({"exp": {"full": 1000}})"));
    }
    EXPECT_EQ(alerts(), std::vector<std::string>{"没有符合筛选条件的卡牌，您可以手动选择"});
}

TEST_F(UpgradeTest, FailuresAreToldByAlertOrHint)
{
    freshServer();
    reply("GET", "characters/1/level/full/preview", HttpReply::json(500, error(500, 0, "down")));
    HeroUpgradeControl* screen = open();
    EXPECT_EQ(alerts(), std::vector<std::string>{"获取武将满级预览信息失败\ndown\nNetworkError(500)"});
    reply("GET", "characters/1/level/full/stuffs", HttpReply::json(503, error(503, 0, "busy")));
    reply("GET", "characters/1/level/full/stuffs", HttpReply::json(200, R"({"characters": )"));
    press(screen->getFilterCardMenuItem());
    deliverAll();
    EXPECT_EQ(alerts().back(), "获取武将一键升级材料失败\nbusy\nNetworkError(503)");
    press(screen->getFilterCardMenuItem());
    deliverAll();
    EXPECT_EQ(alerts().back(),
              std::string("获取武将一键升级材料失败\n") + ReplyReading::kUnreadableWords + "\nNetworkError(200)");

    reply("PUT", "characters/1/level/preview", HttpReply::json(403, error(403, 3004, "cap")));
    fillByHand(screen, 0, 0);
    EXPECT_EQ(hint(), "武将等级已达上限");
    reply("PUT", "characters/1/level", HttpReply::json(403, error(403, 3100, "no way")));
    reply("PUT", "characters/1/level", HttpReply::json(200, R"({"coppers": 1, "character": )"));
    press(screen->getUpgradeMenuItem());
    deliverAll();
    EXPECT_EQ(hint(), "no way");
    press(screen->getUpgradeMenuItem());
    deliverAll();
    EXPECT_EQ(hint(), ReplyReading::kUnreadableWords);
    EXPECT_FALSE(screen->isBusy());
    EXPECT_EQ(screen->getFilterCardMenuItem()->getColor().r, 255);
    EXPECT_EQ(hero->m_Level, 3u);
    EXPECT_EQ(screen->getMaterialUids().size(), 1u);
}

// An upgrade reply whose level or experience the player data would refuse (negative, or
// past 32 bits) is refused whole: the copper, the combat power, the hero and its
// materials stay, and the screen is ready again.
TEST_F(UpgradeTest, AnUpgradeTheAccountCannotTakeChangesNothing)
{
    const char* const refused[] = {
        R"({"coppers": 800, "force": 4321, "character": {"level": -5, "exp": 30}})",
        R"({"coppers": 800, "force": 4321, "character": {"level": 4, "exp": -1}})",
        R"({"coppers": 800, "force": 4321, "character": {"level": 4294967300, "exp": 30}})",
    };
    data()->setPlayerZhandouli(77);
    answerPreview(200);
    HeroUpgradeControl* screen = open();
    fillByHand(screen, 0, 0);
    const std::vector<uint64_t> materials = screen->getMaterialUids();
    ASSERT_EQ(materials.size(), 1u);
    for (const char* body : refused) {
        SCOPED_TRACE(body);
        reply("PUT", "characters/1/level", HttpReply::json(200, body));
        press(screen->getUpgradeMenuItem());
        deliverAll();
        expectNothingUpgraded(screen, materials[0]);
        EXPECT_EQ(screen->getMaterialUids(), materials);
    }
}

// An upgrade answered without a part of its reply cannot be read; one whose material is
// gone before the answer comes is not taken. Either way nothing of it is taken (the copper,
// the combat power, the hero's level and experience, the materials), and the record is
// fetched again at once.
TEST_F(UpgradeTest, AnUpgradeNotTakenWholeChangesNothingAndFetchesTheRecord)
{
    data()->setPlayerZhandouli(77);
    HeroUpgradeControl* screen = openWithTwoMaterials();
    const std::vector<uint64_t> materials = screen->getMaterialUids();
    ASSERT_EQ(materials.size(), 2u);
    const std::string readable = R"({"coppers": 800, "force": 4321, "character": {"level": 4, "exp": 30}})";
    std::vector<replyparts::Without> cases = replyparts::eachPartMissing(readable);
    ASSERT_EQ(cases.size(), 5u);
    cases.push_back({"a material gone", readable});  // last: it leaves its slot empty
    for (const replyparts::Without& c : cases) {
        SCOPED_TRACE(c.part);
        freshServer();
        reply("GET", "characters/1/level/full/preview", HttpReply::json(200, R"({"exp": {"full": 1000}})"));
        answerPreview(200);
        HintControl::hideHint();
        reply("PUT", "characters/1/level", HttpReply::json(200, c.body));
        press(screen->getUpgradeMenuItem());
        const bool gone = c.body == readable;
        if (gone)
            data()->deleteHeroes({materials[1]});
        deliverAll();
        EXPECT_EQ(hint(), gone ? "" : ReplyReading::kUnreadableWords);
        expectNothingUpgraded(screen, materials[0]);
        EXPECT_EQ(replyparts::timesSent(sent(), "GET players"), 1u);
        dismissAlerts();
    }
}

TEST_F(UpgradeTest, PreviewWarningsShowTheWasteBeforeThePurpleMaterial)
{
    const struct {
        bool waste, purple;
        std::vector<std::string> shown;
    } cases[] = {{true, true, {"当前武将最高可升至4级，多余的经验将损失，确定要升级吗？"}},
                 {false, true, {"您选择的材料卡里有紫色武将，确定要升级吗？"}},
                 {false, false, {}}};
    for (const auto& c : cases) {
        for (AlertControl* alert = onScreen<AlertControl>(); alert; alert = onScreen<AlertControl>())
            alert->removeFromParentAndCleanup(true);
        answerPreview(10, c.waste, c.purple);
        HeroUpgradeControl* screen = open();
        fillByHand(screen, 0, 0);
        EXPECT_EQ(alerts(), c.shown);
        screen->onClose(nullptr);
        freshServer();
        reply("GET", "characters/1/level/full/preview", HttpReply::json(200, R"({"exp": {"full": 1000}})"));
    }
}

TEST_F(UpgradeTest, AMaterialsCardOpensItsDescriptionAboveTheTable)
{
    HeroUpgradeControl* screen = open();
    press(slot(screen, 0));
    HeroConsumeTableControl* table = onScreen<HeroConsumeTableControl>();
    ASSERT_NE(table, nullptr);
    static_cast<HeroConsumeCell*>(table->getTableView()->cellAtIndex(0))->onCheckItem(nullptr);
    HeroDescriptionControl* description = onScreen<HeroDescriptionControl>();
    ASSERT_NE(description, nullptr);
    EXPECT_FALSE(description->getXiejiaMenuItem()->isVisible());
    EXPECT_EQ(description->getBlankMenu()->getTouchPriority(), -132);
    description->onClose(nullptr);
    // A touch outside the list closes the table; the slot stays empty.
    tap(40, 40);
    EXPECT_EQ(onScreen<HeroConsumeTableControl>(), nullptr);
    EXPECT_TRUE(screen->getMaterialUids().empty());
}

} // namespace
} // namespace growthtest
