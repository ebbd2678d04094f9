#include "Flow/GameLogicHandler.h"

#include <algorithm>

#include "Battle/BattleInfo.h"
#include "CCDirector.h"
#include "cocoa/CCGeometry.h"
#include "Data/BattlePreload.h"
#include "Data/CharacterAttribute.h"
#include "Data/GameResourceLoader.h"
#include "Flow/FlowReplies.h"
#include "Flow/FlowScreens.h"
#include "Flow/GuideHandler.h"
#include "Flow/GuideModel.h"
#include "Flow/ReplyReading.h"
#include "Flow/MainMenu.h"
#include "Flow/SplashLoadingView.h"
#include "Flow/StartMenu.h"
#include "Helper/QuvJson.h"
#include "Helper/QuvUtils.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "Network/LoginData.h"
#include "Network/QuvMessageType.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskResult.h"
#include "Network/QuvHttpClient.h"
#include "Player/GameDataManager.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/base64.h"
#include "support/ccLog.h"
#include "support/CCNotificationCenter.h"
#include "UI/AlertControl.h"
#include "UI/HintControl.h"
#include "UI/IndicatorControl.h"
#include "UI/MenuScene.h"
#include "UI/SceneManager.h"

using namespace cc;
using namespace ReplyReading;

namespace {

GameLogicHandler* s_SharedHandler = nullptr;

const int kLoginMusic = 9;
const int kHomeMusic = 10;
const int kIndicatorZOrder = 10;
const int kAccountMadeBeforeZOrder = 11;

// Standard Base64 decoded; the text ends at its first zero byte. The buffer is sized
// from the input, so a reply cannot make it larger than the reply itself.
std::string decodedText(const std::string& base64)
{
    unsigned char* decoded = nullptr;
    const unsigned int length = base64Decode(reinterpret_cast<const unsigned char*>(base64.data()),
                                             static_cast<unsigned int>(base64.size()), &decoded);
    std::string text(reinterpret_cast<const char*>(decoded), decoded ? length : 0);
    delete[] decoded;
    const size_t end = text.find('\0');
    return end == std::string::npos ? text : text.substr(0, end);
}

// The account a sign-in or sign-up reply names; false, taking nothing, when it names none.
bool takeIdentity(const Json::Value& reply)
{
    flowreplies::Identity identity;
    if (!flowreplies::readIdentity(reply, identity))
        return false;
    account()->m_PlayerId = identity.uid;
    account()->m_PlayerName = identity.nickname;
    return true;
}

} // namespace

GameLogicHandler* GameLogicHandler::sharedHandler()
{
    if (!s_SharedHandler)
        s_SharedHandler = new GameLogicHandler();
    return s_SharedHandler;
}

void GameLogicHandler::purgeSharedHandler()
{
    delete s_SharedHandler;
    s_SharedHandler = nullptr;
}

GameLogicHandler::GameLogicHandler()
    : m_GuideHandler(new GuideHandler()),
      m_ResourceLoader(CCRefPtr<GameResourceLoader>::adopt(new GameResourceLoader())),
      m_BattlePreload(CCRefPtr<BattlePreload>::adopt(new BattlePreload()))
{
    BattlePreload::install(m_BattlePreload.get());
    NetworkManager::setErrorHandler(this);
    IBattleFlow::install(this);
    IBattleLoadingFlow::install(this);
}

GameLogicHandler::~GameLogicHandler()
{
    if (NetworkManager::getErrorHandler() == this)
        NetworkManager::setErrorHandler(nullptr);
    if (&IBattleFlow::current() == this)
        IBattleFlow::install(nullptr);
    if (IBattleLoadingFlow::current() == this)
        IBattleLoadingFlow::install(nullptr);
    if (BattlePreload::current() == m_BattlePreload.get())
        BattlePreload::install(nullptr);
    IndicatorControl::hideIndicator(this);
}

void GameLogicHandler::showBusy() { IndicatorControl::showIndicator("Loading...", true, this); }

void GameLogicHandler::alertFailed(const char* title, const NetworkTaskResult* result)
{
    alertFailure(title, result, AlertControl::ControlTypeConfirmCancel);
}

