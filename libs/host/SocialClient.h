#pragma once

#include <map>
#include <string>

namespace host {

// The desktop's stand-in for the social sign-in client: the game registers its key and
// connects services by number, then asks for authorisations and the signed-in user, which
// are answered as the settings say. Every call answers at once; moving answers to a later
// frame is the caller's business. Main thread.
class SocialClient {
public:
    enum class Outcome { Unavailable, Accept, Cancel, Fail };
    enum class AuthState { Success, Fail, Cancel };

    struct Config {
        Outcome outcome = Outcome::Unavailable;
        std::string uid = "1000000001";
        std::string userName = "Player";
        // Frames before an answer reaches the game (at least 1).
        unsigned int delayFrames = 1;
    };

    struct Service {
        std::string appKey;  // or application id
        std::string secret;
        std::string redirectUri;
    };

    static SocialClient& shared();

    void configure(const Config& config);
    const Config& config() const { return m_config; }
    // Nothing registered, connected or authorised: a fresh run.
    void reset();

    void registerApp(const std::string& appKey) { m_appKey = appKey; }
    const std::string& appKey() const { return m_appKey; }
    void connect(int service, const Service& keys) { m_services[service] = keys; }
    bool isConnected(int service) const { return m_services.count(service) != 0; }

    // Authorises the game on a connected service; the error says why it did not.
    AuthState authorize(int service, std::string& error);
    bool isAuthorized(int service) const { return m_authorized.count(service) != 0; }
    void cancelAuth(int service) { m_authorized.erase(service); }
    // The signed-in user of an authorised service, or (with autoAuthorize) of one it
    // authorises first.
    bool userInfo(int service, bool autoAuthorize, std::string& uid, std::string& userName, int& errorCode,
                  std::string& error);
    // Whether the address is the answer of a connected service: its scheme is "wb" + the
    // service's key or "tencent" + its id.
    bool handleOpenURL(const std::string& url) const;

private:
    Config m_config;
    std::string m_appKey;
    std::map<int, Service> m_services;
    std::map<int, bool> m_authorized;
};

} // namespace host
