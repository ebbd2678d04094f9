/*
 * Builds the HTTP requests for the game server's operations and hands each reply back to the
 * target that asked for it. Every request method forms a path and a JSON body and calls
 * sendRequest, which registers the target as an observer of the message type, tags the request
 * with the operation's name or number and sends it through QuvHttpClient with
 * onHttpRequestCompleted as the callback. On completion a reply reaches its target only while that
 * target is still registered under the same serial. Operations listed in kNamedOperations are read
 * into typed records and passed to their own callbacks; equipment valuation is read straight into
 * prices; every other reply goes to QuvCallbackResult as raw JSON. The base URL and the fight data
 * source are static and shared by every request.
 */
#include "Network/QuvAPIHelper.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "cocoa/CCRefPtr.h"
#include "Data/ItemLoots.h"
#include "Helper/QuvJson.h"
#include "host/Paths.h"
#include "Network/AppInfoManager.h"
#include "Network/FightDataSource.h"
#include "Network/IQuvAPIHelper.h"
#include "Network/NetworkError.h"
#include "Network/QuvHttpClient.h"
#include "Network/QuvHttpRequest.h"
#include "Network/QuvHttpResponse.h"
#include "Network/QuvMessageType.h"
#include "Network/QuvReplyReader.h"
#include "Network/ReplyCheck.h"
#include "Network/ValuationReply.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCApplication.h"

using namespace cc;

// Used by setBaseURL whenever it is given an empty string.
const char* const QuvAPIHelper::kDefaultBaseURL = "http://127.0.0.1:8080/";
// A JSON string holding two brace characters, not an empty object, followed by a newline; most GET
// requests send it as their body.
const char* const QuvAPIHelper::kBraceStringBody = "\"{}\"\n";
// An empty JSON object followed by a newline, sent as the body of the other body-less requests.
const char* const QuvAPIHelper::kEmptyObjectBody = "{}\n";
// kDefaultBaseURL is a constant pointer with a constant initializer, so it is already set when
// this string is initialized.
std::string QuvAPIHelper::s_baseURL = QuvAPIHelper::kDefaultBaseURL;
// Read only by finishAnabasis; while it stays null the battle record goes out as JSON null.
FightDataSource* QuvAPIHelper::s_fightDataSource = nullptr;

