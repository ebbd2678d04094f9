/*
 * Checks the sprite factory: frame lookups keyed by quality, profession and other values, quality
 * colours, character frames reached through a model's texture number, composite sprites (number
 * nodes, reward cards, tabs, badges, tap areas, tinted snapshots), sprites built from .ccbi
 * layouts, and small cards filled from table records. CustomSpritesTest loads the factory's frames
 * before each test, CustomSpritesLayoutTest loads the layout sheet plus a few titled frames, and
 * CustomSpritesCardTest uses CardTest's setup. Tests that install UIServices check that battle
 * code then reaches these builders through IBattleSpriteFactory::current.
 */
#include <cstdio>
#include <functional>

#include "BattleFixtures.h"
#include "CardFixtures.h"
#include "UILayouts.h"
#include "DataFixtures.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "label_nodes/CCLabelTTF.h"
#include "UI/SingleTouchMenu.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "misc_nodes/CCRenderTexture.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "UI/CardSmallControl.h"
#include "UI/CustomSprites.h"
#include "UI/UIServices.h"
#include "Battle/GameScene.h"
#include "Battle/IBattleFlow.h"
#include "Battle/IBattleSpriteFactory.h"

using namespace cc;
using namespace uitest;

namespace {

// Every frame name the factory knows, plus the tab background and the digits.
std::vector<FrameArt> factoryFrames()
{
    // Frames given by name alone take FrameArt's default size; only the two kinds below set their
    // own.
    std::vector<FrameArt> frames;
    for (const char* name :
         {"QUV_Card_White.png", "QUV_Card_Green.png", "QUV_Card_Blue.png", "QUV_Card_Purple.png", "QUV_Card_Yellow.png",
          "QUV_UI_Hero_Soul_Background_White.png", "QUV_UI_Hero_Soul_Background_Green.png",
          "QUV_UI_Hero_Soul_Background_Blue.png", "QUV_UI_Hero_Soul_Background_Purple.png", "QUV_UI_Hero_Soul_White.png",
          "QUV_UI_Hero_Soul_Green.png", "QUV_UI_Hero_Soul_Blue.png", "QUV_UI_Hero_Soul_Purple.png",
          "QUV_UI_Profession_Zhan.png", "QUV_UI_Profession_Dao.png", "QUV_UI_Hero_List_Profession_Ci.png",
          "QUV_UI_Hero_List_Profession_Gong.png", "QUV_UI_List_Icon_Attack.png", "QUV_UI_List_Icon_Defence.png",
          "QUV_UI_List_Icon_Life.png", "QUV_UI_GGZJ_Rank_First.png", "QUV_UI_GGZJ_Rank_Second.png",
          "QUV_UI_GGZJ_Rank_Third.png", "QUV_Card_Back.png", "QUV_UI_Battle_Sishuiguan.png", "QUV_UI_Battle_Changsha.png",
          "QUV_Equip_501.png", "QUV_Skill_Icon12.png", "QUV_UI_Chapter_Finished3.png", "QUV_UI_Chapter_Unplayable3.png",
          "QUV_UI_Award_Copper.png", "QUV_UI_Award_Coin.png", "QUV_Item_Jjd.png", "QUV_Item_Talvekmiling.png",
          "QUV_Character_5_Walk_Down_1.png", "QUV_Character_5_Walk_Up_1.png", "QUV_UI_Equip_Fragment1.png"})
        frames.push_back({name});
    // The item card base is 20 by 10, so an item centred on it sits at (10, 5).
    frames.push_back({"QUV_Card_Jjd.png", 20, 10});
    // Each digit is 6 by 10, so a number node's width is 6 times its digit count.
    for (int d = 0; d < 10; ++d)
        frames.push_back({"QUV_UI_GGZJ_Rank_" + std::to_string(d) + ".png", 6, 10});
    return frames;
}

class CustomSpritesTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // The base setup runs first, then the factory sheet loads, so every test here starts with
        // all these frames cached.
        loadSheet("factory.plist", factoryFrames());
    }

    // Model 100 is drawn with texture 5.
    void loadHeroTable()
    {
        // One NpcBase record ties model 100 to texture 5, so character lookups for 100 reach the
        // QUV_Character_5_* frames.
        datafixtures::NpcBaseRecord hero;
        hero.id = 100;
        hero.texture = 5;
        write("NpcBase.obj", datafixtures::objTable({hero.bytes()}, 323));
        // An ASSERT inside a void helper returns only from the helper; the calling test goes on.
        ASSERT_TRUE(ResourceManage::sharedResourceMange()->getObjParseEngine()->loadNpcBase("NpcBase.obj"));
    }

    // The digit each child of a number node shows, by tag.
    static std::vector<int> digitsShown(CCNode* node)
    {
        // Reads children by tag from 0 up, giving the digit frame each one shows, or -1 when the
        // child is not a sprite or shows no digit.
        std::vector<int> digits;
        for (unsigned tag = 0; tag < node->getChildrenCount(); ++tag) {
            auto* sprite = dynamic_cast<CCSprite*>(node->getChildByTag(int(tag)));
            int shown = -1;
            for (int d = 0; sprite && d < 10; ++d)
                if (sprite->isFrameDisplayed(CustomSprites::ggzjRankSingleNumberSpriteFrame(unsigned(d))))
                    shown = d;
            digits.push_back(shown);
        }
        return digits;
    }
};

