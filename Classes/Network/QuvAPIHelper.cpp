#include "Network/QuvAPIHelper.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "Helper/QuvJson.h"
#include "Network/AppInfoManager.h"
#include "Network/IQuvAPIHelper.h"
#include "Network/QuvHttpClient.h"
#include "Network/QuvHttpRequest.h"
#include "Network/QuvHttpResponse.h"
#include "Network/QuvMessageType.h"
#include "Network/QuvReplyReader.h"
#include "host/Paths.h"
#include "cocoa/CCRefPtr.h"
#include "platform/CCCommon.h"
#include "platform/linux/CCApplication.h"

using namespace cc;

const char* const QuvAPIHelper::kDefaultBaseURL = "http://127.0.0.1:8080/";
const char* const QuvAPIHelper::kBraceStringBody = "\"{}\"\n";
const char* const QuvAPIHelper::kEmptyObjectBody = "{}\n";
std::string QuvAPIHelper::s_baseURL = QuvAPIHelper::kDefaultBaseURL;

namespace {

// A named operation: its reply is read here into the operation's record and handed to
// its own typed callback. reply is null when the record stays at its defaults.
struct NamedOperation {
    const char* tag;
    int type;
    bool readsReply;
    void (*deliver)(IQuvAPIHelper& target, bool ok, int status, const Json::Value* reply, QuvHttpResponse& response);
};

const NamedOperation kNamedOperations[] = {
    {"upload_account_data", QUV_MSG_UPLOAD_ACCOUNT_DATA, false,
     [](IQuvAPIHelper& t, bool ok, int status, const Json::Value*, QuvHttpResponse&) {
         t.QuvCallbackUploadAccountData(ok, status);
     }},
    {"get_account_data", QUV_MSG_GET_ACCOUNT_DATA, false,
     [](IQuvAPIHelper& t, bool ok, int status, const Json::Value*, QuvHttpResponse& response) {
         t.QuvCallbackGetAccountData(ok, status, response.getResponseData());
     }},
    {"bind", QUV_MSG_BIND, false,
     [](IQuvAPIHelper& t, bool ok, int status, const Json::Value*, QuvHttpResponse&) { t.QuvCallbackBind(ok, status); }},
    {"update_settings", QUV_MSG_UPDATE_SETTINGS, false,
     [](IQuvAPIHelper& t, bool ok, int status, const Json::Value*, QuvHttpResponse&) {
         t.QuvCallbackUpdateSettings(ok, status);
     }},
    {"get_settings", QUV_MSG_GET_SETTINGS, true,
     [](IQuvAPIHelper& t, bool ok, int status, const Json::Value* reply, QuvHttpResponse&) {
         t.QuvCallbackGetSettings(ok, status, reply ? QuvReplyReader::readSettings(*reply) : SettingsData());
     }},
    {"get_predefined_nickname", QUV_MSG_GET_PREDEFINED_NICKNAME, true,
     [](IQuvAPIHelper& t, bool ok, int status, const Json::Value* reply, QuvHttpResponse&) {
         t.QuvCallbackGetPredefinedNickname(ok, status,
                                            reply ? QuvReplyReader::readPredefinedNickname(*reply) : std::string());
     }},
    {"delete_message", QUV_MSG_DELETE_MESSAGE, false,
     [](IQuvAPIHelper& t, bool ok, int status, const Json::Value*, QuvHttpResponse&) {
         t.QuvCallbackDeleteMessage(ok, status);
     }},
    {"submit_characters_list_opened", QUV_MSG_SUBMIT_CHARACTERS_LIST_OPENED, false,
     [](IQuvAPIHelper& t, bool ok, int status, const Json::Value*, QuvHttpResponse&) {
         t.QuvCallbackSubmitCharactersListOpened(ok, status);
     }},
    {"activate_group", QUV_MSG_ACTIVATE_GROUP, false,
     [](IQuvAPIHelper& t, bool ok, int status, const Json::Value*, QuvHttpResponse&) {
         t.QuvCallbackActivateGroup(ok, status);
     }},
};

const NamedOperation* namedOperationByTag(const std::string& tag)
{
    for (const NamedOperation& operation : kNamedOperations)
        if (tag == operation.tag)
            return &operation;
    return nullptr;
}

// The message type of a numbered tag: optional blanks and sign, then the leading
// digits; 0 when there are none.
int messageTypeOfTag(const std::string& tag)
{
    const char* text = tag.c_str();
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    errno = 0;
    const long value = std::strtol(text, nullptr, 10);
    if (errno == ERANGE || value > INT_MAX || value < INT_MIN)
        return 0;
    return static_cast<int>(value);
}

// Only what a header line may hold: the channel id comes from a data file.
std::string headerValue(const std::string& text)
{
    std::string clean;
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)
            clean.push_back(c);
    return clean;
}