namespace {

// A named operation: its reply is read here into the operation's record and handed to
// its own typed callback. reply is null when the record stays at its defaults.
struct NamedOperation {
    // Compared with the request's tag on completion; tagForMessageType gives the same text to any
    // request whose type is listed here.
    const char* tag;
    // The message type this entry names; a type missing from the table is tagged with its decimal
    // number and its reply takes the generic path instead.
    int type;
    // False means the body is never parsed, so deliver always receives a null reply and the
    // callback gets only ok and status, or raw bytes.
    bool readsReply;
    // One of the deliver templates below, chosen per entry so that each operation reaches its own
    // typed IQuvAPIHelper callback.
    void (*deliver)(IQuvAPIHelper& target, bool ok, int status, const Json::Value* reply, QuvHttpResponse& response);
    // The numbers its reply must carry, which the account or the screen takes: a reply
    // without them, or one whose record stays at its defaults, is refused rather than read as 0.
    std::array<const char*, 5> totals = {};
};

// For operations whose callback takes only the outcome and the HTTP status; the reply and the
// response are ignored.
template <void (IQuvAPIHelper::*Callback)(bool, int)>
void deliverStatus(IQuvAPIHelper& target, bool ok, int status, const Json::Value*, QuvHttpResponse&)
{
    (target.*Callback)(ok, status);
}

// The record starts default-constructed and is read only when a parsed reply is given, so a failed
// or unfilled reply still reaches the callback, carrying defaults.
template <class Record, class Read, Read read, void (IQuvAPIHelper::*Callback)(bool, int, Record)>
void deliverRecord(IQuvAPIHelper& target, bool ok, int status, const Json::Value* reply, QuvHttpResponse&)
{
    Record record;
    if (reply)
        record = read(*reply);
    (target.*Callback)(ok, status, std::move(record));
}

// Same as deliverRecord, except that readGroupDraw fills the draw in place instead of returning a
// record.
template <class Draw, void (IQuvAPIHelper::*Callback)(bool, int, Draw)>
void deliverGroupDraw(IQuvAPIHelper& target, bool ok, int status, const Json::Value* reply, QuvHttpResponse&)
{
    Draw draw;
    if (reply)
        QuvReplyReader::readGroupDraw(*reply, draw);
    (target.*Callback)(ok, status, std::move(draw));
}

// Hands the raw response bytes to the callback, since the account data is not JSON and is never
// parsed.
void deliverAccountData(IQuvAPIHelper& target, bool ok, int status, const Json::Value*, QuvHttpResponse& response)
{
    target.QuvCallbackGetAccountData(ok, status, response.getResponseData());
}

// The records that share another's reading.
RefreshShopCharactersInfoResult readRefreshedShopCharacters(const Json::Value& reply)
{
    // Starts from defaults so that the fields the refreshed record adds beyond its base keep their
    // default values.
    RefreshShopCharactersInfoResult result;
    // Assigning through a base reference copies only the base part, so the refreshed record shares
    // the shop-characters reading without a reader of its own.
    static_cast<GetShopCharactersInfoResult&>(result) = QuvReplyReader::readShopCharacters(reply);
    return result;
}

DealShopCoppersResult readDealtShopCoppers(const Json::Value& reply)
{
    // Same pattern as readRefreshedShopCharacters, for the coppers deal.
    DealShopCoppersResult result;
    // Only the GetShopCoppersInfoResult part is filled from the reply; anything added beyond it
    // stays at defaults.
    static_cast<GetShopCoppersInfoResult&>(result) = QuvReplyReader::readShopCoppers(reply);
    return result;
}

// decltype(&read) turns the reader into a function-pointer type, so the reader itself can be
// passed as a template argument of deliverRecord.
#define QUV_RECORD(Record, read, callback) \
    &deliverRecord<Record, decltype(&read), &read, &IQuvAPIHelper::callback>

// Searched linearly, both by tag on completion and by type when a request is tagged. Adding a type
// here moves its replies from QuvCallbackResult to the typed callback. The optional last field
// lists required totals: get_power_info, for example, fails unless the reply carries both
// "silvers" and "points".
const NamedOperation kNamedOperations[] = {
    {"upload_account_data", QUV_MSG_UPLOAD_ACCOUNT_DATA, false, &deliverStatus<&IQuvAPIHelper::QuvCallbackUploadAccountData>},
    {"get_account_data", QUV_MSG_GET_ACCOUNT_DATA, false, &deliverAccountData},
    {"bind", QUV_MSG_BIND, false, &deliverStatus<&IQuvAPIHelper::QuvCallbackBind>},
    {"update_settings", QUV_MSG_UPDATE_SETTINGS, false, &deliverStatus<&IQuvAPIHelper::QuvCallbackUpdateSettings>},
    {"get_settings", QUV_MSG_GET_SETTINGS, true,
     QUV_RECORD(SettingsData, QuvReplyReader::readSettings, QuvCallbackGetSettings)},
    {"get_predefined_nickname", QUV_MSG_GET_PREDEFINED_NICKNAME, true,
     QUV_RECORD(std::string, QuvReplyReader::readPredefinedNickname, QuvCallbackGetPredefinedNickname)},
    {"get_battle_character_info", QUV_MSG_GET_BATTLE_CHARACTER_INFO, true,
     QUV_RECORD(std::vector<CharacterInfo>, QuvReplyReader::readBattleCharacters, QuvCallbackGetBattleCharacterInfo)},
    {"get_messages", QUV_MSG_GET_MESSAGES, true,
     QUV_RECORD(GetMessagesResult, QuvReplyReader::readMessages, QuvCallbackGetMessages)},
    {"delete_message", QUV_MSG_DELETE_MESSAGE, false, &deliverStatus<&IQuvAPIHelper::QuvCallbackDeleteMessage>},
    {"get_messages_count_without_handle", QUV_MSG_GET_MESSAGES_COUNT_WITHOUT_HANDLE, true,
     QUV_RECORD(GetMessagesCountWithoutHandleResult, QuvReplyReader::readMessagesCount,
                QuvCallbackGetMessagesCountWithoutHandle)},
    {"get_shop_characters_info", QUV_MSG_GET_SHOP_CHARACTERS_INFO, true,
     QUV_RECORD(GetShopCharactersInfoResult, QuvReplyReader::readShopCharacters, QuvCallbackGetShopCharactersInfo)},
    {"refresh_shop_characters_info", QUV_MSG_REFRESH_SHOP_CHARACTERS_INFO, true,
     QUV_RECORD(RefreshShopCharactersInfoResult, readRefreshedShopCharacters, QuvCallbackRefreshShopCharactersInfo)},
    {"point_shop_character", QUV_MSG_POINT_SHOP_CHARACTER, true,
     QUV_RECORD(PointShopCharacterResult, QuvReplyReader::readPointShopCharacter, QuvCallbackPointShopCharacter)},
    {"get_power_info", QUV_MSG_GET_POWER_INFO, true,
     QUV_RECORD(GetPowerInfoResult, QuvReplyReader::readPowerInfo, QuvCallbackGetPowerInfo), {"silvers", "points"}},
    {"buy_power", QUV_MSG_BUY_POWER, true, QUV_RECORD(BuyPowerResult, QuvReplyReader::readBuyPower, QuvCallbackBuyPower),
     {"silvers", "powers"}},
    {"get_shop_characters_state_info", QUV_MSG_GET_SHOP_CHARACTERS_STATE_INFO, true,
     QUV_RECORD(ShopCharactersStateResult, QuvReplyReader::readShopCharactersState,
                QuvCallbackGetShopCharactersStateInfo)},
    {"submit_characters_list_opened", QUV_MSG_SUBMIT_CHARACTERS_LIST_OPENED, false,
     &deliverStatus<&IQuvAPIHelper::QuvCallbackSubmitCharactersListOpened>},
    {"point_one_group_characters", QUV_MSG_POINT_ONE_GROUP_CHARACTERS, true,
     &deliverGroupDraw<PointOneGroupCharactersResult, &IQuvAPIHelper::QuvCallbackPointOneGroupCharacters>},
    {"point_several_groups_characters", QUV_MSG_POINT_SEVERAL_GROUPS_CHARACTERS, true,
     &deliverGroupDraw<PointSeveralGroupsCharactersResult, &IQuvAPIHelper::QuvCallbackPointSeveralGroupsCharacters>},
    {"get_shop_coppers_info", QUV_MSG_GET_SHOP_COPPERS_INFO, true,
     QUV_RECORD(GetShopCoppersInfoResult, QuvReplyReader::readShopCoppers, QuvCallbackGetShopCoppersInfo),
     {"silvers", "coppers", "price", "amount", "times"}},
    {"deal_shop_coppers", QUV_MSG_DEAL_SHOP_COPPERS, true,
     QUV_RECORD(DealShopCoppersResult, readDealtShopCoppers, QuvCallbackDealShopCoppers),
     {"silvers", "coppers", "price", "amount", "times"}},
    {"buy_challenge_times", QUV_MSG_BUY_CHALLENGE_TIMES, true,
     QUV_RECORD(BuyChallengeTimesResult, QuvReplyReader::readBuyChallengeTimes, QuvCallbackBuyChallengeTimes),
     {"silvers", "remain_times", "purchasable_times"}},
    {"get_buy_available_challenge_times", QUV_MSG_GET_BUY_AVAILABLE_CHALLENGE_TIMES, true,
     QUV_RECORD(GetBuyAvailableChallengeTimesResult, QuvReplyReader::readBuyAvailableChallengeTimes,
                QuvCallbackGetBuyAvailableChallengeTimes)},
    {"get_system_broadcast", QUV_MSG_GET_SYSTEM_BROADCAST, true,
     QUV_RECORD(GetSystemBroadcastResult, QuvReplyReader::readSystemBroadcast, QuvCallbackGetSystemBroadcast)},
    {"get_character_model_ids", QUV_MSG_GET_CHARACTER_MODEL_IDS, true,
     QUV_RECORD(GetCharacterModelIDsResult, QuvReplyReader::readCharacterModelIDs, QuvCallbackGetCharacterModelIDs)},
    {"get_group_info", QUV_MSG_GET_GROUP_INFO, true,
     QUV_RECORD(GetGroupInfoResult, QuvReplyReader::readGroupInfo, QuvCallbackGetGroupInfo)},
    {"activate_group", QUV_MSG_ACTIVATE_GROUP, false, &deliverStatus<&IQuvAPIHelper::QuvCallbackActivateGroup>},
    {"get_can_activate_groups_count", QUV_MSG_GET_CAN_ACTIVATE_GROUPS_COUNT, true,
     QUV_RECORD(GetCanActivateGroupsCountResult, QuvReplyReader::readCanActivateGroupsCount,
                QuvCallbackGetCanActivateGroupsCount)},
};

#undef QUV_RECORD

// A successful reply's body as a JSON object; false, with one line, when it is not one.
bool parseReply(const std::string& text, const std::string& tag, Json::Value& reply)
{
    // Filled by QuvJson::parse with the reason for a failure; it can stay empty, which picks the
    // shorter log line below.
    std::string why;
    // A reply that parses to an array, a number or a string counts as a failure just like
    // unparsable text.
    if (QuvJson::parse(text, reply, &why) && reply.isObject())
        return true;
    // Each refusal is logged once, with the parser's reason when there is one.
    if (why.empty())
        CCLogRefusal("reply to " + tag, "not a JSON object: treated as failed");
    else
        CCLogRefusal("reply to " + tag, "not a JSON object (%s): treated as failed", why.c_str());
    // Reset so that callers never see a partly parsed or non-object value.
    reply = Json::Value();
    return false;
}

// Checks every named total of the operation through one ReplyCheck, whose verdict covers all the
// keys together.
bool hasTotals(const Json::Value& reply, const NamedOperation& operation)
{
    // The tag labels whatever the check reports.
    ReplyCheck check(reply, operation.tag);
    // The array always has five slots; entries with fewer totals leave the rest null from the
    // default initializer, and those are skipped.
    for (const char* key : operation.totals) {
        // Only presence is judged here: the value read into this local is discarded.
        uint64_t total = 0;
        if (key)
            check.need(reply, key, total);
    }
    return check.ok();
}

// Returns null for numbered tags and for any tag the table does not list, which sends the reply
// down the generic path.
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
    // Leading blanks are skipped here, since strtol would otherwise be the only one to skip them.
    const char* text = tag.c_str();
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    // errno is cleared first so that the ERANGE test reflects only this strtol call.
    errno = 0;
    // Reads a sign and the leading digits and stops at the first other character: "  42abc" gives
    // 42, "-5" gives -5, and a name such as "get_settings" gives 0.
    const long value = std::strtol(text, nullptr, 10);
    // Values beyond long, or beyond int where long is wider, give 0 rather than a truncated type.
    if (errno == ERANGE || value > INT_MAX || value < INT_MIN)
        return 0;
    return static_cast<int>(value);
}

// Only what a header line may hold: the channel id comes from a data file.
std::string headerValue(const std::string& text)
{
    // Drops every byte below 0x20, carriage return, line feed and tab among them, and DEL; bytes
    // from 0x80 up are kept. For example "ab\r\nX" becomes "abX", so a line break in the data
    // cannot start a header line of its own.
    std::string clean;
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)
            clean.push_back(c);
    return clean;
}

const char* platformHeader()
{
    // Maps the application's target platform value to the platform header word; any value other
    // than the three listed gives an empty header value.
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
    // Letters, digits and the four marks - . _ ~ pass through encodePathSegment as they are; every
    // other byte is percent-encoded.
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

} // namespace

QuvAPIHelper* QuvAPIHelper::getSharedInstance()
{
    // Created on first call and never destroyed, so the pointer it returns stays valid for the
    // life of the program.
    static QuvAPIHelper* s_instance = new QuvAPIHelper();
    return s_instance;
}

void QuvAPIHelper::setBaseURL(const std::string& url)
{
    // An empty argument restores the default, so s_baseURL is never empty and back() below is
    // always valid.
    s_baseURL = url.empty() ? kDefaultBaseURL : url;
    // A trailing slash is ensured only when the given URL lacks one; a URL that ends with one is
    // kept as it is.
    if (s_baseURL.back() != '/')
        s_baseURL.push_back('/');
}

const std::string& QuvAPIHelper::getBaseURL() { return s_baseURL; }

// Appends a slash to the base, then the version and a slash, then the path; a null version returns
// the base with that slash only, and a null path ends the URL after the version's slash.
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
    // Used only when sendRequest is given no header lines of its own.
    lines.push_back("Content-Type: application/json");
}