TEST_F(CustomSpritesTest, FramesComeFromTheirTables)
{
    // Each call runs once, when the array is built; the cases show, for example, that
    // largeCardFrame gives the white frame for 1, the yellow frame for 999, and nothing for 0 or
    // 5, and that chapterNameSpriteFrame matches whole names only, so a one-character prefix or
    // null gives nothing.
    const struct {
        const char* call;
        CCSpriteFrame* got;
        const char* expected;  // null: no frame
    } cases[] = {
        {"largeCardFrame(1)", CustomSprites::largeCardFrame(1), "QUV_Card_White.png"},
        {"largeCardFrame(4)", CustomSprites::largeCardFrame(4), "QUV_Card_Purple.png"},
        {"largeCardFrame(999)", CustomSprites::largeCardFrame(999), "QUV_Card_Yellow.png"},
        {"largeCardFrame(0)", CustomSprites::largeCardFrame(0), nullptr},
        {"largeCardFrame(5)", CustomSprites::largeCardFrame(5), nullptr},
        {"smallCardFrame(2)", CustomSprites::smallCardFrame(2), "QUV_UI_Hero_Soul_Background_Green.png"},
        {"smallCardFrame(999)", CustomSprites::smallCardFrame(999), nullptr},
        {"soulSpriteFrame(3)", CustomSprites::soulSpriteFrame(3), "QUV_UI_Hero_Soul_Blue.png"},
        {"soulSpriteFrame(999)", CustomSprites::soulSpriteFrame(999), nullptr},
        {"heroProfessionIcon(1)", CustomSprites::heroProfessionIcon(1), "QUV_UI_Profession_Zhan.png"},
        {"heroProfessionIcon(5)", CustomSprites::heroProfessionIcon(5), "QUV_UI_Profession_Dao.png"},
        {"heroProfessionIcon(0)", CustomSprites::heroProfessionIcon(0), nullptr},
        {"heroProfessionIcon(6)", CustomSprites::heroProfessionIcon(6), nullptr},
        {"heroProfessionIconForTable(2)", CustomSprites::heroProfessionIconForTable(2), "QUV_UI_Hero_List_Profession_Ci.png"},
        {"heroProfessionIconForTable(4)", CustomSprites::heroProfessionIconForTable(4), "QUV_UI_Hero_List_Profession_Gong.png"},
        {"equipEffectTypeIconSpriteFrame(1)", CustomSprites::equipEffectTypeIconSpriteFrame(1), "QUV_UI_List_Icon_Attack.png"},
        {"equipEffectTypeIconSpriteFrame(3)", CustomSprites::equipEffectTypeIconSpriteFrame(3), "QUV_UI_List_Icon_Life.png"},
        {"equipEffectTypeIconSpriteFrame(4)", CustomSprites::equipEffectTypeIconSpriteFrame(4), nullptr},
        {"rankTopThreeCrownSpriteFrame(1)", CustomSprites::rankTopThreeCrownSpriteFrame(1), "QUV_UI_GGZJ_Rank_First.png"},
        {"rankTopThreeCrownSpriteFrame(3)", CustomSprites::rankTopThreeCrownSpriteFrame(3), "QUV_UI_GGZJ_Rank_Third.png"},
        {"rankTopThreeCrownSpriteFrame(4)", CustomSprites::rankTopThreeCrownSpriteFrame(4), nullptr},
        {"ggzjRankSecondCrownSpriteFrame()", CustomSprites::ggzjRankSecondCrownSpriteFrame(), "QUV_UI_GGZJ_Rank_Second.png"},
        {"ggzjRankSingleNumberSpriteFrame(7)", CustomSprites::ggzjRankSingleNumberSpriteFrame(7), "QUV_UI_GGZJ_Rank_7.png"},
        {"smallCardBackFrame()", CustomSprites::smallCardBackFrame(), "QUV_Card_Back.png"},
        {"chapterNameSpriteFrame(汜水关)", CustomSprites::chapterNameSpriteFrame("汜水关"), "QUV_UI_Battle_Sishuiguan.png"},
        {"chapterNameSpriteFrame(长沙)", CustomSprites::chapterNameSpriteFrame("长沙"), "QUV_UI_Battle_Changsha.png"},
        {"chapterNameSpriteFrame(长)", CustomSprites::chapterNameSpriteFrame("长"), nullptr},
        {"chapterNameSpriteFrame(null)", CustomSprites::chapterNameSpriteFrame(nullptr), nullptr},
        {"equipSpriteFrame(501)", CustomSprites::equipSpriteFrame(501), "QUV_Equip_501.png"},
        {"equipSpriteFrame(502)", CustomSprites::equipSpriteFrame(502), nullptr},
        {"skillIconSpriteFrame(12)", CustomSprites::skillIconSpriteFrame(12), "QUV_Skill_Icon12.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        if (c.expected) {
            // The expected frame must exist first, or a null result would wrongly match a null
            // lookup.
            ASSERT_NE(frame(c.expected), nullptr);
            EXPECT_EQ(c.got, frame(c.expected));
        } else {
            EXPECT_EQ(c.got, nullptr);
        }
    }
}

TEST_F(CustomSpritesTest, QualityColoursFallBackToWhite)
{
    // Quality 2 is (66, 254, 0), 3 is pure blue and 4 is (243, 41, 127); 1, 0 and 999 all give
    // white.
    const struct {
        int quality;
        ccColor3B colour;
    } cases[] = {{1, ccc3(255, 255, 255)}, {2, ccc3(66, 254, 0)},      {3, ccc3(0, 0, 255)},
                 {4, ccc3(243, 41, 127)},  {0, ccc3(255, 255, 255)},   {999, ccc3(255, 255, 255)}};
    for (const auto& c : cases)
        EXPECT_TRUE(ccc3BEqual(CustomSprites::getQualityColor(c.quality), c.colour)) << c.quality;
}

