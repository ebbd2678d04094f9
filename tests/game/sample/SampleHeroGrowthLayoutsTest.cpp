// The sample set's hero growth layouts read through the screens' own loaders, over a hero
// of the sample game, and drawn offscreen over the running scene.
#include "CCDirector.h"
#include "CCScheduler.h"
#include "Data/CharacterAttribute.h"
#include "Data/ObjParseEngine.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "math/kmGL.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "SampleCampaign.h"
#include "SampleSetTest.h"
#include "Screens/Hero/HeroBasicInfoPanel.h"
#include "Screens/Hero/HeroConsumeCell.h"
#include "Screens/Hero/HeroConsumeTableControl.h"
#include "Screens/Hero/HeroDescriptionControl.h"
#include "Screens/Hero/HeroEvolveControl.h"
#include "Screens/Hero/HeroReplaceTableControl.h"
#include "Screens/Hero/HeroUpgradeControl.h"
#include "Screens/Hero/HeroXiejiaControl.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/CardLargeControl.h"
#include "UI/CardSmallControl.h"
#include "UI/SliderControl.h"
#include "UI/UIServices.h"

using namespace cc;

namespace {

class SampleHeroGrowthLayoutsTest : public sampletest::SampleSetTest {
protected:
    void SetUp() override
    {
        sampletest::ensureSampleApplication();
        SampleSetTest::SetUp();
        UIServices::install();
        scene = SceneManager::sharedManager()->getMainScene();
        // The main scene is run and drawn once here, so that `scene`, which drawnAt later visits
        // on its own, is already the one the director shows.
        director->runWithScene(scene);
        director->drawScene();
        // The object tables and the script config are loaded before the hero is added and before
        // any screen is built, because the tests read the sample hero's model and level through
        // these loaders.
        ObjParseEngine* tables = ResourceManage::sharedResourceMange()->getObjParseEngine();
        ASSERT_TRUE(tables->loadNpcBase("NpcBase.obj"));
        ASSERT_TRUE(tables->loadEquipBase("EquipBase.obj"));
        ASSERT_TRUE(tables->loadDataModel("DataModel.obj"));
        ASSERT_TRUE(tables->loadLevelUp("Levelup.obj"));
        GameDataManager::sharedManager()->loadScriptConfig();
        // These sheets are registered up front so that sprite frames named in the hero layouts can
        // be found by name when each control is built.
        for (const char* sheet : {"QUV_Texture_UI.plist", "QUV_Texture_UI_2.plist", "QUV_Texture_UI_Controls.plist",
                                  "QUV_Texture_Cards_1.plist"})
            CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
        // The 12 passed here is the level that the description test later expects to read back as
        // the label text "12".
        hero = GameDataManager::sharedManager()->addHero(7, sample::kStartingWarrior, 12, 2, 1);
        ASSERT_NE(hero, nullptr);
        hero->setExp(40);
    }

    void TearDown() override
    {
        // end only takes effect on the director's next pass, so mainLoop is run at once to carry
        // it out; the director is then fetched again, so the base TearDown works on the current
        // one rather than the ended one.
        director->end();
        director->mainLoop();
        director = CCDirector::sharedDirector();
        SampleSetTest::TearDown();
    }

    // Clears the screen, resets the modelview matrix to identity so the scene lands at screen
    // coordinates, draws the whole scene and reads back one pixel; a nonzero alpha means something
    // was drawn there, so call it only after the controls under test are in place.
    testsupport::Pixel drawnAt(int x, int y)
    {
        clear();
        kmGLMatrixMode(KM_GL_MODELVIEW);
        kmGLLoadIdentity();
        scene->visit();
        return testsupport::readPixel(x, y);
    }

    static std::string textOf(CCLabelTTF* label) { return label ? label->getString() : "<none>"; }