void QuvAPIHelper::setDefaultParamHttpHeader(std::vector<std::string>& lines) const
{
    // The version, platform and channel headers go on every request: sendRequest adds them by
    // default, and the upload and download of account data add them to their own lines.
    lines.push_back(std::string("X-Orvandel-Version: ") + host::version());
    lines.push_back(std::string("X-Orvandel-Platform: ") + platformHeader());
    // The channel id is passed through headerValue because it is read from a data file, not from
    // code.
    lines.push_back("X-Orvandel-Channel: " + headerValue(AppInfoManager::getInstance()->getChannelID()));
}

std::string QuvAPIHelper::getQuvPlatformName(int platform)
{
    // Platform values 0 to 5 index this table in order; anything outside that range gives an empty
    // name, which bind then sends as an empty platform_name.
    static const char* const kNames[] = {"ad", "mac", "qq", "gamecenter", "wechat", "weibo"};
    if (platform < 0 || platform > 5)
        return std::string();
    return kNames[platform];
}

std::map<std::string, std::string> QuvAPIHelper::convertToMap(Json::Value value) const
{
    // A value that is not an object gives an empty map.
    std::map<std::string, std::string> map;
    if (!value.isObject())
        return map;
    // Every member is converted to text by QuvJson::stringOf, whatever its JSON type; the value is
    // a copy, so the caller's value is untouched.
    for (const std::string& name : value.getMemberNames())
        map[name] = QuvJson::stringOf(value, name.c_str());
    return map;
}