void GameLogicHandler::alert(const std::string& text, int tag)
{
    AlertControl* shown = AlertControl::showAlert(text.c_str(), AlertControl::ControlTypeConfirmCancel,
                                                  kCCTextAlignmentCenter);
    if (shown && tag != 0) {
        shown->setTag(tag);
        shown->setResponder(this);
    }
}

// ---- Start-up to the home menu ----

void GameLogicHandler::startSplashLoadingView()
{
    data()->m_GameConfig->m_SystemConfig.restore();
    data()->m_LoginData->readCache();
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile("QUV_Texture_Start_View.plist");
    frames->addSpriteFramesWithFile("QUV_Texture_Logo.plist");
    CCAnimationCache::sharedAnimationCache()->addAnimationsWithFile("LogoAnimation.plist");

    CCScene* mainScene = SceneManager::sharedManager()->getMainScene();
    mainScene->removeAllChildrenWithCleanup(true);
    if (SplashLoadingView* splash = SplashLoadingView::control()) {
        const CCSize size = mainScene->getContentSize();
        splash->setPosition(CCPoint(size.width / 2, size.height / 2));
        mainScene->addChild(splash, 1);
    }
    CCDirector* director = CCDirector::sharedDirector();
    if (!director->getRunningScene())
        director->runWithScene(mainScene);
}

void GameLogicHandler::handleSplashLogoAnimationComplete()
{
    m_ResourceLoader->startLoading();
    SceneManager::sharedManager()->playBackgroundMusic(kLoginMusic, true);
}

void GameLogicHandler::loginGame()
{
    if (m_IsSigningIn)
        return;
    // Without an identity every such device would share one account.
    if (data()->m_LoginData->getUid().empty()) {
        CCLog("sign-in refused: this device has no identity");
        AlertControl::showAlert("无法读取本机标识，不能登录", AlertControl::ControlTypeConfirm, kCCTextAlignmentCenter);
        return;
    }
    m_IsSigningIn = true;
    if (IndicatorControl* indicator = IndicatorControl::showIndicator("Loading...", true, this))
        indicator->setZOrder(kIndicatorZOrder);
    SignInRP rp;
    rp.deviceKind = 1;
    rp.uid = data()->m_LoginData->getUid();
    NetworkManager::sharedManager()->signIn(this, rp);
}

void GameLogicHandler::signUp(const std::string& nickname, int heroModelId)
{
    SignUpRP rp;
    rp.deviceKind = 1;
    rp.nickname = nickname;
    rp.character = static_cast<uint64_t>(static_cast<int64_t>(heroModelId));
    rp.uid = data()->m_LoginData->getUid();
    if (rp.uid.empty()) {
        CCLog("sign-up refused: this device has no identity");
        AlertControl::showAlert("无法读取本机标识，不能注册", AlertControl::ControlTypeConfirm, kCCTextAlignmentCenter);
        return;
    }
    m_SignUpName = nickname;
    m_SignUpHero = heroModelId;
    ++m_SignUpsUnderWay;
    showBusy();
    NetworkManager::sharedManager()->signUp(this, rp);
}

void GameLogicHandler::startStartMenu()
{
    CCNotificationCenter::sharedNotificationCenter()->postNotification("quvevent_ui_will_enter_start_menu");
    if (GameMenu* menu = StartMenu::menu())
        SceneManager::sharedManager()->startMenu(menu);
}

void GameLogicHandler::startHomeMenu()
{
    // A stage read ahead for is left.
    m_BattlePreload->drop();
    CCNotificationCenter::sharedNotificationCenter()->postNotification("quvevent_ui_will_enter_home_menu");
    SceneManager::sharedManager()->playBackgroundMusic(kHomeMusic, true);
    if (MainMenu* menu = MainMenu::menu())
        SceneManager::sharedManager()->startMenu(menu);
}

bool GameLogicHandler::isHomeMenuShowing() const
{
    SceneManager* scenes = SceneManager::sharedManager();
    MenuScene* menuScene = scenes->getMenuScene();
    CCScene* running = CCDirector::sharedDirector()->getRunningScene();
    return running && menuScene->getParent() == running &&
           dynamic_cast<MainMenu*>(menuScene->getCurrentMenu()) != nullptr;
}

