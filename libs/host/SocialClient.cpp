/*
 * Answers the game's social sign-in calls at once from in-memory state, with no network involved.
 * connect() fills the service map, authorize() follows the configured outcome and marks a service
 * authorised only on Accept, and userInfo() hands back the configured user once its service is
 * authorised. reset() empties the key, services and authorisations but keeps the configuration.
 */
#include "host/SocialClient.h"

namespace host {

SocialClient& SocialClient::shared()
{
    // Allocated once and never deleted, so no static destructor ever runs on it.
    static SocialClient* s_client = new SocialClient();
    return *s_client;
}

void SocialClient::configure(const Config& config)
{
    m_config = config;
    // Zero is raised to 1, so the minimum of one frame holds whatever the caller passes.
    if (m_config.delayFrames == 0)
        m_config.delayFrames = 1;
}

void SocialClient::reset()
{
    m_appKey.clear();
    m_services.clear();
    m_authorized.clear();
}

SocialClient::AuthState SocialClient::authorize(int service, std::string& error)
{
    if (!isConnected(service)) {
        error = "the service is not connected";
        return AuthState::Fail;
    }
    switch (m_config.outcome) {
    case Outcome::Accept:
        m_authorized[service] = true;
        return AuthState::Success;
    case Outcome::Cancel:
        return AuthState::Cancel;
    case Outcome::Fail:
        error = "the service refused the authorisation";
        return AuthState::Fail;
    case Outcome::Unavailable:
        break;
    }
    error = "no social sign-in on this computer";
    return AuthState::Fail;
}

bool SocialClient::userInfo(int service, bool autoAuthorize, std::string& uid, std::string& userName, int& errorCode,
                            std::string& error)
{
    // authorize() runs only for a service not yet authorised and only with autoAuthorize set; a
    // Cancel from it writes no error, so an empty error becomes "not authorised".
    if (!isAuthorized(service) && (!autoAuthorize || authorize(service, error) != AuthState::Success)) {
        errorCode = 21327;  // the client's "not authorised"
        if (error.empty())
            error = "not authorised";
        return false;
    }
    uid = m_config.uid;
    userName = m_config.userName;
    return true;
}

bool SocialClient::handleOpenURL(const std::string& url) const
{
    const size_t colon = url.find("://");
    if (colon == std::string::npos)
        return false;
    const std::string scheme = url.substr(0, colon);
    for (const auto& entry : m_services) {
        const std::string& key = entry.second.appKey;
        // Services with an empty key are skipped, so a bare "wb" or "tencent" scheme never
        // matches.
        if (!key.empty() && (scheme == "wb" + key || scheme == "tencent" + key))
            return true;
    }
    return false;
}

} // namespace host