// Reads the campaign levels, their chapters and those chapters' sections from one reply text into
// nested records.
std::vector<ScenarioStruct> QuvAPIHelper::handlePlayerScenarios(const char* text) const
{
    std::vector<ScenarioStruct> scenarios;
    Json::Value root;
    // A null text, unparsable text or a root that is not an object gives an empty list.
    if (!text || !QuvJson::parse(text, root) || !root.isObject())
        return scenarios;
    // Every list level is walked through firstEntries with the same ReplyCaps::kRows cap, labelled
    // by the list's own name.
    for (const Json::Value& element :
         firstEntries(QuvJson::member(root, "scenarios"), ReplyCaps::kRows, "scenarios", "scenarios")) {
        ScenarioStruct scenario;
        // A level entry that is not an object is still pushed, with level 0 and no chapters, so it
        // keeps its position; chapters and sections that are not objects are skipped instead.
        if (element.isObject()) {
            scenario.level = QuvJson::intOf(element, "level");
            for (const Json::Value& chapterValue :
                 firstEntries(QuvJson::member(element, "chapters"), ReplyCaps::kRows, "scenarios", "chapters")) {
                if (!chapterValue.isObject())
                    continue;
                ScenariosChaptersStruct chapter;
                // Missing ids and counts are read by QuvJson::intOf; sections and chapters are
                // kept in reply order.
                chapter.chapter_id = QuvJson::intOf(chapterValue, "chapter_id");
                for (const Json::Value& sectionValue :
                     firstEntries(QuvJson::member(chapterValue, "sections"), ReplyCaps::kRows, "scenarios", "sections")) {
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

// The first table entry with this type gives its name; any other type becomes its decimal number,
// which messageTypeOfTag reads back, so a type 17 missing from the table is tagged "17" and
// answered as 17.
std::string QuvAPIHelper::tagForMessageType(int messageType)
{
    for (const NamedOperation& operation : kNamedOperations)
        if (operation.type == messageType)
            return operation.tag;
    return std::to_string(messageType);
}

// Percent-encodes one path segment so that user text cannot add segments or a query: "a/b" becomes
// "a%2Fb", "a b" becomes "a%20b", and an empty text stays empty.
std::string QuvAPIHelper::encodePathSegment(const std::string& text)
{
    // A segment of dots would be resolved away as "." or "..".
    const bool onlyDots = !text.empty() && text.find_first_not_of('.') == std::string::npos;
    // Upper-case digits, so every escape is a percent sign and two digits of 0-9 or A-F.
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // Dots are kept inside other text, as in "a.b", but in a segment of dots alone every dot
        // is encoded: ".." becomes "%2E%2E".
        if (isUnreserved(byte) && !(onlyDots && c == '.')) {
            encoded.push_back(c);
        } else {
            encoded.push_back('%');
            // The high four bits pick the first hex digit and the low four bits the second: a
            // space, byte 0x20, gives "%20".
            encoded.push_back(kHex[byte >> 4]);
            encoded.push_back(kHex[byte & 15]);
        }
    }
    return encoded;
}

// Shared by every request method: it builds, tags and sends one request whose reply comes back to
// onHttpRequestCompleted.
void QuvAPIHelper::sendRequest(TargetBase* target, int messageType, int method, const std::string& path,
                               const std::string& body, const std::vector<std::string>* lines)
{
    // The target is registered before sending, so it is already observing this type when the reply
    // arrives; a null target is ignored by addObserver and its reply is then delivered to no one.
    addObserver(target, messageType);
    // adopt takes over the reference returned by new rather than adding another.
    CCRefPtr<QuvHttpRequest> request = CCRefPtr<QuvHttpRequest>::adopt(new QuvHttpRequest());
    // This tag alone selects how the reply is read: the operation table's name when the type has
    // one, otherwise the type's number.
    request->setTag(tagForMessageType(messageType));
    std::vector<std::string> headers;
    // Caller-given lines replace the defaults entirely, so such callers must add
    // setDefaultParamHttpHeader themselves, as the account-data methods do.
    if (lines) {
        headers = *lines;
    } else {
        setDefaultFormatHttpHeader(headers);
        setDefaultParamHttpHeader(headers);
    }
    request->setHeaders(headers);
    // Every operation path is placed under API version "1".
    request->setUrl(buildURL("1", path.c_str()));
    // The kGet, kPost, kPut and kDelete constants come from this same enum, so the cast restores
    // the value they were taken from.
    request->setRequestType(static_cast<QuvHttpRequest::HttpRequestType>(method));
    // Replies come back to this helper, not to the target; the target is recovered from the
    // request on completion.
    request->setResponseCallback(this, httpresponse_selector(QuvAPIHelper::onHttpRequestCompleted));
    // The body is set for every method, GET and DELETE included.
    request->setRequestData(body.data(), body.size());
    // Records the sending target and type on the request; onHttpRequestCompleted later compares
    // the observer serial the request reports with the target's current serial.
    request->setObserver(target, messageType);
    QuvHttpClient::getInstance()->send(request.get());
}

// Turns one finished HTTP exchange into at most one answer to the target that sent it, through the
// operation's typed callback or through QuvCallbackValuation or QuvCallbackResult.
void QuvAPIHelper::onHttpRequestCompleted(QuvHttpClient*, QuvHttpResponse* response)
{
    // A response without its request cannot be matched to a target, so it is dropped with no
    // callback at all.
    QuvHttpRequest* request = response ? response->getHttpRequest() : nullptr;
    if (!request)
        return;
    const int status = response->getResponseCode();
    // An answer cut off on the way is not the server's word, whatever its status said.
    bool ok = status >= 200 && status <= 299 && response->getErrorBuffer().empty();
    const std::vector<char>& bytes = response->getResponseBody();
    // The body is copied into text once and shared by every reading below.
    const std::string text(bytes.begin(), bytes.end());
    const std::string& tag = request->getTag();
    cc::CCRefusalCap cap("reply to " + tag);

    // Only the target that sent the request is answered, and only while it is still
    // registered: a target that finished or went away has left the registry.
    IQuvAPIHelper* target = nullptr;
    // The request's own observer, not every observer of the type, is the only candidate.
    TargetBase* observer = request->getObserver();
    // The serial comparison rejects a different target that now sits at the same address under
    // another serial.
    if (observer && isObserving(observer, request->getMessageType()) &&
        observer->targetSerial() == request->getObserverSerial())
        target = dynamic_cast<IQuvAPIHelper*>(observer);
    // Sent before any result, on success and failure alike, so the target learns its request has
    // been answered.
    if (target)
        target->QuvCallbackAsked(static_cast<QuvMessageType>(request->getMessageType()));

    if (const NamedOperation* operation = namedOperationByTag(tag)) {
        Json::Value reply;
        bool filled = false;
        // Only operations that read their reply parse it, and only on success with a body; an
        // empty 2xx body stays unfilled but still successful unless totals are required.
        if (operation->readsReply && ok && !text.empty()) {
            if (parseReply(text, tag, reply)) {
                // Only status 200 fills the record: a 201 whose body parses still succeeds but
                // hands the callback defaults.
                filled = status == 200;
            } else {
                // A 2xx body that is not a JSON object makes the operation fail.
                ok = false;
            }
        }
        // Operations with totals fail when the reply lacks any of them or was never filled: a
        // get_power_info reply with "silvers" but no "points", or a 204 with no body, both end
        // here with ok false.
        if (ok && operation->totals[0] && !hasTotals(filled ? reply : Json::Value::nullSingleton(), *operation)) {
            ok = false;
            // A refused reply must not be read, so its record stays at defaults.
            filled = false;
        }
        if (target && !ok) {
            // The typed records carry no error, but a refusal's reason is for the player.
            NetworkErrorInfo refusal;
            Json::Value error;
            // A proxy refusal takes its words from the proxy; any other failure looks for an error
            // object in the body, which need not have parsed into an object for this attempt.
            if (status == QuvHttpResponse::kProxyRefused)
                refusal.subDescription = NetworkError::proxyRefusalWords(response->getProxyWords());
            else if (QuvJson::parse(text, error))
                QuvReplyReader::readErrorObject(error, refusal);
            // The reason is passed on only when one was found; an empty reason sends nothing.
            if (!refusal.subDescription.empty())
                target->QuvCallbackRefusalReason(refusal.subDescription);
        }
        if (target)
            operation->deliver(*target, ok, status, filled ? &reply : nullptr, *response);
        // Named operations end here and never reach QuvCallbackResult.
        return;
    }

    // Carries the HTTP status to both QuvCallbackValuation and QuvCallbackResult.
    NetworkErrorInfo info;
    info.status = status;
    Json::Value reply;
    bool refused = false;
    // Only a successful equipment valuation reply takes this branch; a failed one takes the
    // generic path below.
    if (ok && messageTypeOfTag(tag) == QUV_MSG_EVALUATE_EQUIPMENTS) {
        // Read straight into its prices, not parsed (ValuationReply.h).
        std::vector<EquipmentPrice> prices;
        std::string why;
        // On success the target receives the prices with an info holding only the status, and
        // QuvCallbackResult is not called.
        if (readValuationReply(text, prices, why)) {
            if (target)
                target->QuvCallbackValuation(&info, &prices);
            return;
        }
        CCLogRefusal("reply to " + tag, "%s: treated as failed", why.c_str());
        ok = false;
        // Marks the body as already judged, so the generic parse below is skipped.
        refused = true;
        // The first 17 characters are exactly the words "not a JSON object", so a reason beginning
        // with them gets the matching description and any other gets the general one.
        info.description = why.compare(0, 17, "not a JSON object") == 0 ? "the reply is not a JSON object"
                                                                       : "the reply cannot be read";
    }
    // A failed reply's body is read for its error object only; one that cannot be read
    // is failed quietly.
    if (!refused && !text.empty() &&
        !(ok ? parseReply(text, tag, reply) : QuvJson::parse(text, reply) && reply.isObject())) {
        // Whatever was parsed is dropped, so the reply stays null.
        reply = Json::Value();
        // Only a successful reply becomes a failure here; a failed reply with an unreadable body
        // keeps its own status and stays failed.
        if (ok) {
            ok = false;
            info.description = "the reply is not a JSON object";
        }
    }
    // Runs on every failure, even when the reply is null, so the info gets whatever the error
    // object offers.
    if (!ok)
        QuvReplyReader::readErrorObject(reply, info);
    // Set after readErrorObject, so the proxy's words win over any sub-description read from the
    // body.
    if (status == QuvHttpResponse::kProxyRefused)
        info.subDescription = NetworkError::proxyRefusalWords(response->getProxyWords());

    // 0 when the tag holds no leading number, as with a name that the table does not list, or when
    // its number is out of range.
    int type = messageTypeOfTag(tag);
    if (type == 0) {
        // A tag that names no operation still ends its sender's wait.
        if (!target)
            return;
        CCLogRefusal("reply to " + tag, "its tag names no operation: treated as failed");
        // The request still knows the type it was sent with, so its sender's wait ends under that
        // type, marked as failed.
        type = request->getMessageType();
        ok = false;
    }
    // The reply pointer always points at a value, which stays null when nothing was parsed.
    if (target)
        target->QuvCallbackResult(ok, &info, static_cast<QuvMessageType>(type), &reply);
}

namespace {

// int forms of the request types, so each method passes the method as a plain number that
// sendRequest casts back.
constexpr int kGet = QuvHttpRequest::kHttpGet;
constexpr int kPost = QuvHttpRequest::kHttpPost;
constexpr int kPut = QuvHttpRequest::kHttpPut;
constexpr int kDelete = QuvHttpRequest::kHttpDelete;

// Ids go into paths as base-10 text, for example 42 as "42".
std::string decimal(uint64_t id) { return std::to_string(id); }
// Query flags are spelled "true" or "false".
std::string flag(bool value) { return value ? "true" : "false"; }

// Built as a 64-bit unsigned JSON value, so ids beyond the int range keep their full value.
Json::Value uint64Value(uint64_t value) { return Json::Value(static_cast<Json::UInt64>(value)); }

// Ids appended one by one to a null value: no ids leave it null, not an empty array.
Json::Value idList(const std::vector<uint64_t>& ids)
{
    // With no ids the value stays null, so for example sendPowers with no uids sends {"friends":
    // null}.
    Json::Value list;
    for (uint64_t id : ids)
        list.append(uint64Value(id));
    return list;
}

// Wraps one value under one key and returns the styled text; the Json::Value overloads let bools,
// ints and strings be passed directly.
std::string keyedBody(const char* key, Json::Value value)
{
    Json::Value body;
    body[key] = std::move(value);
    return QuvJson::styled(body);
}

} // namespace

// Returns whether anything was sent; on false no request exists and the target was never
// registered.
bool QuvAPIHelper::uploadAccountData(TargetBase* target, const std::string& path)
{
    unsigned long size = 0;
    // Reads the whole file at the path; size receives the byte count.
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(path.c_str(), "r", &size);
    // A failed read leaves data null and gives an empty string, which the check below refuses.
    const std::string bytes = data ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
    // The buffer is released here once its bytes are copied, on every path.
    delete[] data;
    // Nothing is sent, so nothing may wait for a reply.
    if (bytes.empty()) {
        CCLogRefusal(path, "no account data to upload");
        return false;
    }
    // Sent as XML with an explicit length taken from the bytes read, replacing the default JSON
    // content type.
    std::vector<std::string> lines = {"Content-Type: text/xml", "Content-Length: " + std::to_string(bytes.size())};
    setDefaultParamHttpHeader(lines);
    sendRequest(target, QUV_MSG_UPLOAD_ACCOUNT_DATA, kPost, "user/xml", bytes, &lines);
    return true;
}

void QuvAPIHelper::getAccountData(TargetBase* target)
{
    // The reply is handed over as raw bytes by deliverAccountData, so only the content type is
    // set, with no length.
    std::vector<std::string> lines = {"Content-Type: text/xml"};
    setDefaultParamHttpHeader(lines);
    sendRequest(target, QUV_MSG_GET_ACCOUNT_DATA, kGet, "user/xml", std::string(), &lines);
}

void QuvAPIHelper::bind(TargetBase* target, QUV_PLATFORM platform, const std::string& uid, bool force)
{
    // Starts as an object, so the body is an object even when both fields are empty strings.
    Json::Value body(Json::objectValue);
    // A platform outside the name table sends an empty platform_name.
    body["platform_name"] = getQuvPlatformName(platform);
    body["platform_uid"] = uid;
    // force travels as a query flag, not in the body.
    sendRequest(target, QUV_MSG_BIND, kPut, "user/bind?force=" + flag(force), QuvJson::styled(body));
}

void QuvAPIHelper::updateSettings(TargetBase* target, const SettingsData& settings)
{
    // Only the switches the mask names; with none the body is JSON null.
    Json::Value body;
    // Bit 1 of the mask sends music and bit 2 sends sound: mask 2 gives {"sound": ...} only and
    // mask 3 gives both.
    if (settings.mask & 1)
        body["music"] = settings.music;
    if (settings.mask & 2)
        body["sound"] = settings.sound;
    sendRequest(target, QUV_MSG_UPDATE_SETTINGS, kPut, "user/settings", QuvJson::styled(body));
}

void QuvAPIHelper::getSettings(TargetBase* target)
{
    // Its reply is read into SettingsData by the table's get_settings entry.
    sendRequest(target, QUV_MSG_GET_SETTINGS, kGet, "user/settings", kBraceStringBody);
}

void QuvAPIHelper::getPredefinedNickname(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_PREDEFINED_NICKNAME, kGet, "user/predefined_nickname", kBraceStringBody);
}

void QuvAPIHelper::getPlayerInfo(TargetBase* target)
{
    // Not in the operation table, so its reply reaches QuvCallbackResult as raw JSON under its
    // numbered tag.
    sendRequest(target, QUV_MSG_GET_PLAYER_INFO, kGet, "players", kBraceStringBody);
}

void QuvAPIHelper::getPlayerAwardInfo(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_PLAYER_AWARD_INFO, kGet, "awards", kEmptyObjectBody);
}

void QuvAPIHelper::receiveAward(TargetBase* target, uint64_t awardId)
{
    // The award is taken by deleting it, its id in the path.
    sendRequest(target, QUV_MSG_RECEIVE_AWARD, kDelete, "awards/" + decimal(awardId), kEmptyObjectBody);
}

void QuvAPIHelper::getAwardCountWithoutReceive(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_AWARD_COUNT_WITHOUT_RECEIVE, kGet, "awards/count", kEmptyObjectBody);
}

void QuvAPIHelper::getPlayerAchievementsCount(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_PLAYER_ACHIEVEMENTS_COUNT, kGet, "awards/achievement", kEmptyObjectBody);
}

