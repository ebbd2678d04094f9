#include "AppController.h"

#include <cstdio>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "AppDelegate.h"
#include "GameCenterManagerDelegateImp.h"
#include "PlatformUtility.h"
#include "SocialSignInClientImp.h"
#include "Network/QuvGameCenterManager.h"
#include "Network/SocialShareManager.h"
#include "Flow/IBattleScene.h"
#include "Helper/QuvUtils.h"
#include "Network/QuvHttpClient.h"
#include "host/FrameDriver.h"
#include "host/Log.h"
#include "host/UserDefaults.h"
#include "platform/linux/CCApplication.h"
#include "platform/linux/CCDirectorCaller.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/EAGLView.h"

using namespace cc;

// Ends the frame loop once the director has drawn the asked number of frames.
class AppController::FrameLimit : public CCObject {
public:
    explicit FrameLimit(unsigned int frames) : m_frames(frames) {}
    void update(float) override
    {
        if (CCDirector::sharedDirector()->getTotalFrames() + 1 >= m_frames)
            host::FrameDriver::requestQuit();
    }

private:
    unsigned int m_frames;
};

namespace {

// The phone screen the game is laid out for, in pixels.
constexpr int kDesignWidth = 640;
constexpr int kDesignHeight = 960;

// The program's one application object, made before main runs.
AppDelegate s_application;

// The GL drivers are left loaded at exit: unloading them frees less than it leaves
// behind, and the window goes with the process anyway.
host::Window* processWindow()
{
    static host::Window* window = new host::Window;
    return window;
}

// A battle in progress waits while the window is away; one playing out its end ends.
void pauseBattle()
{
    if (IBattleScene* battle = IBattleScene::current())
        battle->pauseUnlessOutcomeDecided();
}

QuvDeviceIdentity currentDeviceIdentity() { return PlatformUtility::getCurrentDeviceId(); }

bool launchFailed(const std::string& reason)
{
    std::fprintf(stderr, "orvandel: %s\n", reason.c_str());
    return false;
}

} // namespace

AppController::AppController(const Settings& settings) : m_settings(settings), m_window(processWindow()) {}

AppController::~AppController()
{
    host::Events::shared().setHandler(nullptr);
    host::Events::shared().setWindow(nullptr);
    if (m_frameLimit)
        CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(m_frameLimit.get());
    m_frameLimit = nullptr;
    if (m_measureRun)
        CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(m_measureRun.get());
    m_measureRun = nullptr;
    // The transport's worker must not outlive the process's exit-time cleanup of the TLS
    // library, which it may be using for a transfer in flight.
    QuvHttpClient::destroyInstance();
    CCDirectorCaller::destroy();
    m_view.reset();
    m_window->hide();
}

bool AppController::didFinishLaunching()
{
    QuvUtils::setDeviceIdentityProvider(&currentDeviceIdentity);
    // The platform's sign-in services, before the application's start-up configures them.
    QuvGameCenterManager::setPlatform(GameCenterManagerDelegateImp::sharedManager());
    SocialShareManager::setClient(SocialSignInClientImp::shared());
    host::Window::Options options;
    options.width = kDesignWidth;
    options.height = kDesignHeight;
    options.fitToDisplay = m_settings.windowWidth <= 0 || m_settings.windowHeight <= 0;
    if (!options.fitToDisplay) {
        options.width = m_settings.windowWidth;
        options.height = m_settings.windowHeight;
    }
    if (!m_window->create(options))
        return launchFailed(host::Log::escaped(m_window->error()));
    m_view.reset(EAGLView::create(m_window, kEAGLColorFormatRGBA8, GL_DEPTH24_STENCIL8_OES, false, false, 0));
    if (!m_view)
        return launchFailed("no OpenGL ES 2.0 surface");
    host::Events::shared().setWindow(m_window);
    host::Events::shared().setHandler(this);

    if (m_settings.frames > 0) {
        m_frameLimit = CCRefPtr<FrameLimit>::adopt(new FrameLimit(m_settings.frames));
        CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(m_frameLimit.get(), 0, false);
    }
    m_measureRun = CCRefPtr<MeasureRun>::adopt(MeasureRun::startFromEnvironment());
    // A window is not a phone screen: the phone's screen is shown whole in it, bordered, at
    // any size and after any resize, unless the game lays a design resolution of its own.
    CCEGLView::sharedOpenGLView()->setDesignResolutionSize(kDesignWidth, kDesignHeight, kResolutionShowAll);
    CCApplication::sharedApplication()->run();
    return true;
}

int AppController::run()
{
    host::FrameDriver::run(&host::Events::shared());
    host::Log::write(host::Log::Level::Info,
                     "orvandel: " + std::to_string(CCDirector::sharedDirector()->getTotalFrames()) + " frames\n");
    return 0;
}

bool AppController::handleOpenURL(const std::string& url) { return SocialShareManager::handleOpenURL(url); }

bool AppController::openURL(const std::string& url, const std::string& /*sourceApplication*/,
                            const std::string& /*annotation*/)
{
    return SocialShareManager::handleOpenURL(url);
}

void AppController::touches(host::TouchPhase phase, const std::vector<host::Touch>& list)
{
    m_view->touches(phase, list);
}

void AppController::insertText(const std::string& text) { m_view->insertText(text); }

void AppController::markedText(const std::string& text) { m_view->markedText(text); }

void AppController::deleteBackward() { m_view->deleteBackward(); }

void AppController::keyboard(host::KeyboardNotice notice, const host::Frame& begin, const host::Frame& end,
                             float duration)
{
    m_view->keyboard(notice, begin, end, duration);
}

void AppController::resized(int width, int height) { m_view->resized(width, height); }

void AppController::app(host::AppEvent event)
{
    switch (event) {
    case host::AppEvent::ResignActive:
        CCDirector::sharedDirector()->pause();
        pauseBattle();
        break;
    case host::AppEvent::BecomeActive:
        CCDirector::sharedDirector()->resume();
        break;
    case host::AppEvent::EnterBackground:
        CCApplication::sharedApplication()->applicationDidEnterBackground();
        pauseBattle();
        host::UserDefaults::persistStandard();
        break;
    case host::AppEvent::EnterForeground:
        CCApplication::sharedApplication()->applicationWillEnterForeground();
        break;
    case host::AppEvent::Quit:
        host::UserDefaults::persistStandard();
        host::FrameDriver::requestQuit();
        break;
    }
}
