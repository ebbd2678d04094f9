#include "Network/NetworkTask.h"

#include "Helper/DeferredCalls.h"
#include "Network/LogMask.h"
#include "Network/NetworkErrorHandler.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTaskParameter.h"
#include "Network/NetworkTaskResponder.h"
#include "Network/NetworkTaskResult.h"
#include "Network/QuvAPIHelper.h"
#include "Network/SocialShareManager.h"
#include "platform/CCCommon.h"

using cc::CCLog;

namespace {

unsigned int nextTaskID()
{
    static unsigned int s_last = 0;
    return ++s_last;
}

const char* outcome(bool ok) { return ok ? "ok" : "failed"; }

// The account operations log "errcode: %d", all others "errcode:%d".
void logOutcome(const char* text, bool ok, int status, bool account)
{
    CCLog(text, outcome(ok));
    if (account)
        CCLog("errcode: %d", status);
    else
        CCLog("errcode:%d", status);
}

} // namespace

NetworkTask::NetworkTask()
    : m_type(0), m_parameter(nullptr), m_responder(nullptr), m_tag(0), m_id(nextTaskID()), m_manager(nullptr),
      m_finishing(false), m_inResponder(false), m_deleteWhenFinished(false)
{
}

NetworkTask::~NetworkTask()
{
    CCLog("destructor task id:%d", static_cast<int>(m_id));
    delete m_parameter;
    m_parameter = nullptr;
    unregisterObserver();
}

void NetworkTask::setParameter(NetworkTaskParameter* parameter)
{
    if (parameter == m_parameter)
        return;
    delete m_parameter;
    m_parameter = parameter;
}

void NetworkTask::finishTyped(NetworkTaskResult& result, bool ok, int status)
{
    result.setResult(ok, status);
    taskFinished(&result);
}

void NetworkTask::finishPlain(const char* logText, bool ok, int status, bool account)
{
    logOutcome(logText, ok, status, account);
    NetworkTaskResult result;
    finishTyped(result, ok, status);
}

template <class Result, class Data>
void NetworkTask::finishWith(const char* logText, bool ok, int status, Data Result::*member, Data data, bool account)
{
    logOutcome(logText, ok, status, account);
    Result result;
    result.*member = std::move(data);
    finishTyped(result, ok, status);
}

void NetworkTask::QuvCallbackSignIn(bool ok, int status, std::string uid)
{
    CCLog("sign in %s", outcome(ok));
    // The uid is the account's only sign-in credential.
    CCLog("uid:%s", maskForLog(uid).c_str());
    CCLog("errcode: %d", status);
    LoginTaskResult result;
    result.uid = uid;
    finishTyped(result, ok, status);
}

void NetworkTask::QuvCallbackCreateAccount(bool ok, int status, std::string uid, bool)
{
    CCLog("create account %s", outcome(ok));
    CCLog("uid:%s", maskForLog(uid).c_str());
    CCLog("errcode: %d", status);
    CreateAccountTaskResult result;
    result.uid = uid;
    finishTyped(result, ok, status);
}

void NetworkTask::QuvCallbackGetAccountBaseInfo(bool ok, int status, std::map<std::string, std::string> info)
{
    finishWith("download account info %s", ok, status, &DownloadAccountInfoTaskResult::info, std::move(info), true);
}

void NetworkTask::QuvCallbackUploadAccountData(bool ok, int status) { finishPlain("upload data %s", ok, status, true); }

void NetworkTask::QuvCallbackGetAccountData(bool ok, int status, std::vector<char>* data)
{
    finishWith("download data %s", ok, status, &DownloadAccountDataResult::data, data, true);
}

void NetworkTask::QuvCallbackBind(bool ok, int status)
{
    logOutcome("SNS bind %s", ok, status, false);
    BindAccountTaskResult result;
    if (BindAccountTaskParameter* parameter = dynamic_cast<BindAccountTaskParameter*>(m_parameter)) {
        result.platform = parameter->platform;
        result.uid = parameter->uid;
        result.nickname = parameter->nickname;
    }
    finishTyped(result, ok, status);
}

void NetworkTask::QuvCallbackUpdateSettings(bool ok, int status) { finishPlain("update Settings %s", ok, status); }

void NetworkTask::QuvCallbackGetSettings(bool ok, int status, SettingsData settings)
{
    finishWith("get Settings %s", ok, status, &GetSettingsTaskResult::settings, settings);
}

void NetworkTask::QuvCallbackGetPredefinedNickname(bool ok, int status, std::string nickname)
{
    finishWith("获取随机名字(getPredefinedNickname) %s", ok, status, &GetRecommendNameResult::name, std::move(nickname));
}

void NetworkTask::QuvCallbackDeleteMessage(bool ok, int status) { finishPlain("delete message %s", ok, status); }

void NetworkTask::QuvCallbackSubmitCharactersListOpened(bool ok, int status)
{
    finishPlain("提交点将翻卡(submitCharactersListOpened) %s", ok, status);
}

void NetworkTask::QuvCallbackActivateGroup(bool ok, int status) { finishPlain("activate jxl group %s", ok, status); }