void QuvAPIHelper::getPlayerAchievementsInfo(TargetBase* target, std::string type)
{
    // The body is {"type": type}, sent with POST to the path the count request reads with GET.
    sendRequest(target, QUV_MSG_GET_PLAYER_ACHIEVEMENTS_INFO, kPost, "awards/achievement", keyedBody("type", type));
}

void QuvAPIHelper::receiveAchievement(TargetBase* target, std::string type, uint64_t param)
{
    Json::Value body;
    body["type"] = type;
    // param goes out as a 64-bit unsigned value like the ids.
    body["param"] = uint64Value(param);
    sendRequest(target, QUV_MSG_RECEIVE_ACHIEVEMENT, kDelete, "awards/achievement", QuvJson::styled(body));
}

void QuvAPIHelper::exchangeGift(TargetBase* target, std::string giftId)
{
    // The gift id is user text, so it is percent-encoded: "a/b" becomes "a%2Fb" instead of an
    // extra path segment.
    sendRequest(target, QUV_MSG_EXCHANGE_GIFT, kDelete, "gifts/" + encodePathSegment(giftId), kEmptyObjectBody);
}

void QuvAPIHelper::getAnnouncement(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_ANNOUNCEMENT, kGet, "system/announcements", kEmptyObjectBody);
}

void QuvAPIHelper::getMessages(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_MESSAGES, kGet, "messages", kBraceStringBody);
}

void QuvAPIHelper::deleteMessage(TargetBase* target, int messageId)
{
    // A negative message id is written with its minus sign, as std::to_string gives it.
    sendRequest(target, QUV_MSG_DELETE_MESSAGE, kDelete, "messages/" + std::to_string(messageId), kBraceStringBody);
}

void QuvAPIHelper::getMessagesCountWithoutHandle(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_MESSAGES_COUNT_WITHOUT_HANDLE, kGet, "messages/count", kBraceStringBody);
}

void QuvAPIHelper::getFriendsList(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_FRIENDS_LIST, kGet, "friends", kEmptyObjectBody);
}

void QuvAPIHelper::deleteFriendsByIDs(TargetBase* target, uint64_t uid)
{
    sendRequest(target, QUV_MSG_DELETE_FRIENDS_BY_IDS, kDelete, "friends/" + decimal(uid), kEmptyObjectBody);
}

void QuvAPIHelper::addFriendsByIDs(TargetBase* target, uint64_t uid)
{
    // A friend request is a POST under the friend's requests path; accept and refuse below use PUT
    // and DELETE on one request under it.
    sendRequest(target, QUV_MSG_ADD_FRIENDS_BY_IDS, kPost, "friends/" + decimal(uid) + "/requests", kEmptyObjectBody);
}

void QuvAPIHelper::acceptFriendsRequestByIDs(TargetBase* target, uint64_t uid, int requestId)
{
    sendRequest(target, QUV_MSG_ACCEPT_FRIENDS_REQUEST_BY_IDS, kPut,
                "friends/" + decimal(uid) + "/requests/" + std::to_string(requestId), kBraceStringBody);
}

void QuvAPIHelper::refuseFriendsRequestByIDs(TargetBase* target, uint64_t uid, int requestId)
{
    sendRequest(target, QUV_MSG_REFUSE_FRIENDS_REQUEST_BY_IDS, kDelete,
                "friends/" + decimal(uid) + "/requests/" + std::to_string(requestId), kBraceStringBody);
}

void QuvAPIHelper::getFriendsRequestMessages(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_FRIENDS_REQUEST_MESSAGES, kGet, "friends/messages", kBraceStringBody);
}

void QuvAPIHelper::getRecommendedFriends(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_RECOMMENDED_FRIENDS, kGet, "friends/recommendation", kBraceStringBody);
}

void QuvAPIHelper::searchFriendByNickName(TargetBase* target, const std::string& nickname)
{
    // Each byte of a non-ASCII nickname is encoded on its own, so a two-byte character becomes two
    // escapes.
    sendRequest(target, QUV_MSG_SEARCH_FRIEND_BY_NICKNAME, kGet, "friends/search/" + encodePathSegment(nickname),
                kBraceStringBody);
}

void QuvAPIHelper::sendPowers(TargetBase* target, std::vector<uint64_t>& uids)
{
    // The uids are only read; an empty list sends "friends" as null.
    sendRequest(target, QUV_MSG_SEND_POWERS, kPost, "friends/send_powers", keyedBody("friends", idList(uids)));
}

void QuvAPIHelper::receivePowers(TargetBase* target, std::vector<uint64_t>& uids)
{
    sendRequest(target, QUV_MSG_RECEIVE_POWERS, kPut, "friends/receive_powers", keyedBody("friends", idList(uids)));
}

void QuvAPIHelper::getFriendListOfSendPowersToMeWithNoReceive(TargetBase* target)
{
    // Same path as receivePowers, read with GET instead of sent with PUT.
    sendRequest(target, QUV_MSG_GET_FRIEND_LIST_OF_SEND_POWERS_TO_ME_WITH_NO_RECEIVE, kGet, "friends/receive_powers",
                kBraceStringBody);
}

void QuvAPIHelper::getFriendLatestScenarios(TargetBase* target, uint64_t uid)
{
    sendRequest(target, QUV_MSG_GET_FRIEND_LATEST_SCENARIOS, kGet, "friends/" + decimal(uid) + "/latest_scenarios",
                kBraceStringBody);
}

void QuvAPIHelper::getFriendCharacterEquipmentsInfo(TargetBase* target, uint64_t uid, uint64_t characterId)
{
    sendRequest(target, QUV_MSG_GET_FRIEND_CHARACTER_EQUIPMENTS_INFO, kGet,
                "friends/" + decimal(uid) + "/characters/" + decimal(characterId) + "/equipments", kBraceStringBody);
}

void QuvAPIHelper::getPlayersListOfProvideHelp(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_PLAYERS_LIST_OF_PROVIDE_HELP, kGet, "friends/reinforcements", kBraceStringBody);
}

void QuvAPIHelper::getPowerCountWithoutAccepting(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_POWER_COUNT_WITHOUT_ACCEPTING, kGet, "friends/receive_powers/count",
                kBraceStringBody);
}

void QuvAPIHelper::getFriendListWithISendPowerToday(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_FRIEND_LIST_WITH_I_SEND_POWER_TODAY, kGet, "friends/send_powers", kBraceStringBody);
}

void QuvAPIHelper::getChallengeInfo(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_CHALLENGE_INFO, kGet, "challenges", kBraceStringBody);
}