// The ready pose loads its four sheets unless their textures are cached; the walking
// poses are looked up as they are.
TEST_F(CustomSpritesTest, CharacterFramesGoThroughTheModelsTexture)
{
    loadHeroTable();
    // Four ready sheets are written, but only sheet 2 holds model 5's ready frame; the check below
    // expects frames from all four, so the lookup loads every sheet whose texture is not cached.
    for (int n = 1; n <= 4; ++n)
        writeSheet("QUV_Texture_Character_Ready_" + std::to_string(n) + ".plist",
                   {{"ready" + std::to_string(n) + ".png"}, {n == 2 ? "QUV_Character_5_Ready.png" : "other" + std::to_string(n)}},
                   true);
    // Confirms the ready frame is not cached yet, so finding it proves the sheets were loaded by
    // the call.
    ASSERT_EQ(frame("QUV_Character_5_Ready.png"), nullptr);
    CCSpriteFrame* ready = CustomSprites::characterReadySpriteFrameByCharacterID(100);
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(ready, frame("QUV_Character_5_Ready.png"));
    for (int n = 1; n <= 4; ++n)
        EXPECT_NE(frame("ready" + std::to_string(n) + ".png"), nullptr) << n;

    // The walking frames are already in the factory sheet and are looked up with no sheet loading.
    EXPECT_EQ(CustomSprites::characterWalkDownSpriteFrameByCharacterID(100), frame("QUV_Character_5_Walk_Down_1.png"));
    EXPECT_EQ(CustomSprites::characterWalkUpSpriteFrameByCharacterID(100), frame("QUV_Character_5_Walk_Up_1.png"));
    CCSprite* walking = CustomSprites::characterWalkDownSpriteByCharacterID(100);
    ASSERT_NE(walking, nullptr);
    EXPECT_TRUE(walking->isFrameDisplayed(frame("QUV_Character_5_Walk_Down_1.png")));
    // A model without a record draws with texture 0, which has no frames here.
    EXPECT_EQ(CustomSprites::characterWalkUpSpriteByCharacterID(999), nullptr);
    EXPECT_EQ(CustomSprites::characterReadySpriteFrameByCharacterID(999), nullptr);
}

// Once installed, the factory gives battle units their walk figures.
TEST_F(CustomSpritesTest, BattleUnitsWalkWithTheFactorysFigures)
{
    loadHeroTable();
    // Keeps the factory that is current before install, so the next check proves install replaced
    // it.
    IBattleSpriteFactory* builtIn = &IBattleSpriteFactory::current();
    UIServices::install();
    IBattleSpriteFactory& figures = IBattleSpriteFactory::current();
    EXPECT_NE(&figures, builtIn);
    CCSprite* up = figures.characterWalkUpSpriteByCharacterID(100);
    ASSERT_NE(up, nullptr);
    EXPECT_TRUE(up->isFrameDisplayed(frame("QUV_Character_5_Walk_Up_1.png")));
    EXPECT_EQ(figures.characterWalkDownSpriteByCharacterID(999), nullptr);
    IBattleSpriteFactory::install(nullptr);
}

// Once installed, the battle's pause menu wears the factory's quit and continue faces in
// place of its layout's images.
TEST_F(CustomSpritesTest, BattlePauseMenuWearsTheFactorysFaces)
{
    loadSheet("ui.plist", layoutFrames());
    writeSheet("battle.plist", {{"QUV_UI_Health.png"}});
    // The scene layouts let GameScene build; the quit and continue layouts are sprite layouts
    // showing confirm.png and cancel.png, so the pause items show those frames only if they came
    // from the installed factory.
    battlefixtures::writeSceneLayouts(*m_Folders);
    write("QUV_Sprite_ButtonQuit.ccbi", layout(sprite("confirm.png", 0, 0)));
    write("QUV_Sprite_ButtonContinue.ccbi", layout(sprite("cancel.png", 0, 0)));
    UIServices::install();
    CCRefPtr<GameScene> battle(GameScene::gameScene());
    ASSERT_TRUE(battle);
    const std::pair<CCMenuItemImage*, const char*> items[] = {{battle->getPauseQuitItem(), "confirm.png"},
                                                              {battle->getPauseContinueItem(), "cancel.png"}};
    for (const auto& [item, face] : items) {
        ASSERT_NE(item, nullptr) << face;
        auto* image = dynamic_cast<CCSprite*>(item->getNormalImage());
        ASSERT_NE(image, nullptr) << face;
        EXPECT_TRUE(image->isFrameDisplayed(frame(face))) << face;
    }
}

