/*
 * Drives the game through a measuring run from the director's scheduler: update is called every
 * frame and advances a step machine from the splash to home and, when asked, through a battle and
 * its result back home. At each stop it prints memory and loaded textures and stops the process
 * with SIGSTOP, going on from the next step once the process is continued. m_frames serves both
 * the home settle count and the battle frame count, so each transition resets it.
 */
#include "MeasureRun.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "cocoa/CCArray.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/SplashLoadingView.h"
#include "Network/QuvHttpClient.h"
#include "Battle/GameScene.h"
#include "Screens/Campaign/JiesuanLoseControl.h"
#include "Screens/Campaign/JiesuanWinControl.h"
#include "UI/GameMenu.h"
#include "UI/MenuScene.h"
#include "UI/SceneManager.h"
#include "host/Log.h"
#include "host/Memory.h"
#include "host/Paths.h"
#include "menu_nodes/CCMenuItem.h"
#include "textures/CCTextureCache.h"

namespace {

// Two seconds at the frame loop's rate: the home menu's replies are in and its panels settled.
constexpr int kSettleFrames = 120;
// Five seconds of the battle's frames.
constexpr int kBattleFrames = 300;

SplashLoadingView* shownSplash()
{
    cc::CCArray* children = SceneManager::sharedManager()->getMainScene()->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        if (auto* splash = dynamic_cast<SplashLoadingView*>(children->objectAtIndex(i)))
            return splash;
    return nullptr;
}

// The panel of the class on the menu layer's current menu, or null.
template <class Panel>
Panel* shownOnMenu()
{
    GameMenu* menu = SceneManager::sharedManager()->getMenuScene()->getCurrentMenu();
    cc::CCArray* children = menu ? menu->getChildren() : nullptr;
    for (unsigned int i = 0; children && i < children->count(); ++i)
        if (auto* panel = dynamic_cast<Panel*>(children->objectAtIndex(i)))
            return panel;
    return nullptr;
}

// ".pvr" may sit anywhere in the file name, so "a.pvr.ccz" counts; the other extensions must match
// exactly, case included.
bool isImage(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    const std::string extension = path.extension().string();
    return name.find(".pvr") != std::string::npos || extension == ".png" || extension == ".jpg";
}

} // namespace

MeasureRun* MeasureRun::startFromEnvironment()
{
    const char* place = std::getenv("ORVANDEL_MEASURE");
    const std::string name = place ? place : "";
    // An unset or empty variable turns the run off silently; any other word than the two places is
    // reported on standard error and turns it off too.
    if (name != "home" && name != "battle") {
        if (!name.empty())
            std::fprintf(stderr, "orvandel: ORVANDEL_MEASURE=%s is not a place to measure (home, battle)\n",
                         host::Log::escaped(name).c_str());
        return nullptr;
    }
    auto* run = new MeasureRun(name == "battle");
    cc::CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(run, 0, false);
    return run;
}

bool MeasureRun::homeSettled()
{
    const bool settled = GameLogicHandler::sharedHandler()->isHomeMenuShowing() &&
                         QuvHttpClient::getInstance()->getPendingCount() == 0;
    // Only consecutive settled frames count: one frame with the home menu hidden or a request
    // pending starts again from zero.
    m_frames = settled ? m_frames + 1 : 0;
    return m_frames >= kSettleFrames;
}

void MeasureRun::update(float)
{
    switch (m_step) {
    case Step::Splash:
        if (SplashLoadingView* splash = shownSplash()) {
            if (splash->getStartMenuItem() && splash->getStartMenuItem()->isVisible()) {
                // The step moves on before the item is activated, so the press happens only once.
                m_step = Step::Home;
                splash->getStartMenuItem()->activate();
            }
        }
        break;
    case Step::Home:
        if (homeSettled()) {
            // The step is set before stopping, so once the process is continued the next update
            // goes on from it; for "home" that step is Done.
            m_step = m_battle ? Step::Battle : Step::Done;
            m_frames = 0;
            stopForMeasuring("home");
            if (m_battle)
                GameLogicHandler::sharedHandler()->startLevel(1, 1, 0);  // normal difficulty
        }
        break;
    case Step::Battle:
        // A battle that ends by itself first (the line lost) leads to its result all the same.
        if (GameScene* scene = SceneManager::sharedManager()->currentGameScene()) {
            // Frames count only while the scene has its game layer, and the equality fires on the
            // 300th of them alone.
            if (scene->getGameLayer() && ++m_frames == kBattleFrames) {
                m_step = Step::Result;
                scene->onStop(nullptr);
            }
        } else if (confirmResult()) {
            m_step = Step::HomeAfterBattle;
            m_frames = 0;
        }
        break;
    case Step::Result:
        if (confirmResult()) {
            m_step = Step::HomeAfterBattle;
            m_frames = 0;
        }
        break;
    case Step::HomeAfterBattle:
        if (homeSettled()) {
            m_step = Step::Done;
            stopForMeasuring("home after a battle");
        }
        break;
    case Step::Done:
        break;
    }
}

bool MeasureRun::confirmResult()
{
    // The lose panel is checked first; whichever is shown is confirmed as its button would, with
    // no sender.
    if (JiesuanLoseControl* lost = shownOnMenu<JiesuanLoseControl>()) {
        lost->onConfirm(nullptr);
        return true;
    }
    if (JiesuanWinControl* won = shownOnMenu<JiesuanWinControl>()) {
        won->onConfirm(nullptr);
        return true;
    }
    return false;
}

void MeasureRun::stopForMeasuring(const char* where)
{
    std::printf("orvandel-measure: at %s\n", where);
    const host::Memory::Use use = host::Memory::current();
    std::printf("orvandel-measure: heap in use %lld, free %lld\n", static_cast<long long>(use.heapInUseBytes),
                static_cast<long long>(use.heapFreeBytes));
    std::error_code error;
    const std::string root = host::Paths::resourceRoot();
    // With the error_code form an unreadable resource root gives no entries instead of an
    // exception.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
        const std::string path = entry.path().string();
        if (isImage(entry.path()) && cc::CCTextureCache::sharedTextureCache()->textureForKey(path.c_str()))
            std::printf("orvandel-measure: texture %s\n", host::Log::escaped(path).c_str());
    }
    std::printf("orvandel-measure: stopped\n");
    // Flushing first lets every line reach the parent before the stop; SIGSTOP cannot be caught,
    // so the process stays stopped until it is sent SIGCONT.
    std::fflush(stdout);
    raise(SIGSTOP);
}
