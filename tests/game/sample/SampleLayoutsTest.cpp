// The sample set's layouts read through the UI kit as the game reads them, with the kit's
// shared classes installed, and drawn offscreen over the running scene.
#include <memory>
#include <string>

#include "Battle/BattleGuideControls.h"
#include "Battle/GameScene.h"
#include "CCBReader/CCSpriteLoader.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "Data/ObjParseEngine.h"
#include "Data/ResourceManage.h"
#include "DrawTest.h"
#include "Helper/QuvUtils.h"
#include "LogCapture.h"
#include "Player/GameDataManager.h"
#include "CampaignLayouts.h"
#include "SampleCampaign.h"
#include "SampleLayouts.h"
#include "SampleSetTest.h"
#include "TempFolders.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "math/kmGL.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCApplication.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "Flow/SettingsControl.h"
#include "Screens/Campaign/ChapterInfoControl.h"
#include "Screens/Campaign/ChapterMapControl.h"
#include "Screens/Campaign/LevelInfoControl.h"
#include "UI/CardSmallControl.h"
#include "Screens/Social/FriendHelpTableControl.h"
#include "sprite_nodes/CCAnimation.h"
#include "support/user_default/CCUserDefault.h"
#include "textures/CCTextureCache.h"
#include "UI/AlertControl.h"
#include "UI/BadgeControl.h"
#include "UI/HintControl.h"
#include "UI/IndicatorControl.h"
#include "UI/LoadingEffectControl.h"
#include "UI/SceneManager.h"
#include "UI/ScrollViewPro.h"
#include "UI/UIServices.h"

using namespace cc;

namespace {

class SampleLayoutsTest : public sampletest::SampleSceneTest {};

// Compares a pixel with an opaque colour written as 0xRRGGBB, passing the tolerance through to
// nearPixel; the default of 24 applies unless a caller widens it.
bool near(const testsupport::Pixel& pixel, uint32_t rgb, int tolerance = 24)
{
    // Each shift keeps its low byte through the uint8_t cast: 0x233047 gives red 0x23, green 0x30
    // and blue 0x47, with alpha fixed at 255.
    return testsupport::nearPixel(pixel, {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255}, tolerance);
}

// Every layout listed as a button face must read back as a CCSprite at least 56 points wide, and
// reading all of them must log nothing containing "not".
TEST_F(SampleLayoutsTest, EveryButtonFaceIsASpriteWithItsPicture)
{
    // The capture is opened before the loop, so messages from every file's read gather in one log.
    testsupport::LogCapture log;
    for (const std::string& file : samplelayouts::buttonFaceLayouts()) {
        // The root is built with the sprite loader; a null result fails the dynamic_cast check
        // below just as a node of another class would.
        CCNode* node = ResourceManage::sharedResourceMange()->readNodeGraphFromFile(
            "CCSprite", extension::CCSpriteLoader::loader(), file.c_str());
        auto* face = dynamic_cast<CCSprite*>(node);
        ASSERT_NE(face, nullptr) << file;
        EXPECT_GE(face->getContentSize().width, 56) << file;
    }
    // Checked once after all files are read: any captured text holding the substring "not" fails
    // the test, and the whole log is printed with it.
    EXPECT_EQ(log.text.find("not"), std::string::npos) << log.text;
}

// A confirm-and-cancel alert must carry its text in its label, have both menu items, and show
// cancel; then its panel, both faces and its text are read from the drawn scene.
TEST_F(SampleLayoutsTest, AlertShowsItsPanelTextAndButtons)
{
    AlertControl* alert = AlertControl::showAlert("确定要离开营地吗？", AlertControl::ControlTypeConfirmCancel,
                                                  kCCTextAlignmentCenter);
    ASSERT_NE(alert, nullptr);
    ASSERT_NE(alert->getAlertLabel(), nullptr);
    EXPECT_STREQ(alert->getAlertLabel()->getString(), "确定要离开营地吗？");
    ASSERT_TRUE(alert->getConfirmMenuItem() && alert->getCancelMenuItem());
    EXPECT_TRUE(alert->getCancelMenuItem()->isVisible());

    drawScene();
    // The panel's dark blue beside the text, the confirm face's orange, the cancel face's grey.
    EXPECT_TRUE(near(testsupport::readPixel(100, 360), 0x233047)) << testsupport::readPixel(100, 360);
    EXPECT_TRUE(near(testsupport::readPixel(160, 380), 0xd9822b)) << testsupport::readPixel(160, 380);
    EXPECT_TRUE(near(testsupport::readPixel(360, 380), 0x6a7078)) << testsupport::readPixel(360, 380);
    // The text is drawn in the panel's light colour somewhere along its line.
    bool lit = false;
    // Scans row 520 from x 150 up to 489, stopping at the first pixel whose red is above 180; the
    // `!lit` condition ends the loop early.
    for (int x = 150; x < 490 && !lit; ++x)
        lit = testsupport::readPixel(x, 520).r > 180;
    EXPECT_TRUE(lit);
}

// The shared hint, the indicator and the badge are each built from their layouts and checked
// through their accessors; the hint and indicator must also clear their counts when done.
TEST_F(SampleLayoutsTest, HintIndicatorAndBadgeReadTheirMembers)
{
    HintControl::showHint("体力不足");
    HintControl* hint = HintControl::getSharedHint();
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->getHintBody() && hint->getHintLabel());
    // One second passes on the scheduler before drawing, so the hint is read as it stands a second
    // after it was shown.
    tick(1.0f);
    drawScene();
    // The position is read after drawing; the sample lies 200 points left of it at the same
    // height, with a wider tolerance of 40.
    const CCPoint body = hint->getHintBody()->getPosition();
    // The body's left end, clear of the text.
    EXPECT_TRUE(near(testsupport::readPixel(int(body.x) - 200, int(body.y)), 0x233047, 40))
        << testsupport::readPixel(int(body.x) - 200, int(body.y));
    // Three more seconds, four in all, after which the hint count must be back to zero.
    tick(3.0f);
    EXPECT_EQ(HintControl::getHintCount(), 0);

