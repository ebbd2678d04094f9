// The item reward popup (a hero, a soul, an equipment item, or a kind it does not show)
// and the level-up popup (its effect's timing, its confirm button ahead of every menu,
// the taps it swallows).
#include "ResultFixtures.h"
#include "Data/Reward.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "UI/CardSmallControl.h"
#include "Screens/Social/ItemRewardControl.h"
#include "Screens/Social/PlayerUpgradeRewardControl.h"

using namespace cc;
using namespace resulttest;

namespace {

// Records the popups it is told were closed.
struct Owner : ItemRewardResponder {
    // Every close call is appended, so a second notification for the same popup would show up as a
    // duplicate entry.
    std::vector<ItemRewardControl*> closed;
    void onItemRewardClose(ItemRewardControl* popup) override { closed.push_back(popup); }
    // Check notifications are ignored; these tests only observe closing.
    void onItemRewardCheck(ItemRewardControl*) override {}
};

// Opens the popups through the hooks installed in FlowScreens, as the application does, and keeps
// an owner that records closes.
class RewardPopupsTest : public ResultTest {
protected:
    // The popup as the home menu shows it: filled, then centred on the main scene.
    ItemRewardControl* popupFor(Reward* reward, ItemRewardResponder* responder)
    {
        // The cast is null when open does not produce an ItemRewardControl, and then nothing is
        // placed on the scene.
        ItemRewardControl* popup = dynamic_cast<ItemRewardControl*>(
            FlowScreens::open(FlowScreens::shared().itemRewardPopup, "ItemRewardControl", responder, reward));
        if (popup) {
            popup->setPosition(CCPoint(120, 230));  // the 400 x 500 popup centred
            SceneManager::sharedManager()->getMainScene()->addChild(popup, 5);
        }
        return popup;
    }

    static CCNode* onlyChild(CCNode* node)
    {
        // Returns null when the node is null or has zero children or several, so an extra child in
        // the placeholder fails the test.
        return node && node->getChildrenCount() == 1 ? static_cast<CCNode*>(node->getChildren()->objectAtIndex(0))
                                                     : nullptr;
    }

    PlayerUpgradeRewardControl* levelUp(int ingots, int level)
    {
        // The hook places the popup itself; the test fetches it with shown<>() rather than taking
        // it from open.
        FlowScreens::open(FlowScreens::shared().showPlayerUpgradeReward, "PlayerUpgradeRewardControl", ingots, level);
        return shown<PlayerUpgradeRewardControl>();
    }

    // A fixture member, so it outlives every popup opened in a test.
    Owner m_Owner;
};

TEST_F(RewardPopupsTest, HeroRewardShowsItsCardAndName)
{
    NPCReward hero;
    hero.m_ModelID = kHero;
    ItemRewardControl* popup = popupFor(&hero, &m_Owner);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getKind(), ItemRewardControl::kKindHero);
    EXPECT_EQ(popup->getModelID(), int(kHero));
    // The placeholder must hold exactly one child, and that child must be a small card.
    CardSmallControl* card = dynamic_cast<CardSmallControl*>(onlyChild(popup->getCharacterPlaceholder()));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->getLevelLabel()->isVisible());
    EXPECT_EQ(textOf(card->getLevelLabel()), "1");
    EXPECT_FALSE(card->getNameLabel()->isVisible()) << "the name is the popup's, not the card's";
    EXPECT_EQ(textOf(popup->getNameLabel()), "甲");
    EXPECT_EQ(textOf(popup->getDescriptionLabel()), "A hero of the test");
    EXPECT_EQ(textOf(popup->getCongratulationNameLabel()), "甲");
    EXPECT_TRUE(popup->getCongratulationNameLabel()->isVisible());
    EXPECT_TRUE(popup->getCongratulationDescriptionLabel()->isVisible());
    EXPECT_FALSE(popup->getEquipCongratulationLabel()->isVisible());
    // Drawn: the blue card's frame right of its level badge, the close face.
    render(SceneManager::sharedManager()->getMainScene());
    // Each point is popup origin plus placeholder plus an offset: x = 120 + 140 + 75 = 335, y =
    // 230 + 250 + 5 = 485. The close face is checked at (490, 700).
    EXPECT_EQ(readPixel(120 + 140 + 75, 230 + 250 + 5), kBlue);
    EXPECT_EQ(readPixel(120 + 370, 230 + 470), kRed);
}