void QuvAPIHelper::createChallenge(TargetBase* target, uint64_t uid, int type, int rank)
{
    Json::Value body;
    body["uid"] = uint64Value(uid);
    // A type that matches neither constant leaves "type" out of the body, while uid and rank are
    // still sent.
    if (type == ChallengePlayerInfo::CHARACTER_TYPE_PLAYER)
        body["type"] = "player";
    else if (type == ChallengePlayerInfo::CHARACTER_TYPE_NPC)
        body["type"] = "npc";
    body["rank"] = rank;
    sendRequest(target, QUV_MSG_CREATE_CHALLENGE, kPost, "challenges", QuvJson::styled(body));
}

void QuvAPIHelper::finishChallenge(TargetBase* target, uint64_t challengeId, bool win)
{
    // win becomes a JSON bool under "win".
    sendRequest(target, QUV_MSG_FINISH_CHALLENGE, kDelete, "challenges/" + decimal(challengeId),
                keyedBody("win", win));
}

void QuvAPIHelper::getBattleCharacterInfo(TargetBase* target, uint64_t npcId)
{
    sendRequest(target, QUV_MSG_GET_BATTLE_CHARACTER_INFO, kGet, "npcs/" + decimal(npcId) + "/battle_characters",
                kBraceStringBody);
}

void QuvAPIHelper::getPointCharacterInfo(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_POINT_CHARACTER_INFO, kGet, "shop/characters", kEmptyObjectBody);
}

void QuvAPIHelper::pointCharacter(TargetBase* target, int category)
{
    // Categories 1 to 4 index this table from 0: category 3 sends "shen1".
    static const char* const kCategories[] = {"yong", "hu", "shen1", "shen10"};
    // Starts as an object, so any other category sends {} rather than null.
    Json::Value body(Json::objectValue);
    if (category >= 1 && category <= 4)
        body["category"] = kCategories[category - 1];
    sendRequest(target, QUV_MSG_POINT_CHARACTER, kPost, "shop/characters", QuvJson::styled(body));
}

void QuvAPIHelper::getShopCharactersInfo(TargetBase* target)
{
    // Get, refresh and draw share one path and differ only by method: GET here, PUT and POST
    // below.
    sendRequest(target, QUV_MSG_GET_SHOP_CHARACTERS_INFO, kGet, "shop/characters", kBraceStringBody);
}

void QuvAPIHelper::refreshShopCharactersInfo(TargetBase* target)
{
    sendRequest(target, QUV_MSG_REFRESH_SHOP_CHARACTERS_INFO, kPut, "shop/characters", kBraceStringBody);
}

void QuvAPIHelper::pointShopCharacter(TargetBase* target)
{
    sendRequest(target, QUV_MSG_POINT_SHOP_CHARACTER, kPost, "shop/characters", kBraceStringBody);
}

void QuvAPIHelper::getShopCharactersStateInfo(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_SHOP_CHARACTERS_STATE_INFO, kGet, "shop/characters_status", kBraceStringBody);
}

void QuvAPIHelper::submitCharactersListOpened(TargetBase* target, std::vector<uint64_t> ids)
{
    // An empty id list sends "open" as null.
    sendRequest(target, QUV_MSG_SUBMIT_CHARACTERS_LIST_OPENED, kPut, "shop/characters_status",
                keyedBody("open", idList(ids)));
}

void QuvAPIHelper::pointOneGroupCharacters(TargetBase* target)
{
    sendRequest(target, QUV_MSG_POINT_ONE_GROUP_CHARACTERS, kPost, "shop/one_group_characters", kBraceStringBody);
}

void QuvAPIHelper::pointSeveralGroupsCharacters(TargetBase* target)
{
    sendRequest(target, QUV_MSG_POINT_SEVERAL_GROUPS_CHARACTERS, kPost, "shop/several_group_characters",
                kBraceStringBody);
}

void QuvAPIHelper::getShopTalvekJinNangInfo(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_SHOP_TALVEK_JIN_NANG_INFO, kGet, "shop/boxs", kBraceStringBody);
}

void QuvAPIHelper::openShopTalvekJinNang(TargetBase* target, int grade)
{
    Json::Value body;
    // Grade 2 sends "normal" and grade 3 "advanced"; any other grade sets no key, so the body is
    // JSON null.
    if (grade == 2)
        body["type"] = "normal";
    else if (grade == 3)
        body["type"] = "advanced";
    sendRequest(target, QUV_MSG_OPEN_SHOP_TALVEK_JIN_NANG, kPost, "shop/boxs", QuvJson::styled(body));
}

void QuvAPIHelper::getPowerInfo(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_POWER_INFO, kGet, "shop/powers", kBraceStringBody);
}

void QuvAPIHelper::buyPower(TargetBase* target)
{
    sendRequest(target, QUV_MSG_BUY_POWER, kPost, "shop/powers", kBraceStringBody);
}

void QuvAPIHelper::getShopCoppersInfo(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_SHOP_COPPERS_INFO, kGet, "shop/coppers", kBraceStringBody);
}

void QuvAPIHelper::dealShopCoppers(TargetBase* target)
{
    sendRequest(target, QUV_MSG_DEAL_SHOP_COPPERS, kPost, "shop/coppers", kBraceStringBody);
}

void QuvAPIHelper::buyChallengeTimes(TargetBase* target)
{
    sendRequest(target, QUV_MSG_BUY_CHALLENGE_TIMES, kPost, "shop/challenges", kBraceStringBody);
}

void QuvAPIHelper::getBuyAvailableChallengeTimes(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_BUY_AVAILABLE_CHALLENGE_TIMES, kGet, "shop/challenges", kBraceStringBody);
}

void QuvAPIHelper::getShopAnabasisInfo(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_SHOP_ANABASIS_INFO, kGet, "shop/anabasis", kBraceStringBody);
}

void QuvAPIHelper::buyShopAnabasis(TargetBase* target, int difficulty, int chapter, int section)
{
    Json::Value body;
    // A difficulty other than 0 or 1 omits "degree" but still sends chapter and section.
    if (difficulty == 0)
        body["degree"] = "normal";
    else if (difficulty == 1)
        body["degree"] = "hard";
    body["chapter"] = chapter;
    body["section"] = section;
    sendRequest(target, QUV_MSG_BUY_SHOP_ANABASIS, kPost, "shop/anabasis", QuvJson::styled(body));
}

void QuvAPIHelper::getShopPillsInfo(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_SHOP_PILLS_INFO, kGet, "shop/pills", kEmptyObjectBody);
}

void QuvAPIHelper::buyShopPills(TargetBase* target, int amount)
{
    // The body is {"amount": amount}.
    sendRequest(target, QUV_MSG_BUY_SHOP_PILLS, kPost, "shop/pills", keyedBody("amount", amount));
}

void QuvAPIHelper::getAllCharactersBriefInfo(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_ALL_CHARACTERS_BRIEF_INFO, kGet, "characters", kBraceStringBody);
}

void QuvAPIHelper::getCharacterDetailInfo(TargetBase* target, uint64_t characterId)
{
    sendRequest(target, QUV_MSG_GET_CHARACTER_DETAIL_INFO, kGet, "characters/" + decimal(characterId), kBraceStringBody);
}

void QuvAPIHelper::updateCharacterEquipments(TargetBase* target, uint64_t characterId, UpdateCharacterEquipmentsRP& rp)
{
    // Slot types 1 to 3 index this table from 0; any other slot sends the uid without a "type"
    // key.
    static const char* const kSlots[] = {"arm", "armor", "ornament"};
    // Starts as an array, so no equipment sends [] rather than null, unlike the idList bodies.
    Json::Value equipments(Json::arrayValue);
    for (const UpdateCharacterEquipmentsRP::EquipmentInfo& equipment : rp.equipments) {
        Json::Value entry(Json::objectValue);
        entry["uid"] = uint64Value(equipment.uid);
        if (equipment.slotType >= 1 && equipment.slotType <= 3)
            entry["type"] = kSlots[equipment.slotType - 1];
        equipments.append(entry);
    }
    sendRequest(target, QUV_MSG_UPDATE_CHARACTER_EQUIPMENTS, kPut, "characters/" + decimal(characterId) + "/equipments",
                keyedBody("equipments", equipments));
}

void QuvAPIHelper::createUpgradeCharactersLevelFullStuffs(TargetBase* target, uint64_t characterId)
{
    sendRequest(target, QUV_MSG_CREATE_UPGRADE_CHARACTERS_LEVEL_FULL_STUFFS, kGet,
                "characters/" + decimal(characterId) + "/level/full/stuffs", kBraceStringBody);
}