    IndicatorControl* indicator = IndicatorControl::showIndicator("连接中", true);
    ASSERT_NE(indicator, nullptr);
    ASSERT_NE(indicator->getIndicatorLabel(), nullptr);
    EXPECT_STREQ(indicator->getIndicatorLabel()->getString(), "连接中");
    ASSERT_NE(indicator->getLoadingEffect(), nullptr);
    // The loading effect's circles container must hold exactly four children.
    EXPECT_EQ(indicator->getLoadingEffect()->getCirclesContainer()->getChildrenCount(), 4u);
    // Hiding must bring the indicator count to zero, so a leftover indicator would fail here
    // rather than in a later test.
    IndicatorControl::hideIndicator();
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);

    // The badge's background is a frame of the interface sheet, loaded at start-up.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("QUV_Texture_UI.plist");
    BadgeControl* badge = BadgeControl::control();
    ASSERT_NE(badge, nullptr);
    EXPECT_NE(badge->getBadgeBackground(), nullptr);
    // The count is written into the label as plain text: 12 must read "12".
    badge->updateBadge(12);
    ASSERT_NE(badge->getBadgeLabel(), nullptr);
    EXPECT_STREQ(badge->getBadgeLabel()->getString(), "12");
}

// The battle scene built by gameScene must have its layers, info controls, a four-item control
// menu and a hidden pause layer and menu, and draw its top bar; the three tap overlays must each
// have a 640-wide blank menu.
TEST_F(SampleLayoutsTest, BattleSceneAndItsTutorialOverlaysReadTheirMembers)
{
    GameScene* battle = GameScene::gameScene();
    ASSERT_NE(battle, nullptr);
    EXPECT_NE(battle->getLevelLayer(), nullptr);
    EXPECT_NE(battle->getUILayer(), nullptr);
    EXPECT_NE(battle->getPlayerInfoControl(), nullptr);
    EXPECT_NE(battle->getNormalMissionInfo(), nullptr);
    ASSERT_NE(battle->getControlMenu(), nullptr);
    EXPECT_EQ(battle->getControlMenu()->getChildrenCount(), 4u);
    ASSERT_TRUE(battle->getPauseLayer() && battle->getPauseMenu());
    EXPECT_TRUE(battle->getPauseQuitItem() && battle->getPauseContinueItem());
    // Paused only when asked.
    EXPECT_FALSE(battle->getPauseLayer()->isVisible());
    EXPECT_FALSE(battle->getPauseMenu()->isVisible());
    // The scene is visited directly instead of through drawScene, so the buffer is cleared and the
    // modelview matrix reset to identity by hand; without the reset the draw would carry whatever
    // transform was last current.
    clear();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    battle->visit();
    // The dark blue top bar over the field's place, the field itself still empty.
    const testsupport::Pixel bar = testsupport::readPixel(200, 920);
    // A hue test rather than an exact colour: blue must exceed red by more than 15 and itself be
    // above 40.
    EXPECT_TRUE(bar.b > bar.r + 15 && bar.b > 40) << bar;
    // Alpha 0 at the centre means nothing was drawn there after the clear.
    EXPECT_EQ(testsupport::readPixel(320, 480).a, 0);

    EXPECT_NE(BattleGuideSlideRightControl::control(), nullptr);
    EXPECT_NE(BattleGuideSlideUpControl::control(), nullptr);
    // The three overlays are checked through their shared BattleGuideTapControl type; the slide
    // overlays above are only required to build.
    for (BattleGuideTapControl* tap : std::initializer_list<BattleGuideTapControl*>{
             BattleGuideEatXiangbingControl::control(), BattleGuideCollideControl::control(),
             BattleGuideEatItemControl::control()}) {
        ASSERT_NE(tap, nullptr);
        ASSERT_NE(tap->getBlankMenu(), nullptr);
        EXPECT_EQ(tap->getBlankMenu()->getContentSize().width, 640);
    }
}

