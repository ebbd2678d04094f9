/*
 * Seeds, configures and fills the application at launch, then hands control to the game logic
 * handler. Background and foreground events are only forwarded to that handler, and destroying the
 * application ends social sign-in.
 */
#include "AppDelegate.h"

#include <cstdlib>
#include <ctime>

#include "CCDirector.h"
#include "Flow/FlowScreens.h"
#include "Flow/GameLogicHandler.h"
#include "Helper/QuvUtils.h"
#include "Network/QuvHttpClient.h"
#include "Network/SocialShareManager.h"
#include "Screens/Social/SocialScreens.h"
#include "Screens/Campaign/ResultScreens.h"
#include "Screens/Hero/HeroScreens.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCEGLView.h"
#include "Screens/Campaign/CampaignScreens.h"
#include "Screens/Hero/CollectionBookScreens.h"
#include "Screens/Modes/ArenaScreens.h"
#include "Screens/Hero/SummonScreens.h"
#include "Screens/Shop/ShopScreens.h"
#include "Screens/Equipment/EquipmentScreens.h"
#include "Screens/Modes/ModeScreens.h"
#include "UI/UIServices.h"

using namespace cc;

AppDelegate::AppDelegate() {}

// Social sign-in is shut down with the application object, pairing with the init call made at
// launch.
AppDelegate::~AppDelegate() { SocialShareManager::end(); }

bool AppDelegate::applicationDidFinishLaunching()
{
    // Seeds rand() from the clock, so each launch gets a different sequence.
    std::srand(static_cast<unsigned int>(std::time(nullptr)));
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(CCEGLView::sharedOpenGLView());
    QuvUtils::initResourceScale();
    QuvUtils::initSoundVolume();
    QuvUtils::initChannelInfo();
    // The session cookie file's path is built under the writable directory and kept in
    // strCookieFilename.
    strCookieFilename = CCFileUtils::sharedFileUtils()->getWritablePath() + "cookieFile.txt";
    // One frame every sixtieth of a second, which is 60 frames per second.
    director->setAnimationInterval(1.0 / 60);
    director->setProjection(kCCDirectorProjection2D);
    SocialShareManager::init();
    // The shared layout classes (registerCCBNodes) with the UI kit's other services.
    UIServices::install();
    // Every screen group is registered with the one shared FlowScreens before the splash starts,
    // so the screens exist before the flow can ask for them.
    installCampaignScreens(FlowScreens::shared());
    installResultScreens(FlowScreens::shared());
    installSummonScreens(FlowScreens::shared());
    installShopScreens(FlowScreens::shared());
    installSocialScreens(FlowScreens::shared());
    installEquipmentScreens(FlowScreens::shared());
    // The arena and the hero collection book.
    installArenaScreens(FlowScreens::shared());
    installCollectionBookScreens(FlowScreens::shared());
    installHeroScreens(FlowScreens::shared());
    installModeScreens(FlowScreens::shared());
    // The last step: the splash loading view starts only once everything above is set up.
    GameLogicHandler::sharedHandler()->startSplashLoadingView();
    return true;
}

void AppDelegate::applicationDidEnterBackground()
{
    GameLogicHandler::sharedHandler()->respondToApplicationDidEnterBackgroundEvent();
}

void AppDelegate::applicationWillEnterForeground()
{
    GameLogicHandler::sharedHandler()->respondToApplicationWillEnterForegroundEvent();
}