void QuvAPIHelper::createUpgradeCharactersLevelFullPreview(TargetBase* target, uint64_t characterId)
{
    sendRequest(target, QUV_MSG_CREATE_UPGRADE_CHARACTERS_LEVEL_FULL_PREVIEW, kGet,
                "characters/" + decimal(characterId) + "/level/full/preview", kBraceStringBody);
}

void QuvAPIHelper::createUpgradeCharactersLevelPreview(TargetBase* target, uint64_t characterId,
                                                       std::vector<uint64_t> consumedIds)
{
    sendRequest(target, QUV_MSG_CREATE_UPGRADE_CHARACTERS_LEVEL_PREVIEW, kPut,
                "characters/" + decimal(characterId) + "/level/preview", keyedBody("characters", idList(consumedIds)));
}

void QuvAPIHelper::upgradeCharactersLevel(TargetBase* target, uint64_t characterId, std::vector<uint64_t> consumedIds)
{
    sendRequest(target, QUV_MSG_UPGRADE_CHARACTERS_LEVEL, kPut, "characters/" + decimal(characterId) + "/level",
                keyedBody("characters", idList(consumedIds)));
}

void QuvAPIHelper::getCharacterRatingInfo(TargetBase* target, uint64_t characterId)
{
    sendRequest(target, QUV_MSG_GET_CHARACTER_RATING_INFO, kGet, "characters/" + decimal(characterId) + "/rating/preview",
                kBraceStringBody);
}

void QuvAPIHelper::upgradeCharacterRating(TargetBase* target, uint64_t characterId)
{
    sendRequest(target, QUV_MSG_UPGRADE_CHARACTER_RATING, kPut, "characters/" + decimal(characterId) + "/rating",
                kBraceStringBody);
}

void QuvAPIHelper::getCharacterRecoverInfo(TargetBase* target, uint64_t characterId)
{
    sendRequest(target, QUV_MSG_GET_CHARACTER_RECOVER_INFO, kGet,
                "characters/" + decimal(characterId) + "/recover/preview", kBraceStringBody);
}

void QuvAPIHelper::recoverCharacter(TargetBase* target, uint64_t characterId)
{
    sendRequest(target, QUV_MSG_RECOVER_CHARACTER, kPut, "characters/" + decimal(characterId) + "/recover",
                kBraceStringBody);
}

void QuvAPIHelper::updateBattleCharacterInfo(TargetBase* target, bool detail, std::vector<uint64_t> characterIds)
{
    sendRequest(target, QUV_MSG_UPDATE_BATTLE_CHARACTER_INFO, kPut, "characters/battle?detail=" + flag(detail),
                keyedBody("characters", idList(characterIds)));
}

void QuvAPIHelper::getEquipmentArmInfo(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_EQUIPMENT_ARM_INFO, kGet, "equipments/arms", kBraceStringBody);
}

void QuvAPIHelper::getEquipmentArmorInfo(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_EQUIPMENT_ARMOR_INFO, kGet, "equipments/armors", kBraceStringBody);
}

void QuvAPIHelper::getEquipmentOrnamentInfo(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_EQUIPMENT_ORNAMENT_INFO, kGet, "equipments/ornaments", kBraceStringBody);
}

void QuvAPIHelper::previewEquipmentLevelUp(TargetBase* target, uint64_t equipmentId)
{
    sendRequest(target, QUV_MSG_PREVIEW_EQUIPMENT_LEVEL_UP, kPut, "equipments/" + decimal(equipmentId) + "/level/preview",
                kBraceStringBody);
}

void QuvAPIHelper::upgradeEquipmentLevel(TargetBase* target, uint64_t equipmentId)
{
    sendRequest(target, QUV_MSG_UPGRADE_EQUIPMENT_LEVEL, kPut, "equipments/" + decimal(equipmentId) + "/level",
                kBraceStringBody);
}

void QuvAPIHelper::evaluateEquipments(TargetBase* target, std::vector<uint64_t> equipmentIds)
{
    // QUV_MSG_EVALUATE_EQUIPMENTS has no table entry, so its reply is read by the valuation branch
    // of onHttpRequestCompleted.
    sendRequest(target, QUV_MSG_EVALUATE_EQUIPMENTS, kPut, "equipments/valuation",
                keyedBody("equipments", idList(equipmentIds)));
}

void QuvAPIHelper::saleEquipments(TargetBase* target, std::vector<uint64_t> equipmentIds)
{
    sendRequest(target, QUV_MSG_SALE_EQUIPMENTS, kDelete, "equipments", keyedBody("equipments", idList(equipmentIds)));
}

void QuvAPIHelper::getSoulsInfo(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_SOULS_INFO, kGet, "souls", kBraceStringBody);
}

void QuvAPIHelper::recruitCharacter(TargetBase* target, uint64_t soulId)
{
    sendRequest(target, QUV_MSG_RECRUIT_CHARACTER, kPost, "souls/" + decimal(soulId) + "/character", kBraceStringBody);
}

void QuvAPIHelper::getArmsPiecesInfo(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_ARMS_PIECES_INFO, kGet, "pieces/arms", kBraceStringBody);
}

void QuvAPIHelper::getArmorsPiecesInfo(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_ARMORS_PIECES_INFO, kGet, "pieces/armors", kBraceStringBody);
}

void QuvAPIHelper::getOrnamentsPiecesInfo(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_ORNAMENTS_PIECES_INFO, kGet, "pieces/ornaments", kBraceStringBody);
}

void QuvAPIHelper::createEquipmentWithPiece(TargetBase* target, uint64_t pieceId)
{
    sendRequest(target, QUV_MSG_CREATE_EQUIPMENT_WITH_PIECE, kPost, "pieces/" + decimal(pieceId) + "/equipment",
                kBraceStringBody);
}

void QuvAPIHelper::openNewAnabasis(TargetBase* target, OpenNewAnabasisRP rp)
{
    Json::Value body;
    body["degree"] = rp.getGameDegreeDescription();
    body["chapter"] = rp.chapter;
    body["section"] = rp.section;
    // A reinforcement of 0 is sent as JSON null rather than as the number 0.
    body["reinforcement"] = rp.reinforcement ? uint64Value(rp.reinforcement) : Json::Value();
    sendRequest(target, QUV_MSG_OPEN_NEW_ANABASIS, kPost, "anabasis", QuvJson::styled(body));
}

void QuvAPIHelper::finishAnabasis(TargetBase* target, FinishAnabasisRP rp)
{
    Json::Value process(Json::objectValue);
    // process is an object, so "copper" is sent even when fight data is absent.
    process["copper"] = uint64Value(rp.copper);
    // The battle record is the recorder's as it stands now.
    process["fightdata"] = s_fightDataSource ? s_fightDataSource->toJson() : Json::Value();
    Json::Value body;
    // The result travels as the record's description text, not as a number.
    body["result"] = rp.getResultDescription();
    body["process"] = process;
    sendRequest(target, QUV_MSG_FINISH_ANABASIS, kDelete, "anabasis/" + decimal(rp.anabasisId), QuvJson::styled(body));
}

void QuvAPIHelper::getAnabasisInfo(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_ANABASIS_INFO, kGet, "anabasis", kBraceStringBody);
}

void QuvAPIHelper::getXutianStateToday(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_XUTIAN_STATE_TODAY, kGet, "xutian", kBraceStringBody);
}

void QuvAPIHelper::openNewXutianActivity(TargetBase* target)
{
    sendRequest(target, QUV_MSG_OPEN_NEW_XUTIAN_ACTIVITY, kPost, "xutian", kBraceStringBody);
}

void QuvAPIHelper::finishXutianActivity(TargetBase* target, uint64_t activityId, const ItemLoots& loots)
{
    Json::Value kept(Json::arrayValue);
    // Only loots of type 1 are sent; the others are dropped.
    for (const ItemLoot& loot : loots.obtainedLoots) {
        if (loot.type != 1)
            continue;
        // Each kept loot becomes a four-element array: group, index, the word "npc" and the loot
        // id.
        Json::Value entry(Json::arrayValue);
        entry.append(loot.group);
        entry.append(loot.index);
        entry.append("npc");
        entry.append(uint64Value(loot.id));
        kept.append(entry);
    }
    Json::Value body;
    // Starts as an array, so with no kept loots "loots" is [] rather than null.
    body["loots"] = kept;
    // process is always sent, as an empty object.
    body["process"] = Json::Value(Json::objectValue);
    sendRequest(target, QUV_MSG_FINISH_XUTIAN_ACTIVITY, kDelete, "xutian/" + decimal(activityId), QuvJson::styled(body));
}

