// The sample set's layouts of the result screens, read by the screens themselves with
// every member bound, and drawn offscreen.
#include "../sample/SampleSetTest.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "Data/JiesuanModel.h"
#include "Data/Reward.h"
#include "label_nodes/CCLabelTTF.h"
#include "LogCapture.h"
#include "math/kmGL.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Screens/Campaign/BattleFinishControl.h"
#include "Screens/Campaign/ChapterCompleteMenu.h"
#include "Screens/Campaign/JiesuanLoseControl.h"
#include "Screens/Campaign/JiesuanWinControl.h"
#include "Screens/Social/ItemRewardControl.h"
#include "Screens/Social/PlayerUpgradeRewardControl.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/SliderControl.h"
#include "UI/UIServices.h"
#include "../ui/UITestSupport.h"

using namespace cc;

namespace {

// Reads the sample set's own layouts rather than the generated ones, so it checks that those files
// bind every member each screen expects.
class SampleResultLayoutsTest : public sampletest::SampleSetTest {
protected:
    void SetUp() override
    {
        // The suite's UI tests made the process's one application already when they ran first.
        uitest::ensureTestApplication();
        SampleSetTest::SetUp();
        UIServices::install();
        // The UI sheet goes into the frame cache before any screen is built, so frames the layouts
        // take from it can be found.
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("QUV_Texture_UI.plist");
    }

};

TEST_F(SampleResultLayoutsTest, EveryResultScreenReadsItsMembersAndDraws)
{
    // Captures the log for the whole test; the last check fails if the text "gives no" appears
    // anywhere, and it prints the full log.
    testsupport::LogCapture log;

    CCRefPtr<BattleFinishControl> banner(BattleFinishControl::control());
    ASSERT_TRUE(banner);
    // The same banner is switched through all three types. Each type must have a light and two
    // texts, and only the fail type lacks a star.
    for (int type : {kBattleFinishTypeWin, kBattleFinishTypeEnd, kBattleFinishTypeFail}) {
        banner->setControlType(type);
        EXPECT_NE(banner->getCurrentLight(), nullptr);
        EXPECT_NE(banner->getCurrentTextBattle(), nullptr);
        EXPECT_NE(banner->getCurrentTextState(), nullptr);
        EXPECT_EQ(banner->getCurrentStar() != nullptr, type != kBattleFinishTypeFail);
        // The drawn-pixel counts are only lower bounds showing that something visible was drawn.
        EXPECT_GT(drawnPixels(banner.get()), 20) << type;
    }

    CCRefPtr<JiesuanWinControl> victory(JiesuanWinControl::control());
    ASSERT_TRUE(victory);
    for (CCNode* member : std::initializer_list<CCNode*>{
             victory->getConfirmMenuItem(), victory->getTongguanTimeLabel(), victory->getWujiangNumLabel(),
             victory->getTongqianGetInBattleLabel(), victory->getTongqianGetAfterBattleLabel(), victory->getWeiwangLabel(),
             victory->getPlayerLevelLabel(), victory->getZhandouliLabel(), victory->getStatusPerfect(),
             victory->getStatusPass(), victory->getPrestigeBar(), victory->getItemMenu(), victory->getLabelNode()})
        EXPECT_NE(member, nullptr);
    // The sample layout must have exactly three reward slots in its item menu.
    EXPECT_EQ(victory->getItemMenu()->getChildrenCount(), 3u);
    JiesuanModel settlement;
    // A settlement with result "perfect" is applied before drawing, so the screen draws after a
    // real update.
    settlement.m_Result = "perfect";
    victory->updateJiesuan(settlement);
    EXPECT_GT(drawnPixels(victory.get()), 200);

    CCRefPtr<JiesuanLoseControl> defeat(JiesuanLoseControl::control());
    ASSERT_TRUE(defeat);
    EXPECT_NE(defeat->getConfirmMenuItem(), nullptr);
    EXPECT_NE(defeat->getFailReasonLabel(), nullptr);
    EXPECT_NE(defeat->getZhandouliLabel(), nullptr);
    EXPECT_GT(drawnPixels(defeat.get()), 200);

    CCRefPtr<ChapterCompleteMenu> chapter(ChapterCompleteMenu::menu());
    ASSERT_TRUE(chapter);
    for (CCNode* member : std::initializer_list<CCNode*>{
             chapter->getTitleLabel(), chapter->getCongratulationLabel(), chapter->getDollarRewardLabel(),
             chapter->getCopperRewardLabel(), chapter->getChallengeHardMenuItem(), chapter->getChallengeNextMenuItem()})
        EXPECT_NE(member, nullptr);
    EXPECT_GT(drawnPixels(chapter.get()), 300);

    CCRefPtr<ItemRewardControl> item(ItemRewardControl::control());
    ASSERT_TRUE(item);
    for (CCNode* member : std::initializer_list<CCNode*>{
             item->getNameLabel(), item->getDescriptionLabel(), item->getCharacterPlaceholder(),
             item->getCongratulationNameLabel(), item->getCongratulationDescriptionLabel(),
             item->getEquipCongratulationLabel(), item->getCloseButtonMenuItem()})
        EXPECT_NE(member, nullptr);
    // Placed at the screen's centre (320, 480) before drawing.
    item->setPosition(CCPoint(320, 480));
    EXPECT_GT(drawnPixels(item.get()), 100);

    CCRefPtr<PlayerUpgradeRewardControl> levelUp(PlayerUpgradeRewardControl::control());
    ASSERT_TRUE(levelUp);
    for (CCNode* member : std::initializer_list<CCNode*>{levelUp->getLevelLabel(), levelUp->getYuanbaoLabel(),
                                                         levelUp->getConfirmMenuItem(), levelUp->getBlankMenu(),
                                                         levelUp->getMainBody(), levelUp->getEffectSprite()})
        EXPECT_NE(member, nullptr);
    // This assertion stops the test before the two tag lookups, which would otherwise run on a
    // null effect sprite.
    ASSERT_NE(levelUp->getEffectSprite(), nullptr);
    EXPECT_NE(levelUp->getEffectSprite()->getChildByTag(5), nullptr);
    EXPECT_NE(levelUp->getEffectSprite()->getChildByTag(6), nullptr);

    EXPECT_EQ(log.text.find("gives no"), std::string::npos) << log.text;
}

} // namespace
