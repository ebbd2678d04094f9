// The sample set's hero screens read through the screens themselves and drawn: the
// fight-team panel with the sample heroes' cards, the card page with its review panel and
// strip (sub-files) and the light's animation from the shared list, and the roster's rows.
#include "cocoa/CCRefPtr.h"
#include "Data/ObjParseEngine.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Player/GameAchievement.h"
#include "SampleCampaign.h"
#include "SampleSetTest.h"
#include "Screens/Hero/HeroCardInfoControl.h"
#include "Screens/Hero/HeroCardReviewControl.h"
#include "Screens/Hero/HeroTeamControl.h"
#include "Screens/Hero/NPCAssetsTableControl.h"
#include "Screens/Hero/NPCInfoControl.h"
#include "UI/UIServices.h"

using namespace cc;

namespace {

class HeroSampleLayoutsTest : public sampletest::SampleSetTest {
protected:
    void SetUp() override
    {
        sampletest::ensureSampleApplication();
        SampleSetTest::SetUp();
        UIServices::install();
        ObjParseEngine* tables = ResourceManage::sharedResourceMange()->getObjParseEngine();
        ASSERT_TRUE(tables->loadNpcBase("NpcBase.obj"));
        ASSERT_TRUE(tables->loadEquipBase("EquipBase.obj"));
        ASSERT_TRUE(tables->loadDataModel("DataModel.obj"));
        GameDataManager::sharedManager()->loadScriptConfig();
        for (const char* sheet : {"QUV_Texture_UI.plist", "QUV_Texture_UI_2.plist", "QUV_Texture_Cards_1.plist"})
            CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
        CCAnimationCache::sharedAnimationCache()->addAnimationsWithFile("Animations.plist");
        GameDataManager* data = GameDataManager::sharedManager();
        for (unsigned model : {102u, 103u, 104u, 105u})
            data->addHero(model * 10, model, 5, sample::unitModel(model)->quality, 0);
        for (unsigned model : {102u, 103u, 104u})
            data->m_GameAchievement->appendFightHero(data->m_GameAchievement->getHero(model * 10));
    }

    // The screens are never in a running scene, so nothing removes them with a cleanup:
    // their looping actions would keep them (and the action manager they hold) to the end.
    void TearDown() override
    {
        for (const CCRefPtr<CCNode>& screen : m_Screens)
            screen->cleanup();
        m_Screens.clear();
        SampleSetTest::TearDown();
    }

    template <class Screen>
    Screen* kept(Screen* screen)
    {
        if (screen)
            m_Screens.emplace_back(screen);
        return screen;
    }

    std::vector<CCRefPtr<CCNode>> m_Screens;
};

TEST_F(HeroSampleLayoutsTest, TeamCardPageAndRosterReadTheirMembersAndDraw)
{
    ASSERT_NE(CCAnimationCache::sharedAnimationCache()->animationByName("QUV_Anim_Hero_Light_Background"), nullptr);

    HeroTeamControl* team = kept(HeroTeamControl::control());
    ASSERT_NE(team, nullptr);
    ASSERT_NE(team->getTeamMenu(), nullptr);
    EXPECT_EQ(team->getTeamMenu()->getChildrenCount(), 5u);
    team->setPosition(CCPoint(320, 662));
    team->updateControl();
    EXPECT_EQ(team->getTeamHeroes().size(), 3u);
    EXPECT_TRUE(team->slotItem(3)->isVisible()) << "one model waits";
    EXPECT_FALSE(team->slotItem(4)->isVisible());
    EXPECT_GT(drawnPixels(team), 20);

    HeroCardInfoControl* page = kept(HeroCardInfoControl::control());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->getCardReview(), nullptr);
    ASSERT_NE(page->getSwitchTeamControl(), nullptr);
    page->updateHeroCardInfo(GameDataManager::sharedManager()->m_GameAchievement->m_HeroFightOrder[1]);
    HeroCardReviewControl* review = page->getCardReview();
    for (const char* member : {"m_NameLabel", "m_LevelLabel", "m_EXPLabel", "m_HPLabel", "m_AttackLabel", "m_DefenceLabel"})
        EXPECT_NE(review->label(member), nullptr) << member;
    for (const char* member : {"m_Avatar", "m_WeaponMenuItem", "m_ArmorMenuItem", "m_DecorationMenuItem",
                               "m_HuanjiangMenuItem", "m_ShengjiMenuItem", "m_JinjieMenuItem"})
        EXPECT_NE(review->item(member), nullptr) << member;
    EXPECT_NE(review->getExpSlider(), nullptr);
    EXPECT_EQ(review->label("m_LevelLabel")->getString(), std::string("5"));
    page->setPosition(CCPoint(320, 480));
    EXPECT_GT(drawnPixels(page), 100);
    // Placed as the home menu places it, the page's blank menu leaves the 96 points of the
    // system bar free: its buttons are the way off the page.
    ASSERT_NE(page->getBlankMenu(), nullptr);
    EXPECT_GE(page->getBlankMenu()->convertToWorldSpace(CCPoint(0, 0)).y, 96.0f - 0.5f);

    NPCAssetsTableControl* roster = kept(NPCAssetsTableControl::control());
    ASSERT_NE(roster, nullptr);
    roster->updateTable();
    ASSERT_EQ(roster->getHeroes().size(), 4u);
    NPCInfoControl* row = dynamic_cast<NPCInfoControl*>(roster->getHeroTable()->cellAtIndex(0));
    ASSERT_NE(row, nullptr);
    EXPECT_NE(row->getUpgradeMenuItem(), nullptr);
    EXPECT_EQ(row->getLevelLabel()->getString(), std::string("等级: 5"));
    roster->setPosition(CCPoint(320, 480));
    EXPECT_GT(drawnPixels(roster), 100);
}

} // namespace
