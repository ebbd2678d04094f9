#pragma once

// The daily modes' screens as the application installs them, over the flow with the
// loopback server as the game server and the battle suite's content: the sample set's
// layouts of the modes (the battle scene holding their panels), the modes' scripts on the
// test map, and taps and drags on what the screens draw.

#include <string>
#include <vector>

#include "../flow/BattleFlowTestSupport.h"
#include "Battle/IBattleFlow.h"
#include "GUI/CCControlExtension/CCControlSlider.h"
#include "Data/GameConfig.h"
#include "Data/LuaEngine.h"
#include "Flow/MainMenu.h"
#include "ModeLayouts.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "Screens/Modes/DailyTaskControl.h"
#include "Screens/Modes/ModeScreens.h"
#include "UI/CustomActions.h"
#include "platform/CCFileUtils.h"

namespace modestest {

using namespace flowtest;

// The ladder's group is two plain units standing in the line's way; each mode plays on
// map 7. Feature levels: ladder 6, invasion 12, hunt 14.
const char* const kLadderScript = R"(_buff_low_var = 30
_buff_medium_var = 80
_buff_high_var = 120
_time_limit_var = 60
_time_buff_var = 10
_buff_value_var = 10
_award_point_var = 5
_award_copper_var = 100
_map_height_var = 960
_mapid_var = {7, 0}
_music_var = 12
Difficulty_Table = {{stagefrom = 1, stageto = 99, ratio = 100}}
Award_Rank_Table = {100, 60, 40}
Rush_Table = {{npc_id = 11, team1 = {time = 1, x = 320, y = 260, direction = 2, move_type = 0, speed = 60,
               npc1 = {id = 100, level = 1, type = 1}, npc2 = {id = 100, level = 1, type = 1}}}}
)";

const char* const kInvasionScript = R"(_map_height_var = 960
_music_var = 12
_mapid_var = {7, 0}
need_power = 5
daily_times = 5
home_life = 100
rush_interval = 4
add_attack = 0
add_life = 0
mine_price = 10
NormalEnimy_Table = {{npc1 = {id = 100, level = 1}, npc2 = {id = 100, level = 1}, speed = 80, drop_type = 1,
                      mine_num = 1, damage_home = 10}}
SuperEnimy_Table = {}
Enimy_pos = {{x = 160, y = 480}, {x = 480, y = 480}}
home_pos = {x = 320, y = 480}
)";

const char* const kHuntScript = R"(_map_height_var = 960
_music_var = 11
_mapid_var = {7, 0}
need_power = 4
daily_times = 2
time_limit = 3
Beast_Table = {{player_level = 99, npc1 = {id = 227, level = 1, num = 2, speed = 60, interval = 1, rate = 500}}}
Tree_Table = {}
)";

const char* const kOpenScript = R"(Function_Open_Table = {{level = 6, functions = 5}, {level = 12, functions = 3},
                       {level = 14, functions = 4}}
)";

class ModesTest : public PlayedBattleTest {
protected:
    void SetUp() override
    {
        PlayedBattleTest::SetUp();
        std::vector<std::string> failures;
        modelayouts::writeModeLayouts(m_Folders->resources(), failures);
        ASSERT_TRUE(failures.empty()) << failures.front();
        cc::CCFileUtils::sharedFileUtils()->addSearchPath(m_Folders->resources() + "/CCBFiles");
        battlefixtures::writeSceneLayouts(
            *m_Folders, {modelayouts::ladderPanel(), modelayouts::invasionPanel(), modelayouts::huntPanel()});
        // The panels' pictures, which the game finds in its battle atlas (this suite's
        // battle atlas is the battle fixtures' own).
        sampleart::SpriteSheet panels;
        panels.add(modelayouts::battlePanelPictures());
        ASSERT_TRUE(panels.write(m_Folders->resources(), "ModePanels"));
        cc::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("ModePanels.plist");
        // The ladder's slider pieces, which the game preloads with the ladder's sheet.
        loadSheet("ladder.plist", {FrameArt("QUV_UI_GGZJ_Scroll_Bar_Grey.png", 200, 16, kGrey),
                                   FrameArt("QUV_UI_GGZJ_Scroll_Bar_Light.png", 200, 16, kRed),
                                   FrameArt("QUV_UI_GGZJ_Button.png", 24, 24, kWhite),
                                   FrameArt("QUV_UI_GGZJ_Rank_First.png", 30, 30, kGreen),
                                   FrameArt("QUV_UI_GGZJ_Rank_Second.png", 30, 30, kGreen),
                                   FrameArt("QUV_UI_GGZJ_Rank_Third.png", 30, 30, kGreen)});
        std::vector<FrameArt> digits;
        for (int digit = 0; digit <= 9; ++digit)
            digits.push_back(FrameArt("QUV_UI_GGZJ_Rank_" + std::to_string(digit) + ".png", 12, 20, kWhite));
        loadSheet("digits.plist", digits);
        // The small card the ladder's page and the hunt's result show, bare.
        write("QUV_UIControl_CardSmall.ccbi", layout(lw::Node("CardSmallControl")));
        write("Ggzj.lua", kLadderScript);
        write("Nmrq.lua", kInvasionScript);
        write("Xtdw.lua", kHuntScript);
        write("open.lua", kOpenScript);
        ScriptConfig& config = data()->m_GameConfig->m_ScriptConfig;
        LuaEngine* engine = ResourceManage::sharedResourceMange()->getLuaEngine();
        ASSERT_TRUE(config.m_GgzjMission.loadFromLuaEngine(engine));
        ASSERT_TRUE(config.m_NmrqInfo.loadFromLuaEngine(engine));
        ASSERT_TRUE(config.m_XtdwInfo.loadFromLuaEngine(engine));
        ASSERT_TRUE(config.m_OpenInfo.loadFromLuaEngine(engine));
        installModeScreens(FlowScreens::shared());
        account()->m_PlayerLevel = 20;
    }