TEST_F(CustomSpritesTest, SpritesShowTheirFrameOrAreNull)
{
    // Chapter 3 has both its finished and unplayable frames in the sheet; chapter 4 has none, so
    // it gives null, as does equipment 7.
    CCSprite* finished = CustomSprites::chapterIcon(3, true);
    ASSERT_NE(finished, nullptr);
    EXPECT_TRUE(finished->isFrameDisplayed(frame("QUV_UI_Chapter_Finished3.png")));
    CCSprite* unplayable = CustomSprites::chapterIcon(3, false);
    ASSERT_NE(unplayable, nullptr);
    EXPECT_TRUE(unplayable->isFrameDisplayed(frame("QUV_UI_Chapter_Unplayable3.png")));
    EXPECT_EQ(CustomSprites::chapterIcon(4, true), nullptr);
    ASSERT_NE(CustomSprites::equipSprite(501), nullptr);
    EXPECT_EQ(CustomSprites::equipSprite(7), nullptr);
    ASSERT_NE(CustomSprites::tongQianCardSprite(), nullptr);
    EXPECT_TRUE(CustomSprites::yuanBaoCardSprite()->isFrameDisplayed(frame("QUV_UI_Award_Coin.png")));

    // Item cards carry their item at the card's centre.
    for (auto build : {CustomSprites::jjdCardSprite, CustomSprites::tvmlCardSprite}) {
        CCSprite* card = build();
        ASSERT_NE(card, nullptr);
        ASSERT_EQ(card->getChildrenCount(), 1u);
        EXPECT_TRUE(static_cast<CCNode*>(card->getChildren()->objectAtIndex(0))->getPosition().equals(CCPoint(10, 5)));
    }
    // The item on the tvml card is the Talvekmiling frame.
    EXPECT_TRUE(static_cast<CCSprite*>(CustomSprites::tvmlCardSprite()->getChildren()->objectAtIndex(0))
                    ->isFrameDisplayed(frame("QUV_Item_Talvekmiling.png")));
}

TEST_F(CustomSpritesTest, NumbersAreLaidOutInRankingDigits)
{
    // rankNumberNormalNode shows every decimal digit, with a negative value shown as 0;
    // ggzjRankDualNumberNode pads to two digits (5 gives 0, 5), and 420, which needs more than
    // two, shows 9, 9.
    const struct {
        std::function<CCNode*()> build;
        std::vector<int> digits;
    } cases[] = {
        {[] { return CustomSprites::rankNumberNormalNode(7); }, {7}},
        {[] { return CustomSprites::rankNumberNormalNode(0); }, {0}},
        {[] { return CustomSprites::rankNumberNormalNode(100); }, {1, 0, 0}},
        {[] { return CustomSprites::rankNumberNormalNode(1005); }, {1, 0, 0, 5}},
        {[] { return CustomSprites::rankNumberNormalNode(12345); }, {1, 2, 3, 4, 5}},
        {[] { return CustomSprites::rankNumberNormalNode(-3); }, {0}},
        {[] { return CustomSprites::ggzjRankDualNumberNode(5); }, {0, 5}},
        {[] { return CustomSprites::ggzjRankDualNumberNode(42); }, {4, 2}},
        {[] { return CustomSprites::ggzjRankDualNumberNode(420); }, {9, 9}},
    };
    for (const auto& c : cases) {
        CCNode* node = c.build();
        // The build functions have no names, so the expected digits label the trace.
        SCOPED_TRACE(testing::PrintToString(c.digits));
        EXPECT_EQ(digitsShown(node), c.digits);
        // Digits 6 x 10, side by side, the node centred on its position.
        const float width = 6.0f * c.digits.size();
        EXPECT_TRUE(node->getContentSize().equals(CCSize(width, 10)));
        EXPECT_TRUE(node->getAnchorPoint().equals(CCPoint(0.5f, 0.5f)));
        EXPECT_TRUE(node->getChildByTag(0)->getPosition().equals(CCPoint(3, 5)));
        EXPECT_TRUE(node->getChildByTag(int(c.digits.size()) - 1)->getPosition().equals(CCPoint(width - 3, 5)));
    }
}

// The equipment's picture is clipped to its quality's card; a piece gets its mark.
TEST_F(CustomSpritesTest, EquipmentRewardCards)
{
    // One EquipBase record makes model 501 quality 3, which selects the blue card background
    // below.
    datafixtures::EquipBaseRecord sword;
    sword.id = 501;
    sword.quality = 3;
    write("EquipBase.obj", datafixtures::objTable({sword.bytes()}, 311));
    ASSERT_TRUE(ResourceManage::sharedResourceMange()->getObjParseEngine()->loadEquipBase("EquipBase.obj"));

    for (bool piece : {false, true}) {
        SCOPED_TRACE(piece);
        CCSprite* card = CustomSprites::equipCardAwardSprite(501, piece);
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->isFrameDisplayed(frame("QUV_UI_Hero_Soul_Background_Blue.png")));
        ASSERT_EQ(card->getChildrenCount(), piece ? 2u : 1u);
        auto* clip = dynamic_cast<extension::CCScrollView*>(static_cast<CCNode*>(card->getChildren()->objectAtIndex(0)));
        ASSERT_NE(clip, nullptr);
        // The picture is clipped to an 8 by 8 view that takes no touches, scaled to 0.9, holding
        // the picture at the view's centre (4, 4) at scale 0.4.
        EXPECT_TRUE(clip->getViewSize().equals(CCSize(8, 8)));
        EXPECT_TRUE(clip->isClippingToBounds());
        EXPECT_FALSE(clip->isTouchEnabled());
        EXPECT_FLOAT_EQ(clip->getScale(), 0.9f);
        ASSERT_EQ(clip->getContainer()->getChildrenCount(), 1u);
        auto* picture = static_cast<CCSprite*>(clip->getContainer()->getChildren()->objectAtIndex(0));
        EXPECT_TRUE(picture->isFrameDisplayed(frame("QUV_Equip_501.png")));
        EXPECT_FLOAT_EQ(picture->getScale(), 0.4f);
        EXPECT_TRUE(picture->getPosition().equals(CCPoint(4, 4)));
        // A piece adds one more child after the clip: the fragment mark, at scale 0.7.
        if (piece) {
            auto* mark = static_cast<CCSprite*>(card->getChildren()->objectAtIndex(1));
            EXPECT_TRUE(mark->isFrameDisplayed(frame("QUV_UI_Equip_Fragment1.png")));
            EXPECT_FLOAT_EQ(mark->getScale(), 0.7f);
        }
    }
    // An unknown model has quality 0, which has no card.
    EXPECT_EQ(CustomSprites::equipCardAwardSprite(999, false), nullptr);
}