    CCScene* scene = nullptr;
    CharacterAttribute* hero = nullptr;
};

TEST_F(SampleHeroGrowthLayoutsTest, DescriptionAndDismantleShowTheSampleHero)
{
    // Each control() builds its screen from the set's layout; the ASSERT that follows stops the
    // test before any unbound member is used.
    HeroDescriptionControl* description = HeroDescriptionControl::control();
    ASSERT_NE(description, nullptr);
    ASSERT_TRUE(description->getCardAvatar() && description->getBasicInfoPanel() && description->getXiejiaMenuItem() &&
                description->getCloseMenuItem() && description->getSpecialSkillIcon() &&
                description->getHeroDescriptionLabel());
    EXPECT_EQ(description->getExclusiveLabels().size(), 3u);
    // presentHero fills the bound members from the hero; the checks after it read the level, the
    // description text, the card frame and the experience slider back from them.
    description->presentHero(hero);
    EXPECT_EQ(textOf(description->getBasicInfoPanel()->getLevelLabel()), "12");
    EXPECT_EQ(textOf(description->getHeroDescriptionLabel()), sample::unitModel(sample::kStartingWarrior)->description);
    EXPECT_NE(description->getCardAvatar()->getCardFrame(), nullptr);
    EXPECT_NE(description->getBasicInfoPanel()->getExpSlider(), nullptr);
    // The popup's panel covers the middle of the screen.
    EXPECT_GT(drawnAt(320, 200).a, 0);

    HeroXiejiaControl* dismantle = HeroXiejiaControl::control();
    ASSERT_NE(dismantle, nullptr);
    ASSERT_EQ(dismantle->getCardNodes().size(), 3u);
    // The small card is found as the child tagged 1 under the first of the three card nodes.
    EXPECT_NE(dynamic_cast<CardSmallControl*>(dismantle->getCardNodes()[0]->getChildByTag(1)), nullptr);
    EXPECT_TRUE(dismantle->getJJDLabel() && dismantle->getOwnedYuanbaoLabel() && dismantle->getCostYuanbaoLabel() &&
                dismantle->getConfirmMenuItem());
}

TEST_F(SampleHeroGrowthLayoutsTest, TablesAndGrowthScreensReadTheirMembers)
{
    HeroReplaceTableControl* replace = HeroReplaceTableControl::control();
    ASSERT_NE(replace, nullptr);
    EXPECT_TRUE(replace->getTableView() && replace->getBlankMenu() && replace->getPlaceholderMenu());
    HeroReplaceCell* replaceRow = HeroReplaceCell::control();
    ASSERT_NE(replaceRow, nullptr);
    EXPECT_TRUE(replaceRow->getCardAvatar() && replaceRow->getReplaceMenuItem() && replaceRow->getTypeIcon() &&
                replaceRow->getShangzhenNode() && replaceRow->getNameLabel() && replaceRow->getMenu());
    // Filling the row from the hero is what must leave its type icon showing.
    replaceRow->updateHeroCell(hero);
    EXPECT_TRUE(replaceRow->getTypeIcon()->isVisible());

    HeroConsumeTableControl* materials = HeroConsumeTableControl::control();
    ASSERT_NE(materials, nullptr);
    EXPECT_NE(materials->getTableView(), nullptr);
    HeroConsumeCell* materialRow = HeroConsumeCell::control();
    ASSERT_NE(materialRow, nullptr);
    EXPECT_TRUE(materialRow->getCardAvatar() && materialRow->getConsumeMenuItem() && materialRow->getAvatarMenu() &&
                materialRow->getHealthValueLabel());

    HeroUpgradeControl* upgrade = HeroUpgradeControl::control();
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(upgrade->getSlots().size(), 4u);
    EXPECT_TRUE(upgrade->getBasicInfoPanel() && upgrade->getCardAvatar() && upgrade->getFilterCardMenuItem() &&
                upgrade->getUpgradeMenuItem() && upgrade->getEXPFullNeedLabel());

    HeroEvolveControl* evolve = HeroEvolveControl::control();
    ASSERT_NE(evolve, nullptr);
    EXPECT_TRUE(evolve->getCardAvatarBeforeEvolve() && evolve->getCardAvatarAfterEvolve() &&
                evolve->getBasicInfoPanelBeforeEvolve() && evolve->getBasicInfoPanelAfterEvolve() &&
                evolve->getConsumeCard() && evolve->getConsumeJJDNode() && evolve->getConsumeCardNode() &&
                evolve->getEvolveMenuItem() && evolve->getCardAnimationSprite());
    EXPECT_FALSE(evolve->getAnimationNode()->isVisible());
}

TEST_F(SampleHeroGrowthLayoutsTest, UpgradeAndEvolveEffectsAreInTheSet)
{
    // Each animation list is paired with the names it has to contain, so a missing file or entry
    // is reported under its own name.
    for (const auto& [list, names] :
         {std::make_pair("HeroUpgradeAnimations.plist",
                         std::vector<const char*>{"QUV_Hero_Upgrade_Begin", "QUV_Hero_Upgrade_Card_Fly", "QUV_Hero_Upgrade_End"}),
          std::make_pair("HeroEvolveAnimation.plist", std::vector<const char*>{"QUV_Character_Evolve", "QUV_Effect_Attribute_Add"})}) {
        CCDictionary* animations = ResourceManage::animationsOfFile(list);
        ASSERT_NE(animations, nullptr) << list;
        for (const char* name : names)
            EXPECT_NE(animations->objectForKey(name), nullptr) << name;
    }
    // The card-fly frames come from their own sheet, which is loaded here and checked through its
    // first frame.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("QUV_Texture_Effect_Upgrade.plist");
    EXPECT_NE(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("QUV_Hero_Upgrade_Card_Fly_1.png"), nullptr);
}

} // namespace