void GameLogicHandler::downloadGameAchievement()
{
    NetworkTask* task = NetworkManager::sharedManager()->getPlayerAchievementData(this, false);
    task->setTag(kTagDownload);
    // A fetch of the state: its own answer brings no fetch of what it finds stale.
    task->setTellsServerAnswered(false);
    showBusy();
    task->start();
}

void GameLogicHandler::fetchStageRecords()
{
    showBusy();
    NetworkManager::sharedManager()->getPlayerAnabasisProgressData(this)->setTellsServerAnswered(false);
}

const char* const GameLogicHandler::kServerStateRefetched = "quvevent_server_state_refetched";
const char* const GameLogicHandler::kSummonTermsUnknown = "quvevent_dianjiang_terms_unknown";

void GameLogicHandler::fetchServerStateAgain(unsigned state, bool now)
{
    m_Stale.stale |= state;
    if (now)
        fetchStaleServerState();
}

namespace {

// What of the server's state that this client holds an operation may change.
unsigned serverStateChangedBy(int messageType)
{
    switch (messageType) {
    case QUV_MSG_SIGN_UP:
        return kAccount;
    // What a bind changes is whom the account is reached by, nothing this client holds;
    // and at the splash no record is held yet.
    case QUV_MSG_BIND:
        return 0;
    case QUV_MSG_OPEN_NEW_ANABASIS:
    case QUV_MSG_FINISH_ANABASIS:
    case QUV_MSG_BUY_SHOP_ANABASIS:
        return kPlayerRecord | kStageRecords;
    default:
        return kPlayerRecord;
    }
}

} // namespace

void GameLogicHandler::handleMayHaveApplied(int messageType, bool answered)
{
    const unsigned state = serverStateChangedBy(messageType);
    if (state != 0)
        fetchServerStateAgain(state, answered);
}

void GameLogicHandler::handleServerAnswered()
{
    if (m_Stale.stale & ~m_Stale.fetching)
        fetchStaleServerState();
}

void GameLogicHandler::fetchStaleServerState()
{
    const unsigned due = m_Stale.stale & ~m_Stale.fetching;
    if (due == 0)
        return;
    m_Stale.fetching |= due;
    // A fetch made again after its last failed holds no tap: the player was told, and
    // what it would show reads "--" meanwhile.
    const auto sent = [this](unsigned state, NetworkTask* task) {
        task->setTag(kTagRefetch);
        task->setTellsServerAnswered(false);
        if (m_Stale.failed & state)
            m_QuietTasks.insert(task->getTaskID());
        else
            showBusy();
        return task;
    };
    if (due & kPlayerRecord)
        sent(kPlayerRecord, NetworkManager::sharedManager()->getPlayerAchievementData(this, false))->start();
    if (due & kAccount) {
        // A sign-up that may have made the account: signing in with its identity finds out.
        SignInRP rp;
        rp.deviceKind = 1;
        rp.uid = data()->m_LoginData->getUid();
        sent(kAccount, NetworkManager::sharedManager()->signIn(this, rp));
    }
    if (due & kStageRecords)
        sent(kStageRecords, NetworkManager::sharedManager()->getPlayerAnabasisProgressData(this));
}

namespace {

// No server (no answer, a gateway's 5xx) or an answer that cannot be read: the state
// stays stale. A refusal in the server's own words settles it.
bool leavesStateStale(const NetworkTaskResult* result, bool read)
{
    const int status = statusOf(result);
    return !read && (status < 400 || status >= 500);
}

} // namespace

bool GameLogicHandler::settleServerState(unsigned state, const NetworkTaskResult* result, bool read, const char* title)
{
    m_Stale.fetching &= ~state;
    const bool settled = !leavesStateStale(result, read);
    if (!settled) {
        m_Stale.failed |= state;
        tellStaleFetchFailed(title, result);
    } else {
        knownAgain(state);
        m_Stale.settled |= state;
    }
    tellServerStateSettled();
    return settled;
}