const char* platformHeader()
{
    switch (static_cast<int>(CCApplication::sharedApplication()->getTargetPlatform())) {
    case 3:
        return "Android";
    case 4:
        return "iPhone";
    case 5:
        return "iPad";
    default:
        return "";
    }
}

bool isUnreserved(unsigned char c)
{
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

} // namespace

QuvAPIHelper* QuvAPIHelper::getSharedInstance()
{
    static QuvAPIHelper* s_instance = new QuvAPIHelper();
    return s_instance;
}

void QuvAPIHelper::setBaseURL(const std::string& url)
{
    s_baseURL = url.empty() ? kDefaultBaseURL : url;
    if (s_baseURL.back() != '/')
        s_baseURL.push_back('/');
}

const std::string& QuvAPIHelper::getBaseURL() { return s_baseURL; }

std::string QuvAPIHelper::buildURL(const char* version, const char* path) const
{
    std::string url = s_baseURL;
    url += "/";
    if (!version)
        return url;
    url += version;
    url += "/";
    if (path)
        url += path;
    return url;
}

void QuvAPIHelper::setDefaultFormatHttpHeader(std::vector<std::string>& lines) const
{
    lines.push_back("Content-Type: application/json");
}

void QuvAPIHelper::setDefaultParamHttpHeader(std::vector<std::string>& lines) const
{
    lines.push_back(std::string("X-Orvandel-Version: ") + host::version());
    lines.push_back(std::string("X-Orvandel-Platform: ") + platformHeader());
    lines.push_back("X-Orvandel-Channel: " + headerValue(AppInfoManager::getInstance()->getChannelID()));
}

std::string QuvAPIHelper::getQuvPlatformName(int platform)
{
    static const char* const kNames[] = {"ad", "mac", "qq", "gamecenter", "wechat", "weibo"};
    if (platform < 0 || platform > 5)
        return std::string();
    return kNames[platform];
}

std::map<std::string, std::string> QuvAPIHelper::convertToMap(Json::Value value) const
{
    std::map<std::string, std::string> map;
    if (!value.isObject())
        return map;
    for (const std::string& name : value.getMemberNames())
        map[name] = QuvJson::stringOf(value, name.c_str());
    return map;
}

std::vector<ScenarioStruct> QuvAPIHelper::handlePlayerScenarios(const char* text) const
{
    std::vector<ScenarioStruct> scenarios;
    Json::Value root;
    if (!text || !QuvJson::parse(text, root) || !root.isObject())
        return scenarios;
    const Json::Value& list = QuvJson::member(root, "scenarios");
    if (!list.isArray())
        return scenarios;
    for (const Json::Value& element : list) {
        ScenarioStruct scenario;
        if (element.isObject()) {
            scenario.level = QuvJson::intOf(element, "level");
            const Json::Value& chapters = QuvJson::member(element, "chapters");
            for (Json::ArrayIndex c = 0; chapters.isArray() && c < chapters.size(); ++c) {
                const Json::Value& chapterValue = chapters[c];
                if (!chapterValue.isObject())
                    continue;
                ScenariosChaptersStruct chapter;
                chapter.chapter_id = QuvJson::intOf(chapterValue, "chapter_id");
                const Json::Value& sections = QuvJson::member(chapterValue, "sections");
                for (Json::ArrayIndex i = 0; sections.isArray() && i < sections.size(); ++i) {
                    const Json::Value& sectionValue = sections[i];
                    if (!sectionValue.isObject())
                        continue;
                    Section section;
                    section.section_id = QuvJson::intOf(sectionValue, "section_id");
                    section.state = QuvJson::intOf(sectionValue, "state");
                    section.pass_times = QuvJson::intOf(sectionValue, "pass_times");
                    chapter.sections.push_back(section);
                }
                scenario.chapters.push_back(std::move(chapter));
            }
        }
        scenarios.push_back(std::move(scenario));
    }
    return scenarios;
}