// A selected tab shows its title only.
TEST_F(CustomSpritesTest, TabsShowTheTitleOverAGreyTab)
{
    // A 40 by 20 grey tab and a 10 by 6 red title; the title sits at (20, 12), centred across and
    // 2 points above the middle.
    loadSheet("tabs.plist", {{"QUV_UI_Tab_Grey.png", 40, 20, Pixel{128, 128, 128, 255}},
                             {"QUV_UI_Title_Richang.png", 10, 6, kRed}});
    for (bool selected : {false, true}) {
        SCOPED_TRACE(selected);
        CCSprite* tab = CustomSprites::awardTableTabDailySprite(selected);
        ASSERT_NE(tab, nullptr);
        ASSERT_EQ(tab->getChildrenCount(), 1u);
        EXPECT_TRUE(static_cast<CCNode*>(tab->getChildren()->objectAtIndex(0))->getPosition().equals(CCPoint(20, 12)));
        tab->setPosition(CCPoint(100, 100));
        render(tab);
        // The tab spans (80, 90) to (120, 110); the title (95, 99) to (105, 105).
        EXPECT_TRUE(testsupport::nearPixel(readPixel(100, 102), kRed));
        // (85, 93) lies on the tab but outside the title: grey when not selected, clear when
        // selected, because a selected tab draws only its title.
        EXPECT_TRUE(testsupport::nearPixel(readPixel(85, 93), selected ? kClear : Pixel{128, 128, 128, 255}));
    }
    // Without its frames a tab is not made.
    EXPECT_EQ(CustomSprites::searchTabNormalSprite(false), nullptr);
}

TEST_F(CustomSpritesTest, BadgesSitOnTheUpperRightOfTheirNode)
{
    // On a 100 by 50 node both marks sit 15 below the top edge; the badge is 10 in from the right
    // and the achievement badge 25.
    CCNode* node = CCNode::create();
    node->setContentSize(CCSize(100, 50));
    CCNode* badge = CCNode::create();
    CCNode* achievement = CCNode::create();
    CustomSprites::addBadge(node, badge);
    CustomSprites::addAchievementBadge(node, achievement);
    EXPECT_EQ(badge->getParent(), node);
    EXPECT_TRUE(badge->getPosition().equals(CCPoint(90, 35)));
    EXPECT_TRUE(achievement->getPosition().equals(CCPoint(75, 35)));
}

// A blank item covers the whole menu; an expanded item keeps its image centred in a
// larger tap area.
TEST_F(CustomSpritesTest, TapAreasCoverWhatTheyPromise)
{
    CCRefPtr<Taps> taps = CCRefPtr<Taps>::adopt(new Taps());
    CCMenu* menu = CCMenu::create();
    // The second blank item has no target, so only the first item's taps reach the counter.
    CustomSprites::addBlankMenuItem(menu, taps.get(), menu_selector(Taps::tapped));
    CustomSprites::addBlankMenuItem(menu, nullptr, nullptr);
    ASSERT_EQ(menu->getChildrenCount(), 2u);
    auto* blank = static_cast<CCMenuItemImage*>(menu->getChildren()->objectAtIndex(0));
    EXPECT_TRUE(blank->getContentSize().equals(menu->getContentSize()));
    EXPECT_TRUE(blank->isIgnoreAnchorPointForPosition());
    // The blank item matches the menu's size, ignores its anchor and sits at the origin, so with
    // the menu at the origin it covers the whole menu.
    EXPECT_TRUE(blank->getPosition().equals(CCPointZero));
    menu->setPosition(CCPointZero);  // as layouts place their menus
    runMainScene()->addChild(menu);
    // Taps at (5, 5) and (630, 950), near opposite corners, both land on the first item, so the
    // count is 2.
    tap(5, 5);
    tap(630, 950);
    EXPECT_EQ(taps->count, 2);

    CCMenuItemImage* item = CCMenuItemImage::create();
    item->setNormalSpriteFrame(frame("QUV_Card_Back.png"));
    CCNode* image = item->getNormalImage();
    // The item's normal image is replaced by a larger one: the item grows to 24 by 24, and the old
    // image moves inside it, stays visible, and is centred at (12, 12) with a centre anchor.
    CustomSprites::expandMenuItemTouchArea(item, image, 3, 3);
    CCNode* area = item->getNormalImage();
    ASSERT_NE(area, image);
    EXPECT_TRUE(item->getContentSize().equals(CCSize(24, 24)));
    EXPECT_EQ(image->getParent(), area);
    EXPECT_TRUE(image->isVisible());
    EXPECT_TRUE(image->getPosition().equals(CCPoint(12, 12)));
    EXPECT_TRUE(image->getAnchorPoint().equals(CCPoint(0.5f, 0.5f)));
    // A null item or a null image leaves the item unchanged, so the image from the first expansion
    // stays.
    CustomSprites::expandMenuItemTouchArea(item, nullptr, 2, 2);
    CustomSprites::expandMenuItemTouchArea(nullptr, image, 2, 2);
    EXPECT_EQ(item->getNormalImage(), area);
}

