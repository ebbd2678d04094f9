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
#include "UI/SceneManager.h"
#include "host/Memory.h"
#include "host/Paths.h"
#include "menu_nodes/CCMenuItem.h"
#include "textures/CCTextureCache.h"

namespace {

// Two seconds at the frame loop's rate: the home menu's replies are in and its panels settled.
constexpr int kSettleFrames = 120;

SplashLoadingView* shownSplash()
{
    cc::CCArray* children = SceneManager::sharedManager()->getMainScene()->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        if (auto* splash = dynamic_cast<SplashLoadingView*>(children->objectAtIndex(i)))
            return splash;
    return nullptr;
}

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
    if (!place || std::string(place) != "home") {
        if (place && *place)
            std::fprintf(stderr, "orvandel: ORVANDEL_MEASURE=%s is not a place to measure (home)\n", place);
        return nullptr;
    }
    auto* run = new MeasureRun(place);
    cc::CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(run, 0, false);
    return run;
}

void MeasureRun::update(float)
{
    if (m_done)
        return;
    GameLogicHandler* flow = GameLogicHandler::sharedHandler();
    if (!m_started) {
        SplashLoadingView* splash = shownSplash();
        if (splash && splash->getStartMenuItem() && splash->getStartMenuItem()->isVisible()) {
            m_started = true;
            splash->getStartMenuItem()->activate();
        }
        return;
    }
    const bool settled = flow->isHomeMenuShowing() && QuvHttpClient::getInstance()->getPendingCount() == 0;
    m_framesHome = settled ? m_framesHome + 1 : 0;
    if (m_framesHome >= kSettleFrames) {
        m_done = true;
        stopForMeasuring("home");
    }
}

void MeasureRun::stopForMeasuring(const char* where)
{
    std::printf("orvandel-measure: at %s\n", where);
    const host::Memory::Use use = host::Memory::current();
    std::printf("orvandel-measure: heap in use %lld, free %lld\n", static_cast<long long>(use.heapInUseBytes),
                static_cast<long long>(use.heapFreeBytes));
    std::error_code error;
    const std::string root = host::Paths::resourceRoot();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
        const std::string path = entry.path().string();
        if (isImage(entry.path()) && cc::CCTextureCache::sharedTextureCache()->textureForKey(path.c_str()))
            std::printf("orvandel-measure: texture %s\n", path.c_str());
    }
    std::printf("orvandel-measure: stopped\n");
    std::fflush(stdout);
    raise(SIGSTOP);
}
