/*
 * Test doubles for two sign-in platforms that answer each request through DeferredCalls, so the
 * answer arrives on a later tick and never inside the call itself. Public fields script the
 * outcome: signsIn and playerId for the player sign-in, and authorised, uid and userName for the
 * social client. Each outcome is read when the request is made, so set these fields before
 * calling.
 */
#pragma once

#include <string>

#include "Helper/DeferredCalls.h"
#include "Network/QuvGameCenterManager.h"
#include "Network/SocialShareManager.h"

namespace testsupport {

// A Game Center platform that signs the player in (or not) and answers on the next tick.
class ScriptedGameCenter : public GameCenterPlatform {
public:
    explicit ScriptedGameCenter(std::string playerId) : playerId(std::move(playerId)) {}
    void setTarget(IGameCenter* target) override { m_target = target; }
    void authenticateLocalUser() override
    {
        // The outcome is copied now, so changing signsIn or playerId after the call does not alter
        // an answer already posted. A refused sign-in reports an empty id.
        const bool ok = signsIn;
        const std::string id = ok ? playerId : std::string();
        // The posted call reads the target through this address only when it runs. A
        // setTarget(nullptr) made before that tick therefore drops the answer.
        IGameCenter** target = &m_target;
        DeferredCalls::sharedDeferredCalls()->post([target, ok, id] {
            if (*target)
                (*target)->GCCallbackGameCenterAuthLocalUser(ok, id);
        });
    }

    std::string playerId;
    bool signsIn = true;

private:
    IGameCenter* m_target = nullptr;
};

// A social sign-in client that authorises (or not) and answers on the next tick.
class ScriptedSocialClient : public SocialSignInClient {
public:
    void registerApp(const std::string& key) override { appKey = key; }
    void connectSinaWeibo(const std::string&, const std::string&, const std::string&) override {}
    void connectQQApi(const std::string&) override {}
    void connectQZone(const std::string&, const std::string&, const std::string&, const std::string&) override {}
    void authorize(int, const AuthOptions&, AuthHandler handler) override
    {
        // The handler is given the message "refused" whether authorisation succeeds or fails.
        const AuthState state = authorised ? kAuthSuccess : kAuthFail;
        DeferredCalls::sharedDeferredCalls()->post([handler, state] { handler(state, "refused"); });
    }
    void getUserInfo(int, const AuthOptions*, UserInfoHandler handler) override
    {
        // Copied into the posted call, so later changes to uid or userName do not reach an answer
        // already queued.
        const UserInfo info{uid, userName};
        DeferredCalls::sharedDeferredCalls()->post([handler, info] { handler(true, info, 0, std::string()); });
    }
    void cancelAuth(int) override {}
    bool handleOpenURL(const std::string&) override { return false; }

    bool authorised = true;
    std::string uid = "weibo-user-0001";
    std::string userName = "Zhang";
    std::string appKey;
};

} // namespace testsupport
