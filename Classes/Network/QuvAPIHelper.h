#pragma once

#include <map>
#include <string>
#include <vector>

#include <json/value.h>

#include "Network/ObserverBase.h"
#include "Network/PlayerScenarios.h"
#include "Network/QuvPlatform.h"
#include "cocoa/CCObject.h"

class QuvHttpClient;
class QuvHttpResponse;
class TargetBase;

// The one object through which the game talks to its server. Each builder registers its
// target under the operation's message type and sends one request; the reply comes back
// on the main thread to onHttpRequestCompleted, which answers the target that sent it.
class QuvAPIHelper : public cc::CCObject, public ObserverBase {
public:
    static QuvAPIHelper* getSharedInstance();

    // The server's base URL, http or https, ending in "/" (one is added when missing).
    static void setBaseURL(const std::string& url);
    static const std::string& getBaseURL();
    static const char* const kDefaultBaseURL;

    // The base URL, "/", version, "/", path; a null argument ends the text before it.
    std::string buildURL(const char* version, const char* path) const;
    // "Content-Type: application/json".
    void setDefaultFormatHttpHeader(std::vector<std::string>& lines) const;
    // The version, platform and channel lines.
    void setDefaultParamHttpHeader(std::vector<std::string>& lines) const;
    // "ad", "mac", "qq", "gamecenter", "wechat", "weibo" for 0 to 5; empty otherwise.
    static std::string getQuvPlatformName(int platform);

    // A flat reply object as texts by member name: strings as they are, booleans as
    // "true"/"false", numbers in decimal, null, arrays and objects empty. Any other
    // value gives the empty map.
    std::map<std::string, std::string> convertToMap(Json::Value value) const;
    // The "scenarios" list of a player-scenarios reply; empty for anything else.
    std::vector<ScenarioStruct> handlePlayerScenarios(const char* text) const;

    // The completion of every request.
    void onHttpRequestCompleted(QuvHttpClient* client, QuvHttpResponse* response);

    // The shape every builder shares: registers the target under the message type, then
    // sends one request tagged for it (the operation's name up to 51, the number in
    // decimal above) to buildURL("1", path). lines: the header lines; null for the four
    // default ones.
    void sendRequest(TargetBase* target, int messageType, int method, const std::string& path,
                     const std::string& body, const std::vector<std::string>* lines = nullptr);
    // The tag of the message type's requests.
    static std::string tagForMessageType(int messageType);
    // Text from users or data as one path segment: RFC 3986 unreserved bytes kept, the
    // rest (and a segment of dots) percent-encoded, so it cannot change the path.
    static std::string encodePathSegment(const std::string& text);

    // The two empty bodies: the JSON string "{}" and the empty object, styled.
    static const char* const kBraceStringBody;
    static const char* const kEmptyObjectBody;

    // PUT user/bind?force=true|false {"platform_name", "platform_uid"}, message type 6.
    void bind(TargetBase* target, QUV_PLATFORM platform, const std::string& uid, bool force);

private:
    QuvAPIHelper() {}

    static std::string s_baseURL;
};