void GameLogicHandler::knownAgain(unsigned state)
{
    m_Stale.stale &= ~state;
    m_Stale.failed &= ~state;
    // However it settled: a failure met while nothing is stale is news again.
    if (m_Stale.stale == 0)
        m_Stale.failureTold = false;
}

bool GameLogicHandler::staleAfterFailedFetch(unsigned state, const NetworkTaskResult* result, const char* title)
{
    if (!leavesStateStale(result, false))
        return false;
    m_Stale.stale |= state;
    m_Stale.failed |= state;
    tellStaleFetchFailed(title, result);
    return true;
}

void GameLogicHandler::tellServerStateSettled()
{
    // Once the fetches under way are back: a lost campaign action leaves the record and the
    // stage records stale, and the lists shown read themselves once, not once for each.
    if (m_Stale.fetching != 0 || m_Stale.settled == 0)
        return;
    m_Stale.settled = 0;
    CCNotificationCenter::sharedNotificationCenter()->postNotification(kServerStateRefetched);
}

void GameLogicHandler::loadServerGonggao(bool hintWhenEmpty)
{
    showBusy();
    NetworkManager::sharedManager()->getAnnouncement(this, hintWhenEmpty ? 1 : 0);
}

void GameLogicHandler::respondToApplicationDidEnterBackgroundEvent() { CCDirector::sharedDirector()->stopAnimation(); }

void GameLogicHandler::respondToApplicationWillEnterForegroundEvent()
{
    CCDirector::sharedDirector()->startAnimation();
    // A home menu left behind in a detached menu layer (after a log-out) is not shown.
    MainMenu* home = SceneManager::sharedManager()->getHomeMenu();
    if (!home || !home->isRunning())
        return;
    NetworkTask* task = NetworkManager::sharedManager()->getPlayerAchievementData(this, false);
    task->setTag(kTagWakeup);
    showBusy();
    task->start();
}

void GameLogicHandler::onFocusLocationEventDidHandled(int location) { m_GuideHandler->locationEventDidHandled(location); }

void GameLogicHandler::forceLoadCharacterReadyTexture() { m_ResourceLoader->forceLoadCharacterReadyTexture(); }

// ---- Replies of the road to the home menu ----

void GameLogicHandler::respondToSignIn(NetworkTaskResult* result, bool refetch)
{
    // One sent before a sign-out belongs to the session that went.
    if (refetch && !isFetching(kAccount))
        return;
    const int status = statusOf(result);
    const bool read = status == 200 && takeIdentity(replyOf(result));
    if (refetch && !settleServerState(kAccount, result, read, "登陆失败"))
        return;
    if (read) {
        m_IsSigningIn = true;
        if (refetch)
            m_EnteringAccountMadeBefore = true;
        showBusy();
        NetworkManager::sharedManager()->getPlayerAchievementData(this, true);
        fetchStageRecords();
        return;
    }
    m_IsSigningIn = false;
    // The lost sign-up made no account: the start menu stays as the player left it.
    if (refetch)
        return;
    if (status == 404)
        startStartMenu();
    else
        alertFailed("登陆失败\n", result);
}

void GameLogicHandler::handleGetPlayerAchievementResult(NetworkTaskResult* result)
{
    m_IsSigningIn = false;
    // The account exists: the player stays at the splash and can sign in again.
    if (result->isFailed() || !data()->updatePlayerData(result->getJsonData())) {
        m_EnteringAccountMadeBefore = false;
        alertFailed("获取玩家成就失败\n", result);
        return;
    }
    CCLog("获取玩家成就成功");
    if (account()->hasCharacter()) {
        showBusy();
        NetworkManager::sharedManager()->getAccountGuideInfo(this, account()->m_PlayerId);
    } else {
        m_EnteringAccountMadeBefore = false;
        startStartMenu();
    }
}

