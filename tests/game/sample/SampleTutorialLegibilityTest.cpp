// The sample set's first screens as a newcomer reads them, drawn offscreen and read back:
// the tutorial's arrow and hint stand beside what they point at, its tip keeps its words on
// its own panel, the spotlights' words name what they light, and the words of the new
// player's menu, the battle's bar and the tutorial stand out from what they are drawn on.
#include "LayoutFit.h"
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <GLES2/gl2.h>

#include "Battle/GameScene.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "Data/GameConfig.h"
#include "Data/GuideInfo.h"
#include "Data/ScriptConfig.h"
#include "Data/LuaEngine.h"
#include "Data/ResourceManage.h"
#include "Flow/StartMenu.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "Player/GameDataManager.h"
#include "SampleCampaign.h"
#include "SampleSetTest.h"
#include "Screens/Campaign/JiesuanWinControl.h"
#include "UI/GuideSpotLightControl.h"
#include "UI/GuideTipControl.h"
#include "UI/SceneManager.h"
#include "UI/UIServices.h"
#include "cocoa/CCArray.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "math/kmGL.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

using namespace cc;

namespace {

// A node's box on the screen.
CCRect screenBox(CCNode* node)
{
    const CCSize size = node->getContentSize();
    const CCPoint low = node->convertToWorldSpace(CCPoint(0, 0));
    const CCPoint high = node->convertToWorldSpace(CCPoint(size.width, size.height));
    return CCRect(std::min(low.x, high.x), std::min(low.y, high.y), std::fabs(high.x - low.x), std::fabs(high.y - low.y));
}

bool overlap(const CCRect& a, const CCRect& b)
{
    return a.getMinX() < b.getMaxX() - 0.5f && b.getMinX() < a.getMaxX() - 0.5f && a.getMinY() < b.getMaxY() - 0.5f &&
           b.getMinY() < a.getMaxY() - 0.5f;
}

bool inside(const CCRect& inner, const CCRect& outer)
{
    return inner.getMinX() >= outer.getMinX() - 0.5f && inner.getMaxX() <= outer.getMaxX() + 0.5f &&
           inner.getMinY() >= outer.getMinY() - 0.5f && inner.getMaxY() <= outer.getMaxY() + 0.5f;
}

using layoutfit::luminance;

class SampleTutorialLegibilityTest : public sampletest::SampleSceneTest {
protected:
    static std::vector<uint8_t> readBox(const CCRect& box, int& width, int& height)
    {
        const int x = std::max(0, int(box.getMinX())), y = std::max(0, int(box.getMinY()));
        width = std::min(640, int(std::ceil(box.getMaxX()))) - x;
        height = std::min(960, int(std::ceil(box.getMaxY()))) - y;
        std::vector<uint8_t> pixels(size_t(std::max(width, 0)) * std::max(height, 0) * 4);
        if (width > 0 && height > 0)
            glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // The contrast ratio (1 to 21) of a node's words against what lies under them: the
    // screen is drawn with the node and without it; the pixels the words changed most are
    // the letters, and the same pixels without them their ground. 0 when nothing is drawn.
    double contrast(CCNode* root, CCNode* words)
    {
        const CCRect box = screenBox(words);
        int width = 0, height = 0;
        draw(root);
        const std::vector<uint8_t> with = readBox(box, width, height);
        words->setVisible(false);
        draw(root);
        const std::vector<uint8_t> without = readBox(box, width, height);
        words->setVisible(true);
        std::vector<std::pair<int, size_t>> changed;
        for (size_t i = 0; i + 3 < with.size(); i += 4) {
            const int difference = std::abs(with[i] - without[i]) + std::abs(with[i + 1] - without[i + 1]) +
                                   std::abs(with[i + 2] - without[i + 2]);
            if (difference > 30)
                changed.push_back({difference, i});
        }
        if (changed.size() < 10)
            return 0;
        // The strongest fifth: the letters' cores, not their smoothed edges.
        std::sort(changed.rbegin(), changed.rend());
        changed.resize(std::max<size_t>(10, changed.size() / 5));
        double letters = 0, ground = 0;
        for (const auto& pixel : changed) {
            letters += luminance(&with[pixel.second]);
            ground += luminance(&without[pixel.second]);
        }
        letters /= changed.size();
        ground /= changed.size();
        return (std::max(letters, ground) + 0.05) / (std::min(letters, ground) + 0.05);
    }
};

// The spotlight's arrow and hint beside a button in the lower and the upper half of the
// screen, whether the button's anchor is its corner (a menu item's picture) or its middle.
TEST_F(SampleTutorialLegibilityTest, SpotlightArrowAndHintStandBesideWhatTheyPointAt)
{
    struct Case {
        float y;
        float anchor;
    };
    const Case cases[] = {{120, 0}, {120, 0.5f}, {560, 0}, {760, 0}, {300, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("button at " + std::to_string(int(c.y)) + ", anchor " + std::to_string(c.anchor));
        CCSprite* button = CCSprite::create();
        button->setTextureRect(CCRect(0, 0, 200, 64));
        button->setAnchorPoint(CCPoint(c.anchor, c.anchor));
        button->setPosition(CCPoint(220, c.y));
        scene->addChild(button);
        GuideSpotLightControl* spotlight = GuideSpotLightControl::control();
        ASSERT_NE(spotlight, nullptr);
        spotlight->setHighlightNode(button);
        spotlight->setHintString("这次先独自出征：点「不要助战」");
        spotlight->show();
        ASSERT_TRUE(spotlight->getArrowSprite() && spotlight->getHintNode());
        ASSERT_TRUE(spotlight->getHintNode()->isVisible());
        const CCRect target = screenBox(button), arrow = screenBox(spotlight->getArrowSprite()),
                     hint = screenBox(spotlight->getHintNode());
        EXPECT_FALSE(overlap(arrow, target)) << "the arrow covers the button";
        EXPECT_FALSE(overlap(hint, target)) << "the hint covers the button";
        EXPECT_FALSE(overlap(hint, arrow)) << "the hint covers the arrow";
        EXPECT_TRUE(inside(hint, CCRect(0, 0, 640, 960))) << "the hint runs off the screen";
        // The arrow's middle is over the button's.
        EXPECT_NEAR(arrow.getMinX() + arrow.size.width / 2, target.getMinX() + target.size.width / 2, 1.0f);
        EXPECT_TRUE(inside(screenBox(spotlight->getHintLabel()), hint)) << "the hint's words leave its plate";
        spotlight->removeFromParent();
        button->removeFromParent();
    }
}

// After a won stage the tutorial lights the victory panel's confirm: its arrow and hint
// leave the won rewards' slots and names in sight.
TEST_F(SampleTutorialLegibilityTest, VictorySpotlightLeavesTheWonRewardsInSight)
{
    for (const char* sheet : {"QUV_Texture_UI.plist", "QUV_Texture_UI_3.plist", "QUV_Texture_UI_Controls.plist"})
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
    GuideInfo* guide = GameDataManager::sharedManager()->m_GameConfig->m_ScriptConfig.getGuideConfig();
    ASSERT_NE(guide, nullptr);
    JiesuanWinControl* victory = JiesuanWinControl::control();
    ASSERT_NE(victory, nullptr);
    ASSERT_TRUE(victory->getConfirmMenuItem() && victory->getItemMenu() && victory->getLabelNode());
    scene->addChild(victory);
    std::vector<CCRect> rewards;
    for (CCNode* list : {static_cast<CCNode*>(victory->getItemMenu()), victory->getLabelNode()})
        for (unsigned int i = 0; list->getChildren() && i < list->getChildren()->count(); ++i) {
            CCNode* reward = static_cast<CCNode*>(list->getChildren()->objectAtIndex(i));
            if (CCLabelTTF* name = dynamic_cast<CCLabelTTF*>(reward))
                name->setString("柳哨");
            rewards.push_back(screenBox(reward));
        }
    ASSERT_EQ(rewards.size(), 6u);
    int spotlights = 0;
    for (int list = 0; list < 9; ++list)
        for (const PassItem& item : guide->m_Lists[list]) {
            if (item.type != 3 || item.location != JiesuanWinControl::kConfirmGuideLocation)
                continue;
            ++spotlights;
            SCOPED_TRACE(item.text);
            GuideSpotLightControl* spotlight = GuideSpotLightControl::control();
            ASSERT_NE(spotlight, nullptr);
            spotlight->setHighlightNode(victory->getConfirmMenuItem()->getNormalImage());
            spotlight->setHintString(item.text.c_str());
            spotlight->show();
            const CCRect arrow = screenBox(spotlight->getArrowSprite()), hint = screenBox(spotlight->getHintNode());
            for (const CCRect& reward : rewards) {
                EXPECT_FALSE(overlap(arrow, reward)) << "the arrow covers a reward at " << reward.getMinY();
                EXPECT_FALSE(overlap(hint, reward)) << "the hint covers a reward at " << reward.getMinY();
            }
            spotlight->removeFromParent();
        }
    EXPECT_GT(spotlights, 0);
}

// The tip over the paused battle keeps its words and its button on its own panel, which
// covers the battle's own middle.
TEST_F(SampleTutorialLegibilityTest, TipKeepsItsWordsOnItsPanel)
{
    GameScene* battle = GameScene::gameScene();
    ASSERT_NE(battle, nullptr);
    scene->addChild(battle);
    battle->pauseGameScene();
    GuideTipControl* tip = GuideTipControl::control();
    ASSERT_NE(tip, nullptr);
    tip->show("在屏幕上滑动手指，队伍就会朝那个方向转弯。别让队首撞上墙壁！");
    tick(1.5f);
    ASSERT_TRUE(tip->getGuideLabel() && tip->getClickMenuItem());
    CCSprite* panel = nullptr;
    for (unsigned int i = 0; i < tip->getChildrenCount() && !panel; ++i) {
        CCSprite* child = dynamic_cast<CCSprite*>(tip->getChildren()->objectAtIndex(i));
        if (child && child != tip->getClickMeSprite())
            panel = child;
    }
    ASSERT_NE(panel, nullptr) << "the tip has no panel of its own";
    const CCRect box = screenBox(panel);
    EXPECT_TRUE(inside(screenBox(tip->getGuideLabel()), box)) << "the words run past the panel";
    EXPECT_TRUE(inside(screenBox(tip->getClickMenuItem()), box));
    EXPECT_FALSE(overlap(screenBox(tip->getGuideLabel()), screenBox(tip->getClickMenuItem())));
    // The words' lines end inside the panel: just outside its sides nothing is lit.
    draw(scene);
    const CCRect words = screenBox(tip->getGuideLabel());
    for (int y = int(words.getMinY()); y < int(words.getMaxY()); y += 2)
        for (int x : {int(box.getMinX()) - 3, int(box.getMaxX()) + 3}) {
            const testsupport::Pixel outside = testsupport::readPixel(x, y);
            EXPECT_LT(outside.r + outside.g + outside.b, 3 * 120) << "at " << x << ", " << y;
        }
    EXPECT_GE(contrast(scene, tip->getGuideLabel()), 4.5);
    battle->removeFromParent();
}

// Words and what they are drawn on: the typed name and the hint in the name's field, the
// battle's bar.
TEST_F(SampleTutorialLegibilityTest, WordsStandOutFromTheirGround)
{
    // The menus are drawn on their own, not entered.
    StartMenu* start = dynamic_cast<StartMenu*>(StartMenu::menu());
    ASSERT_NE(start, nullptr);
    extension::CCEditBox* name = start->getEditBox();
    ASSERT_NE(name, nullptr);
    EXPECT_GE(contrast(start, name), 3.0) << "the name field's hint";
    name->setText("Tomas");
    EXPECT_GE(contrast(start, name), 3.0) << "the typed name";

    GameScene* battle = GameScene::gameScene();
    ASSERT_NE(battle, nullptr);
    CCLabelTTF* task = dynamic_cast<CCLabelTTF*>(battle->getLabelTaskDescription());
    ASSERT_NE(task, nullptr);
    task->setString("击败4名敌人");
    EXPECT_GE(contrast(battle, task), 4.5) << "the battle's bar";
}

// Each spotlight of the tutorial names, in its words, what it lights as that control
// shows it, so the words and the light agree on the next step.
TEST_F(SampleTutorialLegibilityTest, SpotlightWordsNameWhatTheyLight)
{
    GuideInfo* guide = GameDataManager::sharedManager()->m_GameConfig->m_ScriptConfig.getGuideConfig();
    ASSERT_NE(guide, nullptr);
    // The fight team's empty slots show "将", the list of heroes' buttons "上阵".
    std::map<int, std::vector<std::string>> named = {
        {1, {"主城"}}, {2, {"征战"}}, {4, {sample::campaign().front().name}}, {6, {"「助战」"}}, {7, {"确定"}},
        {8, {"确定"}}, {10, {"将"}},   {11, {"上阵"}}, {26, {"将"}}};
    const int stageSpots[] = {5, 12, 29};
    for (int stage = 0; stage < 3; ++stage)
        named[stageSpots[stage]] = {sample::findStage(1, stage + 1)->name};
    int spotlights = 0;
    for (int list = 0; list < 9; ++list)
        for (const PassItem& item : guide->m_Lists[list]) {
            if (item.type != 3)
                continue;
            ++spotlights;
            SCOPED_TRACE(GuideInfo::kTableNames[list] + std::string(": ") + item.text);
            ASSERT_EQ(named.count(item.location), 1u) << "location " << item.location;
            for (const std::string& word : named[item.location])
                EXPECT_NE(item.text.find(word), std::string::npos) << word;
        }
    EXPECT_GT(spotlights, 0);
}

} // namespace