// The snapshot is drawn at whole-number size and tinted; the node is left as it was.
TEST_F(CustomSpritesTest, TintedSnapshotOfANode)
{
    // A 16 by 16 white frame is scaled up to a fractional 100.7 by 50.2 content size.
    loadSheet("white.plist", {{"white.png", 16, 16, kWhite}});
    CCSprite* source = CCSprite::createWithSpriteFrameName("white.png");
    source->setAnchorPoint(CCPointZero);
    source->setContentSize(CCSize(100.7f, 50.2f));
    source->setScaleX(100.7f / 16);
    source->setScaleY(50.2f / 16);
    CCRenderTexture* snapshot = CustomSprites::renderTextureWithBlendColor(source, ccc3(255, 0, 0));
    ASSERT_NE(snapshot, nullptr);
    // The snapshot keeps the fractional content size, while its texture is cut down to whole
    // pixels, 100 by 50.
    EXPECT_TRUE(snapshot->getContentSize().equals(CCSize(100.7f, 50.2f)));
    CCTexture2D* texture = snapshot->getSprite()->getTexture();
    EXPECT_TRUE(texture->getContentSize().equals(CCSize(100, 50)));
    EXPECT_TRUE(snapshot->getSprite()->isIgnoreAnchorPointForPosition());
    // Tinting applies only to the snapshot; the source keeps its white colour.
    EXPECT_TRUE(ccc3BEqual(source->getColor(), ccWHITE));

    snapshot->setPosition(CCPoint(200, 200));
    render(snapshot);
    // Two points inside the snapshot read red within a tolerance of 8, and a point past its right
    // edge reads clear.
    EXPECT_TRUE(testsupport::nearPixel(readPixel(250, 225), kRed, 8));
    EXPECT_TRUE(testsupport::nearPixel(readPixel(202, 202), kRed, 8));
    EXPECT_TRUE(testsupport::nearPixel(readPixel(310, 225), kClear));
}

} // namespace

namespace {

using namespace uitest;

// Layouts of the factory, over the layout sheet.
class CustomSpritesLayoutTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        std::vector<FrameArt> frames = layoutFrames();
        // Adds the highlight face for system buttons and the music and account titles for setting
        // items.
        frames.push_back({"QUV_UI_Main_Button_Selected.png", 40, 40, kGreen});
        frames.push_back({"QUV_UI_Set_Music.png", 30, 10, kRed});
        frames.push_back({"QUV_UI_Set_Account.png", 30, 10, kRed});
        loadSheet("ui.plist", frames);
    }
    static ResourceManage* resources() { return ResourceManage::sharedResourceMange(); }
};

// customNode reads through the game's library (game classes allowed); the button faces
// through the engine's own (game classes unknown); the sprite layouts give sprites.
TEST_F(CustomSpritesLayoutTest, EachRouteReadsWithItsOwnLibrary)
{
    // Registering the game's node types lets the game's reader build the SingleTouchMenu root used
    // below.
    resources()->registerCCBNodes();
    const std::string gameRooted = layout(menu("SingleTouchMenu"));
    write("QUV_Sprite_NormalButtonConfirm.ccbi", gameRooted);
    // Confirm and Cancel share a layout rooted in SingleTouchMenu: customNode builds Confirm,
    // while the Cancel face is read by the engine's reader, which does not know that class, so it
    // gives null.
    write("QUV_Sprite_NormalButtonCancel.ccbi", gameRooted);
    write("QUV_Sprite_JinjieButton.ccbi", layout(sprite("confirm.png", 0, 0)));
    write("QUV_Sprite_CancelButton.ccbi", layout(sprite("cancel.png", 0, 0)));
    // Only the hard chapter background has a layout, so the normal one gives null.
    write("QUV_UI_ChapterBackground_Hard.ccbi", layout(lw::Node("CCNode")));

    EXPECT_NE(dynamic_cast<SingleTouchMenu*>(CustomSprites::customNode(kCustomSpriteButtonConfirm)), nullptr);
    EXPECT_EQ(CustomSprites::normalButtonSpriteForCancel(), nullptr);
    auto* evolve = dynamic_cast<CCSprite*>(CustomSprites::normalButtonSpriteForEvolve());
    ASSERT_NE(evolve, nullptr);
    EXPECT_TRUE(evolve->isFrameDisplayed(frame("confirm.png")));
    CCSprite* cancel = CustomSprites::cancelButtonSprite();
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(cancel->isFrameDisplayed(frame("cancel.png")));
    EXPECT_NE(CustomSprites::chapterBackgroundNodeHard(), nullptr);
    EXPECT_EQ(CustomSprites::chapterBackgroundNodeNormal(), nullptr);

    // Clearing the log lets the empty check below prove that types 32 and -1 are refused before
    // any file is looked for.
    m_Log->text.clear();
    EXPECT_EQ(CustomSprites::customNode(CustomSpriteControlType(32)), nullptr);
    EXPECT_EQ(CustomSprites::customNode(CustomSpriteControlType(-1)), nullptr);
    EXPECT_EQ(m_Log->text, "");  // no file was looked for
    // The control map holds 32 file names, index 24 is the Confirm layout, and every call returns
    // the same map object.
    EXPECT_EQ(ccb_control_map().size(), 32u);
    EXPECT_EQ(ccb_control_map().at(24), "QUV_Sprite_NormalButtonConfirm.ccbi");
    EXPECT_EQ(&ccb_control_map(), &ccb_control_map());
}