// The campaign road's layouts over the preloaded sheets and the shared animation list: the
// map's members and a city per chapter (the first open and burning for a new player),
// drawn; the stage list with its rows and the rows' cards; the picker and its row.
TEST_F(SampleLayoutsTest, CampaignRoadScreensReadTheirMembersAndDrawTheMap)
{
    // Tables and the script config are loaded before any control is built; getChapterStageInfo
    // further down reads the config loaded here.
    ObjParseEngine* tables = ResourceManage::sharedResourceMange()->getObjParseEngine();
    ASSERT_TRUE(tables->loadNpcBase("NpcBase.obj"));
    ASSERT_TRUE(tables->loadEquipBase("EquipBase.obj"));
    GameDataManager::sharedManager()->loadScriptConfig();
    for (const char* sheet : {"QUV_Texture_UI.plist", "QUV_Texture_UI_2.plist", "QUV_Texture_UI_4.plist",
                              "QUV_Texture_UI_5.plist", "QUV_Texture_Cards_1.plist", "QUV_Texture_Chaptermap_1.plist"})
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
    CCAnimationCache::sharedAnimationCache()->addAnimationsWithFile("Animations.plist");
    // The fire animation must be in the cache from Animations.plist with exactly four frames.
    CCAnimation* fire = CCAnimationCache::sharedAnimationCache()->animationByName("QUV_Effect_City_OnFire");
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->getFrames()->count(), 4u);

    ChapterMapControl* map = ChapterMapControl::control();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->getTabNormal() && map->getTabHard() && map->getTitleBackground() && map->getScrollView());
    // Placed at 320, 480 and added to the scene so drawScene draws it and its items have world
    // positions.
    map->setPosition(CCPoint(320, 480));
    scene->addChild(map);
    // For every chapter, the item under index 0 must be enabled only for chapter 1 (chapter 2
    // expects false), and an item under index 1 must exist.
    for (const sample::Chapter& chapter : sample::campaign()) {
        CCMenuItemImage* city = map->getChapterItem(0, chapter.number);
        ASSERT_NE(city, nullptr) << chapter.number;
        EXPECT_EQ(city->isEnabled(), chapter.number == 1);
        ASSERT_NE(map->getChapterItem(1, chapter.number), nullptr);
    }
    // Chapter 1 at three quarters of the view's height, the map filling the view.
    EXPECT_TRUE(map->getScrollView()->getContentOffset().equals(CCPointZero));
    // The scheduler runs for 0.2 seconds so scheduled updates happen before the map is drawn.
    tick(0.2f);
    drawScene();
    const CCPoint first = map->getChapterItem(0, 1)->getPosition();
    // The city is sampled at a fixed offset of 30 and 180 from its item's position: it must be
    // drawn (alpha above 0) and redder than blue.
    const testsupport::Pixel city = testsupport::readPixel(int(30 + first.x), int(180 + first.y));
    EXPECT_GT(city.a, 0);
    EXPECT_GT(city.r, city.b) << "fire or walls over the city, not the blue-green map: " << city;
    const testsupport::Pixel ground = testsupport::readPixel(40, 300);
    EXPECT_GT(ground.g, ground.r) << "the map's fields: " << ground;
    {
        // The city's name plate hangs below the town, covering none of it: where the plate's
        // face lies, the city drawn without it shows only the map.
        CCMenuItemImage* item = map->getChapterItem(0, 1);
        // The plate is the first child sprite of the item whose own first child is a CCLabelTTF;
        // the loop guards against an item with no children.
        CCSprite* plate = nullptr;
        CCArray* children = item->getChildren();
        for (unsigned int i = 0; children && i < children->count() && !plate; ++i) {
            CCSprite* sprite = dynamic_cast<CCSprite*>(children->objectAtIndex(i));
            if (sprite && sprite->getChildren() && sprite->getChildren()->count() > 0 &&
                dynamic_cast<CCLabelTTF*>(sprite->getChildren()->objectAtIndex(0)))
                plate = sprite;
        }
        ASSERT_NE(plate, nullptr);
        const CCSize size = plate->getContentSize();
        const float face = float(samplelayouts::kNamePlateFace);
        // The face band is centred in the plate's height, from (h - face) / 2 to (h + face) / 2 in
        // the plate's space; with, say, a 60-high plate and a 40-high face that is 10 to 50, then
        // taken to world space.
        const CCPoint low = plate->convertToWorldSpace(CCPoint(0, (size.height - face) / 2));
        const CCPoint high = plate->convertToWorldSpace(CCPoint(size.width, (size.height + face) / 2));
        auto plateArea = [&] {
            drawScene();
            std::vector<testsupport::Pixel> pixels;
            // Every second pixel inside the band is read, starting one in from the low edges and
            // stopping short of the high ones.
            for (int y = int(low.y) + 1; y < int(high.y); y += 2)
                for (int x = int(low.x) + 1; x < int(high.x); x += 2)
                    pixels.push_back(testsupport::readPixel(x, y));
            return pixels;
        };
        // Order matters: hiding the plate first draws the city alone, hiding the item next draws
        // the map alone, and both are shown again so later drawing sees the map as before.
        plate->setVisible(false);
        const std::vector<testsupport::Pixel> withCity = plateArea();
        item->setVisible(false);
        const std::vector<testsupport::Pixel> mapOnly = plateArea();
        item->setVisible(true);
        plate->setVisible(true);
        ASSERT_EQ(withCity.size(), mapOnly.size());
        ASSERT_FALSE(withCity.empty());
        int covered = 0;
        for (size_t i = 0; i < withCity.size(); ++i)
            covered += !testsupport::nearPixel(withCity[i], mapOnly[i], 6);
        EXPECT_EQ(covered, 0) << "of " << withCity.size() << " points under the plate from " << low.y << " to " << high.y;
    }

    ChapterInfoControl* stages = ChapterInfoControl::control();
    ASSERT_NE(stages, nullptr);
    ASSERT_TRUE(stages->getTableView() && stages->getTitleLabel() && stages->getDescriptionLabel());
    scene->addChild(stages);
    // Chapter 1's stage info comes from the config loaded above; a new player's list must hold
    // exactly one row.
    stages->showChapter(GameDataManager::sharedManager()->scriptConfig().getChapterStageInfo(1), 0, false);
    ASSERT_EQ(stages->getRows().size(), 1u) << "a new player sees the first stage";
    LevelInfoControl* row = dynamic_cast<LevelInfoControl*>(stages->getTableView()->cellAtIndex(0));
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->getStageNameLabel()->getString(), sample::campaign()[0].stages[0].name);
    ASSERT_NE(row->getAvatarCard(), nullptr);
    EXPECT_NE(row->getAvatarCard()->getCardFrame(), nullptr);
    EXPECT_TRUE(row->getPassResultSprite() && row->getCopperRewardLabel() && row->getNPCRewardLabel());

    // The picker and its cell are built on their own and never added to the scene; only their
    // members are checked.
    FriendHelpTableControl* picker = FriendHelpTableControl::control();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->getTableView() && picker->getSkipMenuItem() && picker->getReturnMenuItem());
    FriendHelpCell* helper = FriendHelpCell::control();
    ASSERT_NE(helper, nullptr);
    EXPECT_TRUE(helper->getNameLabel() && helper->getLevelLabel() && helper->getHelpHeroLabel() &&
                helper->getFriendIcon() && helper->getAvatarCard() && helper->getHelpButtonNode());
}

