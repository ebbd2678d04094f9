/*
 * Tests the API helper's URL and header building, platform names, path-segment encoding,
 * JSON-to-map conversion, scenario parsing, channel-file loading, and the routing of HTTP replies
 * to observer callbacks. Observer turns each callback into one text line, so a test compares plain
 * strings. The fixture's dispatch builds a tagged request and its response by hand and passes them
 * to onHttpRequestCompleted, which tests parsing with no network. The later tests send real
 * requests to the fixture's loopback server and let deliverAll hand back the replies. The helper
 * and AppInfoManager are shared singletons, so tests clear the channel ID and remove their
 * observers when done.
 */
#include <new>
#include <string>
#include <vector>

#include "Helper/QuvJson.h"
#include "NetworkFixture.h"
#include "Network/AppInfoManager.h"
#include "Network/BattleResult.h"
#include "Network/IQuvAPIHelper.h"
#include "Network/JsonEngine.h"
#include "Network/QuvAPIHelper.h"
#include "Network/QuvHttpClient.h"
#include "Network/QuvHttpRequest.h"
#include "Network/QuvHttpResponse.h"
#include "host/Paths.h"
#include "cocoa/CCRefPtr.h"

using namespace cc;
using testsupport::HttpReply;

namespace {

// Records every callback it receives, as text.
class Observer : public IQuvAPIHelper {
public:
    void QuvCallbackBind(bool ok, int status) override { log("bind", ok, status); }
    void QuvCallbackUpdateSettings(bool ok, int status) override { log("update_settings", ok, status); }
    // The three fields are joined with no separator, so "110" reads as music 1, sound 1, mask 0.
    void QuvCallbackGetSettings(bool ok, int status, SettingsData s) override
    {
        log("get_settings", ok, status, std::to_string(s.music) + std::to_string(s.sound) + std::to_string(s.mask));
    }
    void QuvCallbackGetPredefinedNickname(bool ok, int status, std::string name) override
    {
        log("get_predefined_nickname", ok, status, name);
    }
    void QuvCallbackGetAccountData(bool ok, int status, std::vector<char>* data) override
    {
        // The body bytes are copied as they are, so a non-JSON body such as "<xml/>" shows up
        // verbatim.
        log("get_account_data", ok, status, std::string(data->begin(), data->end()));
    }
    void QuvCallbackResult(bool ok, NetworkErrorInfo* info, QuvMessageType type, Json::Value* reply) override
    {
        // Produces e.g. "result118 failed 403 403|no|4014|sub|json": code, description, sub-code
        // and sub-description, then whether the reply JSON is null.
        log("result" + std::to_string(type), ok, info->status,
            std::to_string(info->code) + "|" + info->description + "|" + std::to_string(info->subCode) + "|" +
                info->subDescription + "|" + (reply->isNull() ? "null" : "json"));
    }

    void log(const std::string& name, bool ok, int status, const std::string& data = "")
    {
        // Data is appended after a space only when non-empty, so "update_settings ok 204" has no
        // trailing space and an empty nickname leaves the line ending at the status.
        calls.push_back(name + (ok ? " ok " : " failed ") + std::to_string(status) + (data.empty() ? "" : " " + data));
    }
    std::vector<std::string> calls;
};

class QuvAPIHelperTest : public NetworkFixture {
protected:
    // One instance is shared by all tests, so registrations outlive a test unless they are
    // removed.
    QuvAPIHelper* api() { return QuvAPIHelper::getSharedInstance(); }

    // Hands the dispatcher a response to a request of the tag sent by the target.
    void dispatch(TargetBase* target, int messageType, const std::string& tag, int status, const std::string& body)
    {
        // The target is registered first, because replies reach only registered senders (see the
        // registry test below).
        api()->addObserver(target, messageType);
        CCRefPtr<QuvHttpRequest> request = CCRefPtr<QuvHttpRequest>::adopt(new QuvHttpRequest());
        // The tag selects how the body is parsed; setObserver ties the reply to this target and
        // type.
        request->setTag(tag);
        request->setObserver(target, messageType);
        CCRefPtr<QuvHttpResponse> response = CCRefPtr<QuvHttpResponse>::adopt(new QuvHttpResponse(request.get()));
        response->setResponseCode(status);
        response->setResponseData(std::vector<char>(body.begin(), body.end()));
        // No client object is passed; only the response and its request are read here.
        api()->onHttpRequestCompleted(nullptr, response.get());
    }