TEST_F(RewardPopupsTest, SoulRewardShowsTheBareHeroPicture)
{
    // Runs at resolution scale 1 and then 2. The picture's drawn width must be 75 times the scale,
    // and Y must be scaled like X so the picture keeps its proportions.
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        QuvUtils::m_ResolutionScale = scale;
        NPCSoulReward soul;
        soul.m_ModelID = kHero;
        ItemRewardControl* popup = popupFor(&soul, &m_Owner);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getKind(), ItemRewardControl::kKindHeroSoul);
        CCSprite* picture = dynamic_cast<CCSprite*>(onlyChild(popup->getCharacterPlaceholder()));
        ASSERT_NE(picture, nullptr) << "a picture, not a card";
        EXPECT_TRUE(picture->isFrameDisplayed(frame("QUV_Character_5_Ready.png")));
        EXPECT_FLOAT_EQ(picture->getContentSize().width * picture->getScaleX(), 75 * scale);
        EXPECT_FLOAT_EQ(picture->getScaleY(), picture->getScaleX());
        EXPECT_EQ(textOf(popup->getEquipCongratulationLabel()), "恭喜主公获得了甲魂魄！");
        EXPECT_EQ(textOf(popup->getNameLabel()), "甲魂魄");
        EXPECT_EQ(textOf(popup->getDescriptionLabel()),
                  "使用武将魂魄可以将武将进阶到更高品质，从而使武将能力更上一层楼");
        EXPECT_FALSE(popup->getCongratulationNameLabel()->isVisible());
        EXPECT_FALSE(popup->getCongratulationDescriptionLabel()->isVisible());
        EXPECT_TRUE(popup->getEquipCongratulationLabel()->isVisible());
        // Removed on each pass so that the second popup is the only one on the main scene.
        popup->removeFromParentAndCleanup(true);
    }
}

TEST_F(RewardPopupsTest, EquipmentRewardShowsItsCard)
{
    EquipReward sword;
    sword.m_ModelID = kSword;
    ItemRewardControl* popup = popupFor(&sword, &m_Owner);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getKind(), ItemRewardControl::kKindEquip);
    CardSmallControl* card = dynamic_cast<CardSmallControl*>(onlyChild(popup->getCharacterPlaceholder()));
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->getNameLabel()->isVisible());
    EXPECT_EQ(textOf(popup->getNameLabel()), "剑");
    EXPECT_EQ(textOf(popup->getDescriptionLabel()), "A sword of the test");
    EXPECT_FALSE(popup->getCongratulationNameLabel()->isVisible());
    EXPECT_TRUE(popup->getEquipCongratulationLabel()->isVisible());
    EXPECT_EQ(textOf(popup->getEquipCongratulationLabel()), "a new item") << "the layout's own line";
    // The same point that read blue on the hero's card reads green on the green sword's card.
    EXPECT_EQ(drawnAt(SceneManager::sharedManager()->getMainScene(), 120 + 140 + 75, 230 + 250 + 5), kGreen);
}

// A kind the popup does not show, or a model without its record, leaves the layout's
// texts; closing tells the owner once with the popup, and nothing without an owner.
TEST_F(RewardPopupsTest, OtherRewardsLeaveTheLayoutAndCloseStillWorks)
{
    JJDReward pills;
    NPCReward unknown;
    unknown.m_ModelID = 999;
    // A null reward is tried as well. Each case must still build the popup, leave the name label
    // empty and the layout's "joins you" line in place, and keep the placeholder empty.
    for (Reward* reward : std::initializer_list<Reward*>{&pills, &unknown, nullptr}) {
        m_Owner.closed.clear();
        ItemRewardControl* popup = popupFor(reward, &m_Owner);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(textOf(popup->getNameLabel()), "");
        EXPECT_EQ(textOf(popup->getCongratulationDescriptionLabel()), "joins you");
        EXPECT_EQ(popup->getCharacterPlaceholder()->getChildrenCount(), 0u);
        // The close button's centre on screen: (120 + 370, 230 + 470).
        tap(120 + 370, 230 + 470);
        EXPECT_EQ(m_Owner.closed, std::vector<ItemRewardControl*>{popup});
        EXPECT_NE(popup->getParent(), nullptr) << "the owner removes it";
        popup->removeFromParentAndCleanup(true);
    }

    NPCReward hero;
    hero.m_ModelID = kHero;
    // With no responder, tapping close must leave the popup in place, and the recorder keeps at
    // most the one entry left from the loop's last pass.
    ItemRewardControl* alone = popupFor(&hero, nullptr);
    ASSERT_NE(alone, nullptr);
    tap(120 + 370, 230 + 470);
    EXPECT_NE(alone->getParent(), nullptr);
    EXPECT_TRUE(m_Owner.closed.size() <= 1u);
}