TEST_F(CustomSpritesLayoutTest, SystemButtonsByItem)
{
    // Files are indexed by item minus 1; each layout tags its button with the item number and
    // gives it one child.
    const char* files[] = {"Home", "Fight", "Friend", "Shop", "Manual", "Setting", "Contest", "DailyTask"};
    for (int item = 1; item <= 8; ++item)
        write(std::string("QUV_Sprite_SystemButton_") + files[item - 1] + ".ccbi",
              layout(sprite("button.png", 0, 0).with(lw::integer("tag", item)).withChild(sprite("circle.png", 5, 5))));
    for (int item = 1; item <= 8; ++item) {
        CCSprite* plain = CustomSprites::systemButtonSprite(item);
        ASSERT_NE(plain, nullptr) << item;
        EXPECT_EQ(plain->getTag(), item);
        EXPECT_TRUE(plain->isFrameDisplayed(frame("button.png")));
    }
    // The highlighted button keeps the layout's tag and its one child but shows the selected frame
    // instead of button.png.
    CCSprite* highlighted = CustomSprites::systemButtonHighlightedSprite(6);
    ASSERT_NE(highlighted, nullptr);
    EXPECT_EQ(highlighted->getTag(), 6);
    EXPECT_TRUE(highlighted->isFrameDisplayed(frame("QUV_UI_Main_Button_Selected.png")));
    EXPECT_EQ(highlighted->getChildrenCount(), 1u);
    // Items run from 1 to 8; 0, 9 and -1 give null from both builders.
    for (int item : {0, 9, -1}) {
        EXPECT_EQ(CustomSprites::systemButtonSprite(item), nullptr);
        EXPECT_EQ(CustomSprites::systemButtonHighlightedSprite(item), nullptr);
    }
}

TEST_F(CustomSpritesLayoutTest, SettingItemsAndEquipmentSubTabs)
{
    // The setting layout has two tagged children, tag 1 and tag 2, on its body.
    write("QUV_Sprite_SettingItem.ccbi", layout(sprite("body.png", 0, 0)
                                                    .withChild(sprite("circle.png", 150, 20).with(lw::integer("tag", 1)))
                                                    .withChild(sprite("clickme.png", 150, 20).with(lw::integer("tag", 2)))));
    // Music off keeps tag 1, drops tag 2 and adds its title, so two children remain; music on
    // keeps tag 2.
    CCSprite* musicOff = CustomSprites::backgroundMusicSettingSprite(false);
    ASSERT_NE(musicOff, nullptr);
    EXPECT_NE(musicOff->getChildByTag(1), nullptr);
    EXPECT_EQ(musicOff->getChildByTag(2), nullptr);
    EXPECT_EQ(musicOff->getChildrenCount(), 2u);  // with the title
    CCSprite* musicOn = CustomSprites::backgroundMusicSettingSprite(true);
    EXPECT_NE(musicOn->getChildByTag(2), nullptr);
    // The account item drops both tagged children, leaving only its title at (100, 20).
    CCSprite* account = CustomSprites::bindAccountSettingSprite();
    EXPECT_EQ(account->getChildByTag(1), nullptr);
    EXPECT_EQ(account->getChildByTag(2), nullptr);
    ASSERT_EQ(account->getChildrenCount(), 1u);
    auto* title = static_cast<CCSprite*>(account->getChildren()->objectAtIndex(0));
    EXPECT_TRUE(title->isFrameDisplayed(frame("QUV_UI_Set_Account.png")));
    EXPECT_TRUE(title->getPosition().equals(CCPoint(100, 20)));
    EXPECT_EQ(CustomSprites::settingItemSpriteWithTitleChild(nullptr)->getChildrenCount(), 2u);

    // The sub-tab layout has a marker tagged 1 and a label tagged 2; the marker is visible only
    // when the tab is selected, and the label shows the tab's own text.
    write("QUV_Node_EquipSubTab.ccbi", layout(lw::Node("CCNode")
                                                  .withChild(sprite("circle.png", 0, 0).with(lw::integer("tag", 1)))
                                                  .withChild(label("m_Label", 0, 0).with(lw::integer("tag", 2)))));
    const struct {
        CCNode* tab;
        bool selected;
        const char* text;
    } tabs[] = {{CustomSprites::equipSubTabNodeForWeapon(true), true, "武器"},
                {CustomSprites::equipSubTabNodeForArmor(false), false, "防具"},
                {CustomSprites::equipSubTabNodeForDecoration(true), true, "饰品"}};
    for (const auto& t : tabs) {
        ASSERT_NE(t.tab, nullptr);
        EXPECT_EQ(t.tab->getChildByTag(1)->isVisible(), t.selected);
        EXPECT_STREQ(static_cast<CCLabelTTF*>(t.tab->getChildByTag(2))->getString(), t.text);
    }
}

} // namespace