void GameLogicHandler::respondToGetPlayerChuZhengProgress(NetworkTaskResult* result, bool refetch)
{
    // A refetch sent before a sign-out belongs to the session that went.
    if (refetch && !isFetching(kStageRecords))
        return;
    std::vector<flowreplies::StageRecord> records;
    const bool read = statusOf(result) == 200 && flowreplies::readStageRecords(replyOf(result), records);
    if (read) {
        GameAchievement* state = account();
        state->m_ChallengeInfos.clear();
        for (const flowreplies::StageRecord& record : records) {
            StageChallengeInfo& stage = state->getStageChallengeInfo(record.chapter, record.section, record.difficulty);
            stage.state = record.status == "skip" ? StageChallengeInfo::kStateSkipped
                                                  : StageChallengeInfo::convertStateFromServerString(record.status);
            stage.count = record.times;
        }
        data()->updateChapterChallengeData();
    }
    // A failure that leaves the records stale is told there; a refusal here.
    const char* const title = "获取过关信息失败";
    if (refetch) {
        if (settleServerState(kStageRecords, result, read, title) && !read)
            alertFailed("获取过关信息失败\n", result);
    } else if (!read && !staleAfterFailedFetch(kStageRecords, result, title)) {
        alertFailed("获取过关信息失败\n", result);
    }
}

void GameLogicHandler::respondToGetGuideInfo(NetworkTaskResult* result)
{
    GuideModel* guide = GuideModel::sharedModel();
    int step = 0;
    if (statusOf(result) == 200 && readTotal(result, "tutorial step", "step", step)) {
        guide->m_Step = step;
        guide->m_MainFinished = QuvJson::boolOf(replyOf(result), "finish");
    } else {
        CCLog("获取新手引导信息失败:%d-%d", statusOf(result), result->getErrorCode());
        tellNoAnswer(result);
        guide->m_Step = 0;
        guide->m_MainFinished = true;
    }
    startHomeMenu();
    m_GuideHandler->playGuide();
    tellAccountMadeBefore();
    showBusy();
    NetworkManager::sharedManager()->getAnnouncement(this, 0);
}

void GameLogicHandler::tellAccountMadeBefore()
{
    if (!m_EnteringAccountMadeBefore)
        return;
    m_EnteringAccountMadeBefore = false;
    const GameAchievement* state = account();
    const CharacterAttribute* hero = state->m_Heroes.empty() ? nullptr : state->m_Heroes.front();
    bool heroChosen = false;
    for (const CharacterAttribute* owned : state->m_Heroes)
        heroChosen = heroChosen || int(owned->m_ID) == m_SignUpHero;
    if (state->m_PlayerName == m_SignUpName && heroChosen)
        return;
    std::string words = "你的账户已在先前的注册中建立：主公名「" + state->m_PlayerName + "」";
    if (hero && !hero->m_Name.empty())
        words += "，英雄「" + hero->m_Name + "」";
    words += "。这次的选择未被采用。";
    // Above the announcements that open after it, as it is the first to answer a touch.
    if (AlertControl* shown = AlertControl::showAlert(words.c_str(), AlertControl::ControlTypeConfirm,
                                                      kCCTextAlignmentCenter))
        if (CCNode* scene = shown->getParent())
            scene->reorderChild(shown, kAccountMadeBeforeZOrder);
}

void GameLogicHandler::respondToSignUp(NetworkTaskResult* result)
{
    m_SignUpsUnderWay = std::max(m_SignUpsUnderWay - 1, 0);
    const int status = statusOf(result);
    if (status == 200 && takeIdentity(replyOf(result))) {
        result->markApplied();
        m_NewAccountTaken = true;
        // The account is known now: a sign-up lost before needs no sign-in to find it.
        m_Stale.fetching &= ~kAccount;
        knownAgain(kAccount);
        showBusy();
        NetworkTask* task = NetworkManager::sharedManager()->getPlayerAchievementData(this, false);
        task->setTag(kTagAfterSignUp);
        task->start();
        return;
    }
    if (status != 403) {
        tellRefusal(result);
        return;
    }
    switch (result->getErrorCode()) {
    case 4014:
        HintControl::showHint("该用户名已存在!");
        break;
    case 4015:
        // After a sign-up whose answer was lost this account is the one it made: the
        // sign-in that this answer brings, or that found it already, takes the player in.
        // Another sign-up made it, or its answer is still to come: that one takes them in.
        if (isServerStateStale(kAccount) || m_EnteringAccountMadeBefore || m_NewAccountTaken || m_SignUpsUnderWay > 0)
            break;
        // Made before, and its record not fetched then: a sign-in takes the player in,
        // where asking again would be refused the same way until the game restarts.
        HintControl::showHint("该账户已存在");
        fetchServerStateAgain(kAccount, true);
        break;
    case 4022:
        HintControl::showHint("该昵称不符合法律法规和政策规定");
        break;
    default:
        break;
    }
}

