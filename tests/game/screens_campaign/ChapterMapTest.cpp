// The chapter map: cities with their icons, enabled states and fires by the player's
// progress, drawn and read back; the elite map's hints; tab switching; a drag that ends on
// a city; the way into a chapter's stage list from the home menu.
#include "CampaignTestSupport.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Screens/Campaign/ChapterInfoControl.h"
#include "Screens/Campaign/ChapterMapControl.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/ScrollViewPro.h"

using namespace cc;
using namespace campaigntest;

namespace {

class ChapterMapTest : public CampaignTest {
protected:
    // A map panel built now, entered on the main scene at the middle of the screen.
    ChapterMapControl* showMap()
    {
        ChapterMapControl* map = ChapterMapControl::control();
        if (!map)
            return nullptr;
        map->setPosition(CCPoint(320, 480));
        SceneManager::sharedManager()->getMainScene()->addChild(map, 5);
        tick(1.0f / 60);  // the fires' first frame
        return map;
    }
    // The city's centre on screen: the map frame starts at (20, 280), chapter 1 sits at
    // the frame's three-quarter height.
    static CCPoint cityOnScreen(int chapter)
    {
        const TestChapter& c = kChapters[chapter - 1];
        return CCPoint(20 + c.x, 280 + (600 - c.y));
    }
    // A child of the item shows the fire's frame (its animation has run a step).
    static bool burns(CCMenuItemImage* item)
    {
        CCArray* children = item->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i) {
            CCSprite* sprite = dynamic_cast<CCSprite*>(children->objectAtIndex(i));
            if (sprite && sprite->isFrameDisplayed(frame("fire.png")))
                return true;
        }
        return false;
    }
    static bool showsFrame(CCNode* image, const std::string& frameName)
    {
        CCSprite* sprite = dynamic_cast<CCSprite*>(image);
        return sprite && sprite->isFrameDisplayed(frame(frameName));
    }
};

// A new player: only chapter 1 of the normal map is open and burning; the map opens with
// chapter 1 at three quarters of the frame's height; drawn, chapter 1 shows the open icon
// under its fire and chapter 2 the locked icon.
TEST_F(ChapterMapTest, NewPlayerSeesOnlyTheFirstChapterOpenAndBurning)
{
    ChapterMapControl* map = showMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getSelectedDifficulty(), 0) << "entering selects the normal map";
    for (int chapter = 1; chapter <= 3; ++chapter) {
        SCOPED_TRACE(chapter);
        CCMenuItemImage* item = map->getChapterItem(0, chapter);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isEnabled(), chapter == 1);
        EXPECT_EQ(burns(item), chapter == 1);
        const std::string pic = std::to_string(chapter);
        EXPECT_TRUE(showsFrame(item->getNormalImage(),
                               (chapter == 1 ? "QUV_UI_Chapter_Finished" : "QUV_UI_Chapter_Unplayable") + pic + ".png"));
        EXPECT_TRUE(showsFrame(item->getDisabledImage(), "QUV_UI_Chapter_Unplayable" + pic + ".png"));
    }
    EXPECT_TRUE(map->getChapterItem(0, 1)->getPosition().equals(CCPoint(150, 300))) << "y measured from the map's top";
    EXPECT_TRUE(map->getScrollView()->getContentOffset().equals(CCPoint(0, 400 * 0.75f - 300)));
    EXPECT_TRUE(map->getChapterMenu(0)->isVisible());
    EXPECT_FALSE(map->getChapterMenu(1)->isVisible());

    render(SceneManager::sharedManager()->getMainScene());
    const CCPoint first = cityOnScreen(1), second = cityOnScreen(2);
    EXPECT_EQ(readPixel(int(first.x), int(first.y)), kFire) << "the fire burns over the city";
    EXPECT_EQ(readPixel(int(first.x) - 15, int(first.y) + 15), kFinished);
    EXPECT_EQ(readPixel(int(second.x) - 15, int(second.y) + 15), kUnplayable);
    EXPECT_EQ(readPixel(int(second.x), int(second.y)), kUnplayable) << "no fire on a locked city";
    EXPECT_EQ(readPixel(100, 300), kMapGround);
}