void QuvAPIHelper::getNanmanStateToday(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_NANMAN_STATE_TODAY, kGet, "nanman", kBraceStringBody);
}

void QuvAPIHelper::openNewNanmanActivity(TargetBase* target)
{
    sendRequest(target, QUV_MSG_OPEN_NEW_NANMAN_ACTIVITY, kPost, "nanman", kBraceStringBody);
}

void QuvAPIHelper::requestMoreNanmanNpcs(TargetBase* target, uint64_t activityId)
{
    sendRequest(target, QUV_MSG_REQUEST_MORE_NANMAN_NPCS, kPut, "nanman/" + decimal(activityId), kBraceStringBody);
}

void QuvAPIHelper::finishNanmanActivity(TargetBase* target, uint64_t activityId, FinishNanmanActivityRP& rp)
{
    Json::Value npcs(Json::arrayValue);
    for (const NanmanNpcResult& squad : rp.npcs) {
        Json::Value entry(Json::arrayValue);
        // kind 2 adds "hard" and kind 1 "normal"; any other kind adds nothing, so that entry has
        // three elements: enemy table id, team id and members.
        entry.append(squad.enemyTableId);
        if (squad.kind == 2)
            entry.append("hard");
        else if (squad.kind == 1)
            entry.append("normal");
        entry.append(squad.teamId);
        Json::Value members(Json::arrayValue);
        // Member values keep their order in an array that is [] when there are none.
        for (int value : squad.memberValues)
            members.append(value);
        entry.append(members);
        npcs.append(entry);
    }
    Json::Value body;
    body["count"] = rp.count;
    body["npcs"] = npcs;
    body["process"] = Json::Value(Json::objectValue);
    // The activity id goes in the path; the count and npcs in the body.
    sendRequest(target, QUV_MSG_FINISH_NANMAN_ACTIVITY, kDelete, "nanman/" + decimal(activityId), QuvJson::styled(body));
}

void QuvAPIHelper::getGuoGuanState(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_GUOGUAN_STATE, kGet, "guoguan", kEmptyObjectBody);
}

void QuvAPIHelper::openNewGuoGuanActivity(TargetBase* target, OpenNewGuoGuanActivityRP& rp)
{
    Json::Value body;
    body["attack"] = rp.attack;
    body["defense"] = rp.defense;
    sendRequest(target, QUV_MSG_OPEN_NEW_GUOGUAN_ACTIVITY, kPost, "guoguan", QuvJson::styled(body));
}

void QuvAPIHelper::finishGuoGuanActivity(TargetBase* target, uint64_t activityId, FinishGuoGuanActivityRP& rp)
{
    Json::Value body;
    body["pass"] = rp.pass;
    // Indexing a missing key creates it, so this builds {"process": {"seconds": ...}}, with
    // seconds sent as a double.
    body["process"]["seconds"] = static_cast<double>(rp.seconds);
    sendRequest(target, QUV_MSG_FINISH_GUOGUAN_ACTIVITY, kDelete, "guoguan/" + decimal(activityId),
                QuvJson::styled(body));
}

void QuvAPIHelper::getGuoGuanTops(TargetBase* target, DAY day)
{
    // Any day other than the two named ones reads "guoguan/tops" with no suffix.
    const char* const suffix = day == DAY_TODAY ? "/today" : day == DAY_YESTERDAY ? "/yesterday" : "";
    sendRequest(target, QUV_MSG_GET_GUOGUAN_TOPS, kGet, std::string("guoguan/tops") + suffix, kEmptyObjectBody);
}

void QuvAPIHelper::getSystemBroadcast(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_SYSTEM_BROADCAST, kGet, "system/broadcast", kBraceStringBody);
}

void QuvAPIHelper::getCharacterModelIDs(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_CHARACTER_MODEL_IDS, kGet, "groups/character_model_ids", kBraceStringBody);
}

void QuvAPIHelper::getGroupInfo(TargetBase* target, GROUP_TYPE group)
{
    // A group other than the two named ones reads "groups/" with an empty last segment.
    const char* const name = group == GROUP_TYPE_HAN ? "han" : group == GROUP_TYPE_WARLORD ? "warlord" : "";
    sendRequest(target, QUV_MSG_GET_GROUP_INFO, kGet, std::string("groups/") + name, kBraceStringBody);
}

void QuvAPIHelper::activateGroup(TargetBase* target, uint64_t groupId, bool force)
{
    // The group id is in the path and force is a query flag, with no body fields.
    sendRequest(target, QUV_MSG_ACTIVATE_GROUP, kPut, "groups/" + decimal(groupId) + "?force=" + flag(force),
                kBraceStringBody);
}

void QuvAPIHelper::getCanActivateGroupsCount(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_CAN_ACTIVATE_GROUPS_COUNT, kGet, "groups/count", kBraceStringBody);
}

void QuvAPIHelper::getAccountSettingInfo(TargetBase* target, uint64_t accountId)
{
    sendRequest(target, QUV_MSG_GET_ACCOUNT_SETTING_INFO, kGet, "accounts/" + decimal(accountId) + "/settings",
                kEmptyObjectBody);
}

void QuvAPIHelper::updateAccountSettingInfo(TargetBase* target, uint64_t accountId, UpdateAccountSettingInfoRP& rp)
{
    Json::Value body;
    // All three switches are always sent, unlike updateSettings, which sends only the masked ones.
    body["music"] = rp.music;
    body["sound"] = rp.sound;
    body["friend"] = rp.friendFlag;
    sendRequest(target, QUV_MSG_UPDATE_ACCOUNT_SETTING_INFO, kPut, "accounts/" + decimal(accountId) + "/settings",
                QuvJson::styled(body));
}

void QuvAPIHelper::getAccountGuideInfo(TargetBase* target, uint64_t accountId)
{
    sendRequest(target, QUV_MSG_GET_ACCOUNT_GUIDE_INFO, kGet, "accounts/" + decimal(accountId) + "/guide",
                kEmptyObjectBody);
}

void QuvAPIHelper::updateAccountGuideInfo(TargetBase* target, uint64_t accountId, UpdateAccountGuideInfoRP& rp)
{
    Json::Value body;
    body["step"] = rp.step;
    // step and finish are sent together on every update.
    body["finish"] = rp.finish;
    sendRequest(target, QUV_MSG_UPDATE_ACCOUNT_GUIDE_INFO, kPut, "accounts/" + decimal(accountId) + "/guide",
                QuvJson::styled(body));
}

void QuvAPIHelper::getRandomDefinedNickname(TargetBase* target)
{
    sendRequest(target, QUV_MSG_GET_RANDOM_DEFINED_NICKNAME, kPost, "nicknames", kEmptyObjectBody);
}

void QuvAPIHelper::checkNicknameValidity(TargetBase* target, std::string nickname)
{
    // The nickname is percent-encoded inside the path, so a "/" in it stays one segment.
    sendRequest(target, QUV_MSG_CHECK_NICKNAME_VALIDITY, kGet, "nicknames/" + encodePathSegment(nickname) + "/usability",
                kEmptyObjectBody);
}

namespace {

// "/ios" for device kind 1, "/android" for 2, nothing otherwise.
const char* deviceSegment(int deviceKind)
{
    // Used by signUp and signIn so that both pick the same sub-path for a device kind.
    return deviceKind == 1 ? "/ios" : deviceKind == 2 ? "/android" : "";
}

} // namespace

void QuvAPIHelper::signUp(TargetBase* target, SignUpRP* rp)
{
    // A null record sends a default-constructed one, so the request is still made.
    const SignUpRP record = rp ? *rp : SignUpRP();
    Json::Value body;
    body["nickname"] = record.nickname;
    // character goes out as a 64-bit unsigned value.
    body["character"] = uint64Value(record.character);
    body["uid"] = record.uid;
    sendRequest(target, QUV_MSG_SIGN_UP, kPost, std::string("signup") + deviceSegment(record.deviceKind),
                QuvJson::styled(body));
}

void QuvAPIHelper::signIn(TargetBase* target, SignInRP* rp)
{
    const SignInRP record = rp ? *rp : SignInRP();
    // Like signUp, a null record signs in with defaults; the body is only {"uid": uid}.
    sendRequest(target, QUV_MSG_SIGN_IN, kPost, std::string("signin") + deviceSegment(record.deviceKind),
                keyedBody("uid", record.uid));
}