std::string QuvAPIHelper::tagForMessageType(int messageType)
{
    for (const NamedOperation& operation : kNamedOperations)
        if (operation.type == messageType)
            return operation.tag;
    return std::to_string(messageType);
}

std::string QuvAPIHelper::encodePathSegment(const std::string& text)
{
    // A segment of dots would be resolved away as "." or "..".
    const bool onlyDots = !text.empty() && text.find_first_not_of('.') == std::string::npos;
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte) && !(onlyDots && c == '.')) {
            encoded.push_back(c);
        } else {
            encoded.push_back('%');
            encoded.push_back(kHex[byte >> 4]);
            encoded.push_back(kHex[byte & 15]);
        }
    }
    return encoded;
}

void QuvAPIHelper::sendRequest(TargetBase* target, int messageType, int method, const std::string& path,
                               const std::string& body, const std::vector<std::string>* lines)
{
    addObserver(target, messageType);
    CCRefPtr<QuvHttpRequest> request = CCRefPtr<QuvHttpRequest>::adopt(new QuvHttpRequest());
    request->setTag(tagForMessageType(messageType));
    std::vector<std::string> headers;
    if (lines) {
        headers = *lines;
    } else {
        setDefaultFormatHttpHeader(headers);
        setDefaultParamHttpHeader(headers);
    }
    request->setHeaders(headers);
    request->setUrl(buildURL("1", path.c_str()));
    request->setRequestType(static_cast<QuvHttpRequest::HttpRequestType>(method));
    request->setResponseCallback(this, httpresponse_selector(QuvAPIHelper::onHttpRequestCompleted));
    request->setRequestData(body.data(), body.size());
    request->setObserver(target, messageType);
    QuvHttpClient::getInstance()->send(request.get());
}

void QuvAPIHelper::bind(TargetBase* target, QUV_PLATFORM platform, const std::string& uid, bool force)
{
    Json::Value body(Json::objectValue);
    body["platform_name"] = getQuvPlatformName(platform);
    body["platform_uid"] = uid;
    sendRequest(target, QUV_MSG_BIND, QuvHttpRequest::kHttpPut, std::string("user/bind?force=") + (force ? "true" : "false"),
                QuvJson::styled(body));
}

void QuvAPIHelper::onHttpRequestCompleted(QuvHttpClient*, QuvHttpResponse* response)
{
    QuvHttpRequest* request = response ? response->getHttpRequest() : nullptr;
    if (!request)
        return;
    const int status = response->getResponseCode();
    bool ok = status >= 200 && status <= 299;
    const std::vector<char>& bytes = response->getResponseBody();
    const std::string text(bytes.begin(), bytes.end());
    const std::string& tag = request->getTag();

    // Only the target that sent the request is answered, and only while it is still
    // registered: a target that finished or went away has left the registry.
    IQuvAPIHelper* target = nullptr;
    TargetBase* observer = request->getObserver();
    if (observer && isObserving(observer, request->getMessageType()) &&
        observer->targetSerial() == request->getObserverSerial())
        target = dynamic_cast<IQuvAPIHelper*>(observer);

    if (const NamedOperation* operation = namedOperationByTag(tag)) {
        Json::Value reply;
        bool filled = false;
        if (operation->readsReply && ok && !text.empty()) {
            if (QuvJson::parse(text, reply) && reply.isObject()) {
                filled = status == 200;
            } else {
                CCLog("Reply to %s is not a JSON object: treated as failed", tag.c_str());
                ok = false;
            }
        }
        if (target)
            operation->deliver(*target, ok, status, filled ? &reply : nullptr, *response);
        return;
    }

    NetworkErrorInfo info;
    info.status = status;
    Json::Value reply;
    if (!text.empty() && !(QuvJson::parse(text, reply) && reply.isObject())) {
        reply = Json::Value();
        if (ok) {
            CCLog("Reply to %s is not a JSON object: treated as failed", tag.c_str());
            ok = false;
            info.description = "the reply is not a JSON object";
        }
    }
    if (!ok)
        QuvReplyReader::readErrorObject(reply, info);

    int type = messageTypeOfTag(tag);
    if (type == 0) {
        // A tag that names no operation still ends its sender's wait.
        if (!target)
            return;
        CCLog("Reply to tag \"%s\" names no operation: treated as failed", tag.c_str());
        type = request->getMessageType();
        ok = false;
    }
    if (target)
        target->QuvCallbackResult(ok, &info, static_cast<QuvMessageType>(type), &reply);
}