// The icon depends on playability alone: a cleared chapter keeps the open icon but no fire;
// the next one opens and burns.
TEST_F(ChapterMapTest, ClearedChapterKeepsItsIconWithoutFire)
{
    setChapterState(1, 0, StageChallengeInfo::kStatePerfect);
    ChapterMapControl* map = showMap();
    ASSERT_NE(map, nullptr);
    CCMenuItemImage* first = map->getChapterItem(0, 1);
    CCMenuItemImage* second = map->getChapterItem(0, 2);
    EXPECT_TRUE(showsFrame(first->getNormalImage(), "QUV_UI_Chapter_Finished1.png"));
    EXPECT_FALSE(burns(first));
    EXPECT_TRUE(second->isEnabled());
    EXPECT_TRUE(burns(second));
    EXPECT_FALSE(map->getChapterItem(0, 3)->isEnabled());
    render(SceneManager::sharedManager()->getMainScene());
    const CCPoint city = cityOnScreen(1);
    EXPECT_EQ(readPixel(int(city.x), int(city.y)), kFinished);
}

// On the elite map the first locked city stays tappable and says what opens it; later
// locked cities are disabled.
TEST_F(ChapterMapTest, EliteMapHintsNameWhatOpensTheFirstLockedChapter)
{
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> passed;  // (chapter, difficulty)
        int firstLocked;
        const char* hint;
    } cases[] = {
        {"new player", {}, 1, "普通副本\"长安\"通关后开启"},
        {"chapter 1 cleared on normal only", {{1, 0}}, 2, "精英副本\"长安\"通关后开启"},
        {"chapter 1 cleared on both, 2 on neither", {{1, 0}, {1, 1}}, 2, "普通副本\"Marsh\"通关后开启"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int chapter = 1; chapter <= 3; ++chapter)
            for (int difficulty = 0; difficulty <= 1; ++difficulty)
                setChapterState(chapter, difficulty, StageChallengeInfo::kStateNone);
        for (const auto& passed : c.passed)
            setChapterState(passed.first, passed.second, StageChallengeInfo::kStatePassed);
        HintControl::hideHint();
        ChapterMapControl* map = showMap();
        ASSERT_NE(map, nullptr);
        map->onTabHard(nullptr);
        for (int chapter = 1; chapter <= 3; ++chapter)
            EXPECT_EQ(map->getChapterItem(1, chapter)->isEnabled(), chapter <= c.firstLocked) << chapter;
        map->onChapterItem(map->getChapterItem(1, c.firstLocked));
        EXPECT_EQ(hint(), c.hint);
        EXPECT_EQ(panelOnHome<ChapterInfoControl>(), nullptr);
        map->removeFromParent();
    }
}

// The tabs mirror the title and switch the map shown; choosing the map already shown only
// selects its tab again.
TEST_F(ChapterMapTest, TabsSwitchTheMapShown)
{
    ChapterMapControl* map = showMap();
    ASSERT_NE(map, nullptr);
    tap(420, 740);  // the elite tab
    EXPECT_EQ(map->getSelectedDifficulty(), 1);
    EXPECT_EQ(map->getTitleBackground()->getScaleX(), -1.0f);
    EXPECT_TRUE(map->getTabHard()->isSelected());
    EXPECT_FALSE(map->getTabNormal()->isSelected());
    EXPECT_TRUE(map->getChapterMenu(1)->isVisible());
    EXPECT_FALSE(map->getChapterMenu(0)->isVisible());
    EXPECT_FALSE(map->getScrollView()->getContainer()->getChildByTag(0)->isVisible());
    EXPECT_TRUE(map->getScrollView()->getContainer()->getChildByTag(1)->isVisible());

    // Shown again as it is: nothing but the tab's selection changes.
    map->getChapterMenu(0)->setVisible(true);
    map->getTabHard()->unselected();
    map->setSelectDifficulty(1);
    EXPECT_TRUE(map->getTabHard()->isSelected());
    EXPECT_TRUE(map->getChapterMenu(0)->isVisible()) << "the maps are not updated again";

    tap(220, 740);  // the normal tab
    EXPECT_EQ(map->getSelectedDifficulty(), 0);
    EXPECT_EQ(map->getTitleBackground()->getScaleX(), 1.0f);
    EXPECT_TRUE(map->getTabNormal()->isSelected());
    EXPECT_FALSE(map->getChapterMenu(1)->isVisible());
}