// The settings panel opens on the first four of its six rows, in its frame: the music and
// sound switches first. Each row spans the list with its title, and a switch shows whether
// it is on.
TEST_F(SampleLayoutsTest, SettingsOpenOnTheirFirstRowsEachWithItsTitleAndSwitchesShowTheirState)
{
    for (const char* sheet : {"QUV_Texture_UI.plist", "QUV_Texture_UI_2.plist", "QUV_Texture_UI_4.plist"})
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
    SettingsControl* panel = SettingsControl::control();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->getScrollView(), nullptr);
    // Positioned and added to the scene so the world-space boxes below reflect where the panel is
    // drawn.
    panel->setPosition(CCPoint(320, 468));
    scene->addChild(panel);
    // A world rectangle from the node's origin and its own content size; the size is not
    // transformed, so it matches the drawn area only while no ancestor scales the node.
    auto box = [](CCNode* node) {
        const CCSize size = node->getContentSize();
        const CCPoint low = node->convertToWorldSpace(CCPointZero);
        return CCRect(low.x, low.y, size.width, size.height);
    };
    const CCRect view = box(panel->getScrollView());
    for (int tag : {SettingsControl::kMusic, SettingsControl::kSound, SettingsControl::kBindAccount, SettingsControl::kGiftCode,
                    SettingsControl::kAnnouncements, SettingsControl::kBackToLogin}) {
        SCOPED_TRACE(tag);
        CCMenuItemImage* item = panel->itemWithTag(tag);
        ASSERT_NE(item, nullptr);
        const CCRect row = box(item);
        // A row's centre must lie inside the scroll view exactly when its tag is one of the first
        // four: kAnnouncements' centre, for one, must fall outside.
        const bool firstFour = tag == SettingsControl::kMusic || tag == SettingsControl::kSound ||
                               tag == SettingsControl::kBindAccount || tag == SettingsControl::kGiftCode;
        EXPECT_EQ(view.containsPoint(CCPoint(row.getMinX() + row.size.width / 2, row.getMinY() + row.size.height / 2)), firstFour)
            << "row " << row.getMinY() << " to " << row.getMaxY() << ", view " << view.getMinY() << " to " << view.getMaxY();
        EXPECT_GE(row.size.width, view.size.width * 0.8f) << "a row across the list, not a tile";
        // Its title: words of its own, or the row's face carries them.
        CCNode* face = item->getNormalImage();
        ASSERT_NE(face, nullptr);
        bool titled = false;
        // Counts as titled when the face has a child sprite whose tag is neither 1 nor 2 and whose
        // width is at least 120.
        for (unsigned int i = 0; face->getChildren() && i < face->getChildren()->count(); ++i)
            if (CCSprite* child = dynamic_cast<CCSprite*>(face->getChildren()->objectAtIndex(i)))
                titled = titled || (child->getTag() != 1 && child->getTag() != 2 && child->getContentSize().width >= 120);
        // The gift code and announcement rows pass without such a sprite.
        EXPECT_TRUE(titled || tag == SettingsControl::kGiftCode || tag == SettingsControl::kAnnouncements);
    }
    // The music switch drawn on and off: where its knob goes, the two differ.
    CCMenuItemImage* music = panel->itemWithTag(SettingsControl::kMusic);
    // Sets the switch state with selected or unselected, draws, and samples the row's mid-height
    // every 4 points from 150 to 10 short of its right edge: 35 samples.
    auto switchPixels = [&](bool on) {
        on ? music->selected() : music->unselected();
        drawScene();
        const CCRect row = box(music);
        std::vector<testsupport::Pixel> pixels;
        for (float x = row.getMaxX() - 150; x < row.getMaxX() - 10; x += 4)
            pixels.push_back(testsupport::readPixel(int(x), int(row.getMinY() + row.size.height / 2)));
        return pixels;
    };
    // On is drawn first, then off, so the switch is left unselected afterwards.
    const std::vector<testsupport::Pixel> on = switchPixels(true), off = switchPixels(false);
    int differing = 0;
    for (size_t i = 0; i < on.size(); ++i)
        differing += !testsupport::nearPixel(on[i], off[i], 24);
    // More than a third must differ: with 35 samples, 35 / 3 is 11, so at least 12.
    EXPECT_GT(differing, int(on.size()) / 3);
}

} // namespace