    std::string answer(int messageType, const std::string& tag, int status, const std::string& body)
    {
        Observer observer;
        dispatch(&observer, messageType, tag, status, body);
        // Unregisters before the stack Observer goes away, so later dispatches cannot reach it.
        api()->removeObserver(&observer);
        // Only the first callback is returned; "nobody" means the dispatch produced none.
        return observer.calls.empty() ? "nobody" : observer.calls.at(0);
    }
};

TEST_F(QuvAPIHelperTest, UrlHeadersAndPlatformNames)
{
    QuvAPIHelper::setBaseURL("http://game.example");
    EXPECT_EQ(api()->buildURL("1", "user/settings"), "http://game.example//1/user/settings");
    EXPECT_EQ(api()->buildURL("1", nullptr), "http://game.example//1/");
    // With no version segment the path is dropped too.
    EXPECT_EQ(api()->buildURL(nullptr, "x"), "http://game.example//");

    // CR, LF and DEL are stripped from the value, giving "appX-Evil: 1" on one line, so the
    // channel cannot start a header of its own.
    AppInfoManager::getInstance()->setChannelID("app\r\nX-Evil: 1\x7f");
    std::vector<std::string> lines;
    api()->setDefaultFormatHttpHeader(lines);
    api()->setDefaultParamHttpHeader(lines);
    const std::vector<std::string> expected = {"Content-Type: application/json",
                                               std::string("X-Orvandel-Version: ") + host::version(),
                                               "X-Orvandel-Platform: iPhone", "X-Orvandel-Channel: appX-Evil: 1"};
    EXPECT_EQ(lines, expected);
    AppInfoManager::getInstance()->setChannelID("");

    // Values 0 to 5 have names; 6 and -1 fall outside the table and give empty text.
    const char* names[] = {"ad", "mac", "qq", "gamecenter", "wechat", "weibo", "", ""};
    const int values[] = {0, 1, 2, 3, 4, 5, 6, -1};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(QuvAPIHelper::getQuvPlatformName(values[i]), names[i]);
}

TEST_F(QuvAPIHelperTest, TextInPathsIsOneSegment)
{
    // Unreserved characters stay, everything else becomes uppercase %XX per byte; a whole "." or
    // ".." segment is encoded so it cannot act as a dot segment, while ".." inside "a..b" stays;
    // "%" becomes "%25" so "%41" is not read as an escape.
    const std::pair<const char*, const char*> cases[] = {
        {"abcXYZ019-._~", "abcXYZ019-._~"}, {"a b/c?d#e", "a%20b%2Fc%3Fd%23e"}, {"..", "%2E%2E"},
        {".", "%2E"},                       {"a..b", "a..b"},                   {"\xe5\x90\x8d", "%E5%90%8D"},
        {"%41", "%2541"},                   {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(QuvAPIHelper::encodePathSegment(c.first), c.second) << c.first;
}

TEST_F(QuvAPIHelperTest, ConvertToMapAndPlayerScenarios)
{
    Json::Value object(Json::objectValue);
    object["name"] = "x";
    object["on"] = true;
    object["nothing"] = Json::Value();
    object["n"] = 7;
    object["list"] = Json::Value(Json::arrayValue);
    // Strings stay as they are, a bool becomes "true", an int its digits, and null or an array
    // empty text; keys come out sorted because the result is a std::map.
    const std::map<std::string, std::string> expected = {{"list", ""}, {"n", "7"}, {"name", "x"}, {"nothing", ""}, {"on", "true"}};
    EXPECT_EQ(api()->convertToMap(object), expected);
    EXPECT_TRUE(api()->convertToMap(Json::Value()).empty());
    // A value that is not an object, null included, gives an empty map.
    EXPECT_TRUE(api()->convertToMap(Json::Value(5)).empty());

    // Empty text, non-JSON, a top-level array, or "scenarios" that is not an array all give no
    // scenarios.
    for (const char* text : {"", "not json", "{\"scenarios\": 5}", "[1]", "{\"scenarios\": {}}"})
        EXPECT_TRUE(api()->handlePlayerScenarios(text).empty()) << text;
    EXPECT_TRUE(api()->handlePlayerScenarios(nullptr).empty());

    // The top-level number 7 still yields a scenario (level 0, no chapters), so size is 2; the
    // non-object chapter 1 and the null section are skipped, leaving one chapter with two
    // sections.
    const std::vector<ScenarioStruct> scenarios = api()->handlePlayerScenarios(
        "{\"scenarios\": [7, {\"level\": 3, \"chapters\": [1, {\"chapter_id\": 2, \"sections\": "
        "[null, {\"section_id\": 4, \"state\": \"open\", \"pass_times\": 1}, {\"section_id\": 5}]}]}]}");
    ASSERT_EQ(scenarios.size(), 2u);
    EXPECT_EQ(scenarios[0].level, 0);
    EXPECT_TRUE(scenarios[0].chapters.empty());
    EXPECT_EQ(scenarios[1].level, 3);
    ASSERT_EQ(scenarios[1].chapters.size(), 1u);
    EXPECT_EQ(scenarios[1].chapters[0].chapter_id, 2);
    ASSERT_EQ(scenarios[1].chapters[0].sections.size(), 2u);
    const Section& first = scenarios[1].chapters[0].sections[0];
    EXPECT_EQ(first.section_id, 4);
    EXPECT_EQ(first.state, 0);  // a text where a number is read
    EXPECT_EQ(first.pass_times, 1);
    // A missing pass_times reads as 0.
    EXPECT_EQ(scenarios[1].chapters[0].sections[1].pass_times, 0);

    const BattleResult result;
    EXPECT_EQ(result.copper, 0u);
    EXPECT_EQ(result.result, 0);
}

TEST_F(QuvAPIHelperTest, ChannelFile)
{
    AppInfoManager* info = AppInfoManager::getInstance();
    info->setChannelID("");
    // With no channel file in the fixture's resource folder, loading fails.
    EXPECT_FALSE(JsonEngine::loadChannelFile());

    // An object or array that parses counts as loaded even without a channelID; empty or broken
    // text does not; in every case the ID stays empty.
    const std::pair<const char*, bool> cases[] = {{"{}", true}, {"", false}, {"{broken", false}, {"[\"a\"]", true}};
    for (const auto& c : cases) {
        folders->writeResource("channel.json", c.first);
        EXPECT_EQ(JsonEngine::loadChannelFile(), c.second) << c.first;
        EXPECT_EQ(info->getChannelID(), "") << c.first;
    }
    folders->writeResource("channel.json", "{\"channelID\": \"store-7\"}");
    EXPECT_TRUE(JsonEngine::loadChannelFile());
    EXPECT_EQ(info->getChannelID(), "store-7");
    info->setChannelID("");
}

TEST_F(QuvAPIHelperTest, TypedRepliesByStatusAndBody)
{
    struct Case {
        int type;
        const char* tag;
        int status;
        const char* body;
        const char* expected;
    };
    // Status 200 parses the body: empty keeps the defaults "110" and succeeds, non-JSON or a
    // non-object fails, and any object yields "003" whether music is false or fields have the
    // wrong types. 201 succeeds without reading the body, 500 and -1 fail. A number nickname is
    // read as text, an object as empty; update_settings never reads its body; account data passes
    // the raw body even on 404.
    const Case cases[] = {
        {8, "get_settings", 200, "", "get_settings ok 200 110"},
        {8, "get_settings", 200, "{\"music\": false}", "get_settings ok 200 003"},
        {8, "get_settings", 200, "{\"music\": \"yes\", \"sound\": [1]}", "get_settings ok 200 003"},
        {8, "get_settings", 200, "not json", "get_settings failed 200 110"},
        {8, "get_settings", 200, "[true]", "get_settings failed 200 110"},
        {8, "get_settings", 201, "{\"music\": false}", "get_settings ok 201 110"},
        {8, "get_settings", 500, "{\"music\": false}", "get_settings failed 500 110"},
        {8, "get_settings", -1, "", "get_settings failed -1 110"},
        {9, "get_predefined_nickname", 200, "{\"nickname\": \"Liu\"}", "get_predefined_nickname ok 200 Liu"},
        {9, "get_predefined_nickname", 200, "{\"nickname\": 12}", "get_predefined_nickname ok 200 12"},
        {9, "get_predefined_nickname", 200, "{\"nickname\": {}}", "get_predefined_nickname ok 200"},
        {7, "update_settings", 204, "", "update_settings ok 204"},
        {7, "update_settings", 200, "not json, not read", "update_settings ok 200"},
        {6, "bind", 409, "{\"error\": {}}", "bind failed 409"},
        {5, "get_account_data", 404, "<xml/>", "get_account_data failed 404 <xml/>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(answer(c.type, c.tag, c.status, c.body), c.expected) << c.tag << " " << c.status << " " << c.body;
}

TEST_F(QuvAPIHelperTest, NumberedRepliesWithTheErrorObject)
{
    const std::string error =
        "{\"error\": {\"code\": 403, \"desc\": \"no\", \"sub_error\": {\"code\": 4014, \"desc\": \"sub\"}}}";
    struct Case {
        int type;
        const char* tag;
        int status;
        std::string body;
        const char* expected;
    };
    // On failure, code, desc and sub_error are read field by field: a non-number code gives 0, a
    // number desc gives its text, a non-object sub_error or error gives zeros. A failure body that
    // is not JSON leaves the reply null, while a 200 whose body is not an object becomes a failure
    // with its own description. The tag " +52x" is still taken as operation 52.
    const Case cases[] = {
        {52, "52", 200, "{\"a\": 1}", "result52 ok 200 0||0||json"},
        {52, "52", 200, "", "result52 ok 200 0||0||null"},
        {52, "52", 204, "", "result52 ok 204 0||0||null"},
        {52, "52", 200, error, "result52 ok 200 0||0||json"},  // a success's error object is not read
        {118, "118", 403, error, "result118 failed 403 403|no|4014|sub|json"},
        {118, "118", 403, "{\"error\": {\"code\": 403, \"desc\": \"no\"}}", "result118 failed 403 403|no|0||json"},
        {118, "118", 403, "{\"error\": {\"code\": \"x\", \"desc\": 5, \"sub_error\": []}}",
         "result118 failed 403 0|5|0||json"},
        {118, "118", 403, "{\"error\": [1]}", "result118 failed 403 0||0||json"},
        {118, "118", 500, "not json", "result118 failed 500 0||0||null"},
        {118, "118", -1, "", "result118 failed -1 0||0||null"},
        {52, "52", 200, "not json", "result52 failed 200 0|the reply is not a JSON object|0||null"},
        {52, "52", 200, "[1, 2]", "result52 failed 200 0|the reply is not a JSON object|0||null"},
        {52, " +52x", 200, "{}", "result52 ok 200 0||0||json"},
        // Nesting past the reader's limit is refused, not thrown.
        {52, "52", 200, std::string(100000, '['), "result52 failed 200 0|the reply is not a JSON object|0||null"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(answer(c.type, c.tag, c.status, c.body), c.expected) << c.tag << " " << c.status << " " << c.body;
}

TEST_F(QuvAPIHelperTest, ATagThatNamesNoOperationStillEndsItsSender)
{
    // A tag with no known operation still calls its sender once, failed with the 200 status and an
    // empty error.
    for (const char* tag : {"0", "bogus", ""})
        EXPECT_EQ(answer(52, tag, 200, "{}"), "result52 failed 200 0||0||json") << tag;
}

TEST_F(QuvAPIHelperTest, AReplyReachesOnlyItsSenderWhileItIsRegistered)
{
    // Two requests of one message type in flight: each reply answers its own sender.
    server->on("DELETE", apiPath("awards/1"), HttpReply::json(200, "{\"which\": 1}"));
    server->on("DELETE", apiPath("awards/achievement"), HttpReply::json(403, "{\"error\": {\"code\": 2}}"));
    Observer award, achievement, bystander;
    // The bystander shares message type 129 with both senders, yet gets nothing: replies follow
    // the sender, not the type.
    api()->addObserver(&bystander, 129);
    api()->sendRequest(&award, 129, QuvHttpRequest::kHttpDelete, "awards/1", "{}\n");
    api()->sendRequest(&achievement, 129, QuvHttpRequest::kHttpDelete, "awards/achievement", "{}\n");
    deliverAll();
    ASSERT_EQ(award.calls.size(), 1u);
    EXPECT_EQ(award.calls[0], "result129 ok 200 0||0||json");
    ASSERT_EQ(achievement.calls.size(), 1u);
    EXPECT_EQ(achievement.calls[0], "result129 failed 403 2||0||json");
    EXPECT_TRUE(bystander.calls.empty());

    // A sender that left the registry, or is gone, is not called.
    server->on("GET", apiPath("players"), HttpReply::json(200, "{}"));
    Observer leaving;
    api()->sendRequest(&leaving, 52, QuvHttpRequest::kHttpGet, "players", "\"{}\"\n");
    // Removed before delivery, so its reply is not delivered.
    api()->removeObserver(&leaving);
    {
        Observer gone;
        // Destroyed at the end of this block, before delivery.
        api()->sendRequest(&gone, 52, QuvHttpRequest::kHttpGet, "players", "\"{}\"\n");
    }
    // A new target built where a gone sender lived, and registered under the same type,
    // is not answered in its place.
    alignas(Observer) unsigned char storage[sizeof(Observer)];
    // Placement new in fixed storage lets the successor sit at the sender's exact address, so the
    // check shows that routing is not by address alone.
    Observer* sender = new (storage) Observer();
    api()->sendRequest(sender, 52, QuvHttpRequest::kHttpGet, "players", "\"{}\"\n");
    sender->~Observer();
    Observer* successor = new (storage) Observer();
    api()->addObserver(successor, 52);
    deliverAll();
    EXPECT_TRUE(successor->calls.empty());
    successor->~Observer();
    EXPECT_TRUE(leaving.calls.empty());
    // removeObserver also ended this registration under type 52.
    EXPECT_FALSE(api()->isObserving(&leaving, 52));
    api()->removeObserver(&award);
    api()->removeObserver(&achievement);
    api()->removeObserver(&bystander);
}

TEST_F(QuvAPIHelperTest, RegistryKeepsOrderWithoutDuplicates)
{
    Observer a, b;
    api()->addObserver(&a, 30);
    api()->addObserver(&b, 30);
    // Adding an existing pair again is ignored, so a stays once and ahead of b.
    api()->addObserver(&a, 30);
    // Type -1 is refused: observersOf(-1) stays empty.
    api()->addObserver(&a, -1);
    api()->addObserver(&a, 31);
    EXPECT_EQ(api()->observersOf(30), (std::vector<TargetBase*>{&a, &b}));
    EXPECT_TRUE(api()->observersOf(-1).empty());
    // Removing a target drops it from every type, 30 and 31 alike.
    api()->removeObserver(&a);
    EXPECT_EQ(api()->observersOf(30), (std::vector<TargetBase*>{&b}));
    EXPECT_TRUE(api()->observersOf(31).empty());
    api()->removeObserver(&b);
}

TEST_F(QuvAPIHelperTest, BindOverTheWire)
{
    server->on("PUT", apiPath("user/bind"), HttpReply::empty(204));
    Observer observer;
    // force=false goes into the query, and the platform is sent as its name, "gamecenter".
    api()->bind(&observer, QUV_PLATFORM_GAMECENTER, "G:1", false);
    // Platform 9 has no name, so platform_name goes out empty while the request is still sent.
    api()->bind(&observer, static_cast<QUV_PLATFORM>(9), "u", true);
    deliverAll();
    const std::vector<testsupport::RecordedRequest> seen = server->requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "PUT");
    EXPECT_EQ(seen[0].target, apiPath("user/bind?force=false"));
    EXPECT_EQ(seen[0].body, "{\n   \"platform_name\" : \"gamecenter\",\n   \"platform_uid\" : \"G:1\"\n}\n");
    EXPECT_EQ(seen[1].target, apiPath("user/bind?force=true"));
    EXPECT_EQ(seen[1].body, "{\n   \"platform_name\" : \"\",\n   \"platform_uid\" : \"u\"\n}\n");
    // Both 204 replies reach the observer as successes, in the order sent.
    EXPECT_EQ(observer.calls, (std::vector<std::string>{"bind ok 204", "bind ok 204"}));
    api()->removeObserver(&observer);
}

} // namespace