    void TearDown() override
    {
        IBattleWidgets::install(nullptr);
        PlayedBattleTest::TearDown();
    }

    // A home menu opened at the daily hub, its panel entered.
    DailyTaskControl* hub()
    {
        MainMenu* home = MainMenu::menu();
        if (!home)
            return nullptr;
        home->startWithDailyTask();
        SceneManager::sharedManager()->startMenu(home);
        tick(1.0f);
        return topPanel<DailyTaskControl>();
    }

    // The newest panel of the home menu's stack as the class, or null.
    template <class T>
    static T* topPanel()
    {
        MainMenu* home = SceneManager::sharedManager()->getHomeMenu();
        T* found = nullptr;
        findLast(home, found);
        return found;
    }
    template <class T>
    static void findLast(cc::CCNode* node, T*& found)
    {
        if (!node)
            return;
        if (T* match = dynamic_cast<T*>(node))
            found = match;
        cc::CCArray* children = node->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            findLast(static_cast<cc::CCNode*>(children->objectAtIndex(i)), found);
    }

    // The middle of the node on the screen.
    static cc::CCPoint centreOf(cc::CCNode* node)
    {
        const cc::CCSize size = node->getContentSize();
        return node->convertToWorldSpace(cc::CCPoint(size.width / 2, size.height / 2));
    }
    void tapNode(cc::CCNode* node)
    {
        ASSERT_NE(node, nullptr);
        const cc::CCPoint at = centreOf(node);
        tap(at.x, at.y);
    }
    // A drag along a slider from its left end to the fraction of its length, let go there.
    void slide(cc::extension::CCControlSlider* slider, float fraction)
    {
        ASSERT_NE(slider, nullptr);
        const float width = slider->getBackgroundSprite()->getContentSize().width;
        const float middle = slider->getContentSize().height / 2;
        const cc::CCPoint from = slider->convertToWorldSpace(cc::CCPoint(1, middle));
        const cc::CCPoint to = slider->convertToWorldSpace(cc::CCPoint(width * fraction, middle));
        cc::CCRefPtr<cc::CCTouch> touch = touchDown(from.x, from.y);
        touchMove(touch.get(), to.x, to.y);
        touchUp(touch.get());
    }

    // Quarter-second frames of the battle scene, answering its requests, until the menu
    // layer holds a node of the class once the battle is gone (at most `seconds` of
    // battle); null when none came.
    template <class T>
    T* playUntilShown(float seconds = 60)
    {
        for (int frame = 0; frame < int(seconds * 4); ++frame) {
            if (!SceneManager::sharedManager()->currentGameScene())
                if (T* shown = overCurrentMenu<T>())
                    return shown;
            tick(0.25f);
            if (QuvHttpClient::getInstance()->getPendingCount() > 0)
                deliverAll();
        }
        return nullptr;
    }
    // A child of the menu layer's current menu (the ladder's result lies over the
    // after-battle view) of the class, or null.
    template <class T>
    static T* overCurrentMenu()
    {
        T* found = nullptr;
        findLast(SceneManager::sharedManager()->getMenuScene(), found);
        return found;
    }

    static std::string text(cc::CCLabelTTF* label) { return label ? label->getString() : "<none>"; }
};

} // namespace modestest