// Through the home menu: a tap on an open city pushes the chapter's stage list; a drag
// across the map that ends on the city opens nothing; a locked normal city takes no tap.
TEST_F(ChapterMapTest, TapOpensTheStageListButADragDoesNot)
{
    MainMenu* home = openHome();
    ASSERT_NE(home, nullptr);
    home->showChapterMap(0);
    settle();
    ChapterMapControl* map = panelOnHome<ChapterMapControl>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getTag(), MainMenu::kTagChapterMap);
    ASSERT_TRUE(map->isVisible());

    const CCPoint city = cityOnScreen(1);
    CCRefPtr<CCTouch> drag = touchDown(city.x, city.y);
    touchMove(drag.get(), city.x - 60, city.y);
    touchMove(drag.get(), city.x, city.y);
    touchUp(drag.get());
    EXPECT_TRUE(map->getScrollView()->isLastTouchMoved());
    EXPECT_EQ(panelOnHome<ChapterInfoControl>(), nullptr) << "a drag opens nothing";

    map->getScrollView()->setContentOffset(CCPoint(0, 400 * 0.75f - 300));
    const CCPoint locked = cityOnScreen(2);
    tap(locked.x, locked.y);
    EXPECT_EQ(panelOnHome<ChapterInfoControl>(), nullptr) << "a locked normal city is disabled";

    tap(city.x, city.y);
    ChapterInfoControl* stages = panelOnHome<ChapterInfoControl>();
    ASSERT_NE(stages, nullptr);
    EXPECT_EQ(stages->getChapter(), 1);
    EXPECT_EQ(stages->getDifficulty(), 0);
    settle();
    EXPECT_TRUE(stages->isVisible());
    EXPECT_FALSE(map->isVisible()) << "the map is set aside under the stage list";
}

// The home menu's direct way to a chapter's stage list (after a battle), and the elite
// tutorial's focus on the tabs and the first elite city.
TEST_F(ChapterMapTest, HomeMenuOpensAStageListDirectlyAndTheEliteTutorialPointsTheWay)
{
    MainMenu* home = openHome();
    ASSERT_NE(home, nullptr);
    setChapterState(1, 0, StageChallengeInfo::kStatePassed);
    home->startWithChapterTable(2, 0);
    settle();
    ChapterInfoControl* stages = panelOnHome<ChapterInfoControl>();
    ASSERT_NE(stages, nullptr);
    EXPECT_EQ(stages->getChapter(), 2);

    guide()->m_Step = 30000;
    ChapterMapControl* map = showMap();
    ASSERT_NE(map, nullptr);
    map->enterWithAnimation();
    tick(0.35f);
    EXPECT_EQ(guide()->getFocusNodeForLocation(ChapterMapControl::kGuideFirstChapter),
              map->getChapterItem(0, 1)->getNormalImage());
    EXPECT_EQ(guide()->getFocusNodeForLocation(ChapterMapControl::kGuideEliteTab), map->getTabHard()->getNormalImage());
    map->onTabHard(nullptr);
    EXPECT_EQ(guide()->getFocusNodeForLocation(ChapterMapControl::kGuideFirstEliteChapter),
              map->getChapterItem(1, 1)->getNormalImage());
}

} // namespace