void NetworkTask::QuvCallbackResult(bool ok, NetworkErrorInfo* info, QuvMessageType, Json::Value* reply)
{
    NetworkTaskResult result;
    result.setErrorInfo(ok, info ? *info : NetworkErrorInfo());
    result.setJsonData(reply);
    taskFinished(&result);
}

void NetworkTask::start()
{
    CCLog("<================== NetworkTaskStart:%u", m_id);
    if (m_parameter)
        m_parameter->printParam();
    if (!startOperation())
        finishFailedLater();
}

bool NetworkTask::startOperation()
{
    switch (m_type) {
    case 3:
    case 4:
        return startSocialSignIn();
    default:
        return false;
    }
}

bool NetworkTask::startSocialSignIn()
{
    BindAccountTaskParameter* parameter = dynamic_cast<BindAccountTaskParameter*>(m_parameter);
    if (!parameter)
        return false;
    const int platform = parameter->getSocialSharePlatform();
    // The social service serves only these two; any other would wait for ever.
    if (platform != SOCIALSHARE_PLATFORM_SINA_WEIBO && platform != SOCIALSHARE_PLATFORM_QZONE)
        return false;
    SocialShareManager::sharedManager()->weiboAuth(this, static_cast<SOCIALSHARE_PLATFORM>(platform));
    return true;
}

void NetworkTask::finishFailedLater()
{
    NetworkManager* manager = m_manager;
    const unsigned int id = m_id;
    DeferredCalls::sharedDeferredCalls()->post([manager, id] {
        NetworkTask* task = manager ? manager->getTaskByID(id) : nullptr;
        if (!task || task->m_finishing)
            return;
        NetworkTaskResult result;
        result.setResult(false, -1);
        task->taskFinished(&result);
    });
}

void NetworkTask::SSCallbackWeiboAuth(bool ok, SOCIALSHARE_PLATFORM platform)
{
    CCLog("SNS auth %s", outcome(ok));
    CCLog("SNS platform: %d", static_cast<int>(platform));
    BindAccountTaskParameter* parameter = dynamic_cast<BindAccountTaskParameter*>(m_parameter);
    if (ok && parameter) {
        SocialShareManager::sharedManager()->weiboUpdateAuthUserInfo(
            this, static_cast<SOCIALSHARE_PLATFORM>(parameter->getSocialSharePlatform()));
        return;
    }
    NetworkTaskResult result;
    finishTyped(result, false, 0);
}

void NetworkTask::SSCallbackWeiboGetUserInfo(bool ok, SOCIALSHARE_PLATFORM platform,
                                             std::map<std::string, std::string> info)
{
    CCLog("SNS get user info %s", outcome(ok));
    CCLog("SNS platform: %d", static_cast<int>(platform));
    BindAccountTaskParameter* parameter = dynamic_cast<BindAccountTaskParameter*>(m_parameter);
    if (!parameter) {
        NetworkTaskResult result;
        finishTyped(result, false, 0);
        return;
    }
    if (m_type == 3) {
        if (!ok) {
            NetworkTaskResult result;
            finishTyped(result, false, 0);
            return;
        }
        for (const auto& pair : info)
            CCLog("<%s>%s", pair.first.c_str(), pair.first == "uid" ? maskForLog(pair.second).c_str() : pair.second.c_str());
    }
    parameter->uid = info["uid"];
    parameter->nickname = info["username"];
    if (m_type == 3) {
        startBind(false);
        return;
    }
    BindAccountTaskResult result;
    result.platform = parameter->platform;
    result.uid = parameter->uid;
    result.nickname = parameter->nickname;
    finishTyped(result, ok, 0);
}

void NetworkTask::unregisterObserver()
{
    QuvAPIHelper::getSharedInstance()->removeObserver(this);
    if (SocialShareManager::m_sShare)
        SocialShareManager::m_sShare->removeObserver(this);
}

void NetworkTask::startBind(bool force)
{
    BindAccountTaskParameter* parameter = dynamic_cast<BindAccountTaskParameter*>(m_parameter);
    if (!parameter) {
        finishFailedLater();
        return;
    }
    parameter->printParam();
    QuvAPIHelper::getSharedInstance()->bind(this, parameter->platform, parameter->uid, force);
}

void NetworkTask::taskFinished(NetworkTaskResult* result)
{
    if (m_finishing)
        return;
    m_finishing = true;
    unregisterObserver();
    if (m_responder) {
        m_inResponder = true;
        m_responder->networkTaskDidFinished(this, result);
        m_inResponder = false;
    }
    CCLog("NetworkTaskEnd:%u ==================>", m_id);

    const bool sessionInvalidated = result && result->isSessionInvalidated();
    const bool versionUnsupported = result && result->isVersionUnsupported();
    if (m_deleteWhenFinished)
        delete this;
    else if (m_manager)
        m_manager->removeTask(this);
    // The task is gone from here on.
    NetworkErrorHandler* handler = NetworkManager::getErrorHandler();
    if (handler && sessionInvalidated)
        handler->handleNetworkErrorForSessionInvalidate(nullptr, result);
    if (handler && versionUnsupported)
        handler->handleNetworkErrorForVersionUnsupported(nullptr, result);
}