namespace {

using namespace uitest;

// CardTest's setup supplies the models used here (kBlueHero, kPurpleWalker, kGreenSword).
class CustomSpritesCardTest : public CardTest {};

// The card builders fill a small card from the model's table record, passing the three
// flags on as given.
TEST_F(CustomSpritesCardTest, SmallCardsOfHeroAndEquipmentModels)
{
    // Across these cases the first flag matches the visibility of the level label and level
    // sprite, and the third matches the name label's; the second flag's effect is not checked.
    const struct {
        const char* call;
        std::function<CardSmallControl*()> build;
        const char* frame;
        const char* picture;
        const char* level;
        const char* name;
        bool levelShown, nameShown;
    } cases[] = {
        {"hero, level and name shown",
         [] {
             CardSmallControl* card = CardSmallControl::control();
             CustomSprites::updateCharacterSmallCard(card, int(kBlueHero), 7, true, false, true);
             return card;
         },
         "QUV_UI_Hero_Soul_Background_Blue.png", "QUV_Character_5_Ready.png", "7", "甲", true, true},
        {"hero without a ready pose, the second flag set",
         [] {
             CardSmallControl* card = CardSmallControl::control();
             // This model has no ready pose, so its picture falls back to the walk-down frame of
             // texture 6.
             CustomSprites::updateCharacterSmallCard(card, int(kPurpleWalker), 3, false, true, true);
             return card;
         },
         "QUV_UI_Hero_Soul_Background_Purple.png", "QUV_Character_6_Walk_Down_1.png", "3", "乙", false, true},
        {"equipment with its level",
         [] {
             CardSmallControl* card = CardSmallControl::control();
             CustomSprites::updateEquipSmallCard(card, int(kGreenSword), 5, true, false, false);
             return card;
         },
         "QUV_UI_Hero_Soul_Background_Green.png", "QUV_Equip_501.png", "5", "剑", true, false},
        {"equipment card", [] { return CustomSprites::equipCard(kGreenSword); }, "QUV_UI_Hero_Soul_Background_Green.png",
         "QUV_Equip_501.png", "1", "剑", false, false},
        {"hero reward", [] { return CustomSprites::npcCardAwardSprite(kBlueHero, false); },
         "QUV_UI_Hero_Soul_Background_Blue.png", "QUV_Character_5_Ready.png", "1", "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        CardSmallControl* card = c.build();
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(shows(card->getCardFrame(), c.frame));
        EXPECT_TRUE(shows(card->getAvatarSprite(), c.picture));
        EXPECT_STREQ(card->getLevelLabel()->getString(), c.level);
        EXPECT_STREQ(card->getNameLabel()->getString(), c.name);
        EXPECT_EQ(card->getLevelLabel()->isVisible(), c.levelShown);
        EXPECT_EQ(card->getLevelSprite()->isVisible(), c.levelShown);
        EXPECT_EQ(card->getNameLabel()->isVisible(), c.nameShown);
    }
    // A null card is accepted by both updaters.
    CustomSprites::updateCharacterSmallCard(nullptr, int(kBlueHero), 1, true, false, true);
    CustomSprites::updateEquipSmallCard(nullptr, int(kGreenSword), 1, true, false, true);
}

// A soul reward carries its quality's soul mark at the card's centre, drawn over it.
TEST_F(CustomSpritesCardTest, SoulRewardCardCarriesTheMark)
{
    CardSmallControl* hero = CustomSprites::npcCardAwardSprite(kBlueHero, false);
    CardSmallControl* soul = CustomSprites::npcCardAwardSprite(kBlueHero, true);
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(soul, nullptr);
    // The soul reward has exactly one child more than the plain hero card, added last.
    ASSERT_EQ(soul->getChildrenCount(), hero->getChildrenCount() + 1);
    auto* mark = static_cast<CCSprite*>(soul->getChildren()->lastObject());
    EXPECT_TRUE(shows(mark, "QUV_UI_Hero_Soul_Blue.png"));
    // The mark sits at the centre of the 80 by 100 card.
    EXPECT_TRUE(mark->getPosition().equals(CCPoint(40, 50)));
    EXPECT_FALSE(soul->getSoulSprite()->isVisible());  // the card's own marker stays hidden

    // Rendered, the mark's blue shows at the centre over the picture, the picture's red shows
    // above it, and the blue card frame shows near the corner.
    soul->setPosition(CCPoint(200, 200));  // spans (200, 200) to (280, 300)
    render(soul);
    EXPECT_TRUE(testsupport::nearPixel(readPixel(240, 250), kBlue));     // the mark, over the picture
    EXPECT_TRUE(testsupport::nearPixel(readPixel(240, 275), kRed));      // the picture above it
    EXPECT_TRUE(testsupport::nearPixel(readPixel(205, 215), kBlue));     // the blue card's frame
}

// Without the card's layout the builders give no card; an unknown equipment model
// leaves its card without frame colour, name or picture.
TEST_F(CustomSpritesCardTest, MissingLayoutOrRecord)
{
    // An unknown equipment model still gives a card: its frame stays the layout's white one, its
    // name is empty and it shows no picture.
    CardSmallControl* unknown = CustomSprites::equipCard(999);
    ASSERT_NE(unknown, nullptr);
    EXPECT_TRUE(shows(unknown->getCardFrame(), "QUV_UI_Hero_Soul_Background_White.png"));  // the layout's own
    EXPECT_STREQ(unknown->getNameLabel()->getString(), "");
    EXPECT_TRUE(showsNothing(unknown->getAvatarSprite()));

    // With the small-card layout deleted, both builders give null.
    std::remove((m_Folders->resources() + "QUV_UIControl_CardSmall.ccbi").c_str());
    EXPECT_EQ(CustomSprites::equipCard(kGreenSword), nullptr);
    EXPECT_EQ(CustomSprites::npcCardAwardSprite(kBlueHero, true), nullptr);
}

} // namespace