void GameLogicHandler::respondToGetPlayerAchievementAfterSignUp(NetworkTaskResult* result)
{
    if (result->isFailed() || !data()->updatePlayerData(result->getJsonData())) {
        m_NewAccountTaken = false;
        alertFailed("获取玩家成就失败，请重新登陆\n", result);
        return;
    }
    startHomeMenu();
    m_GuideHandler->startNewGuide();
    showBusy();
    NetworkManager::sharedManager()->getAnnouncement(this, 0);
}

void GameLogicHandler::handleDownloadGameAchievement(NetworkTaskResult* result)
{
    if (!result->isFailed() && data()->updatePlayerData(result->getJsonData()))
        return;
    // What the action changed is not held: fetched again when the server next answers.
    if (!staleAfterFailedFetch(kPlayerRecord, result, "获取玩家成就失败"))
        alertFailed("获取玩家成就失败，请重新登陆\n", result);
}

void GameLogicHandler::handleRefetchedGameAchievement(NetworkTaskResult* result)
{
    // One sent before a sign-out belongs to the session that went.
    if (!isFetching(kPlayerRecord))
        return;
    const bool read = !result->isFailed() && data()->updatePlayerData(result->getJsonData());
    if (settleServerState(kPlayerRecord, result, read, "获取玩家成就失败") && !read)
        alertFailed("获取玩家成就失败，请重新登陆\n", result);
    m_GuideHandler->accountFetched(read);
}

void GameLogicHandler::tellStaleFetchFailed(const char* title, const NetworkTaskResult* result)
{
    // Told once, however often the fetch is made again before the state settles (each
    // answer of the server brings one): with no answer in the one alert of no answer.
    if (m_Stale.failureTold) {
        CCLog("%s: not read (%d); fetched again when the server next answers", title, statusOf(result));
        return;
    }
    m_Stale.failureTold = true;
    // One button: it is fetched again whatever the player answers.
    if (!tellNoAnswer(result))
        AlertControl::showAlert(readAgainText(title, result).c_str(), AlertControl::ControlTypeConfirm,
                                kCCTextAlignmentCenter);
}

void GameLogicHandler::handleUpdateGameAchievementForWakeup(NetworkTaskResult* result)
{
    uint32_t powers = 0;
    if (result->isFailed() || !readTotal(result, "player data", "powers", powers)) {
        CCLog("获取玩家数据失败");
        // The player waited for it under the busy indicator.
        tellNoAnswer(result);
        return;
    }
    account()->setPowerValue(powers);
}

void GameLogicHandler::respondToGetGonggao(NetworkTask* task, NetworkTaskResult* result)
{
    const int status = statusOf(result);
    ReplyList entries;
    const auto readEntries = [&] {
        ReplyCheck check(replyOf(result), "announcements");
        entries = check.first(replyOf(result), "announcements", ReplyCaps::kAnnouncements);
        return check.ok();
    };
    if (status != 200 || !readEntries()) {
        if (!tellNoAnswer(result))
            HintControl::showHint(QuvUtils::format("获取公告失败%d:%d", status, result->getErrorCode()).c_str());
        return;
    }
    GonggaoControlModel model;
    for (const Json::Value& entry : entries)
        model.addGonggao(QuvJson::stringOf(entry, "title"), decodedText(QuvJson::stringOf(entry, "content")).c_str());
    if (!model.entries.empty())
        FlowScreens::open(FlowScreens::shared().showAnnouncements, "GonggaoControl", model);
    else if (task->getTag() != 0)
        HintControl::showHint("没有系统公告");
}