TEST_F(RewardPopupsTest, LevelUpShowsItsPanelWhenTheLightHasRisen)
{
    PlayerUpgradeRewardControl* popup = levelUp(30, 12);
    ASSERT_NE(popup, nullptr);
    // The hook adds the popup at z order 100.
    EXPECT_EQ(popup->getZOrder(), 100);
    EXPECT_EQ(textOf(popup->getLevelLabel()), "12");
    EXPECT_EQ(textOf(popup->getYuanbaoLabel()), "30");
    CCSprite* light = popup->getEffectSprite();
    CCSprite* glow = dynamic_cast<CCSprite*>(light->getChildByTag(5));
    ASSERT_NE(glow, nullptr);
    EXPECT_FALSE(popup->getMainBody()->isVisible());

    tick(1.0f / 60);  // the effect starts on the first frame
    // 1/60 + 1.45 s in, the glows must still be fully opaque.
    tick(1.45f);
    EXPECT_EQ(glow->getOpacity(), 255) << "the glows wait 1.5 s";
    tick(0.3f);  // 1.77 s into the rise
    EXPECT_TRUE(light->isVisible());
    EXPECT_FALSE(popup->getMainBody()->isVisible());
    // 1.77 s in, the light must be above 300 + 6 * 20 = 420; it ends at exactly 300 + 7 * 20 =
    // 440.
    EXPECT_GT(light->getPositionY(), 300 + 6 * 20);
    // At most 12 frames of 1/60 s (0.2 s) are stepped until the light hides. On every frame the
    // panel's visibility must be the opposite of the light's, so the swap happens within a single
    // frame.
    for (int frame = 0; frame < 12 && light->isVisible(); ++frame) {
        tick(1.0f / 60);
        EXPECT_NE(popup->getMainBody()->isVisible(), light->isVisible()) << "shown as the light hides";
    }
    EXPECT_FALSE(light->isVisible());
    EXPECT_FLOAT_EQ(light->getPositionY(), 300 + 7 * 20);
    EXPECT_EQ(glow->getOpacity(), 0);
    // (320, 620) lies inside the blue upbody.png panel centred at (320, 600), which can only be
    // drawn once the panel is shown.
    EXPECT_EQ(drawnAt(SceneManager::sharedManager()->getMainScene(), 320, 620), kBlue);
}

// The confirm button answers ahead of a menu asked before the layouts' menus; taps
// elsewhere end on the blank menu and reach nothing under the popup.
TEST_F(RewardPopupsTest, LevelUpConfirmAnswersFirstAndOtherTapsAreSwallowed)
{
    // A layer under the popup holds two tappable items, and both record their taps in under.
    Taps under;
    CCLayer* below = CCLayer::create();
    SceneManager::sharedManager()->getMainScene()->addChild(below);
    CCMenuItemImage* eager = tappableItem(below, "item.png", 320, 450, &under);
    // This menu gets priority -500 and sits exactly under the confirm button at (320, 450).
    static_cast<CCMenu*>(eager->getParent())->setTouchPriority(-500);
    tappableItem(below, "item.png", 100, 800, &under);
    // This menu gets -127 and sits at (100, 800), where only the popup's blank menu covers it.
    static_cast<CCMenu*>(below->getChildren()->lastObject())->setTouchPriority(-127);

    PlayerUpgradeRewardControl* popup = levelUp(5, 2);
    ASSERT_NE(popup, nullptr);
    // Held so the popup stays alive after confirm removes it from its parent, which lets the test
    // check getParent.
    CCRefPtr<PlayerUpgradeRewardControl> hold(popup);
    tick(0.5f);  // while the light still rises
    tap(100, 800);
    EXPECT_EQ(under.count, 0) << "swallowed by the blank menu";
    EXPECT_NE(popup->getParent(), nullptr);
    tap(320, 450);
    EXPECT_EQ(popup->getParent(), nullptr) << "confirm removes the popup";
    EXPECT_EQ(under.count, 0) << "asked before the menu at -500";
}

} // namespace
