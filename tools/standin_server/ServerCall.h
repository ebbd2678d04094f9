#pragma once

// The request a route handler answers; shared by the files that hold the server's routes.

#include <algorithm>
#include <string>
#include <vector>

#include "GameServer.h"
#include "ServerJson.h"

namespace standin {

// One request being answered: its pieces, and the signed-in account once checked.
struct GameServer::Call {
    const ServerRequest& request;
    std::vector<std::string> segments;  // the path after the version, split at "/"
    std::string query;
    Json::Value body;
    uint64_t account = 0;

    bool queryFlag(const char* name, bool& out) const
    {
        const std::string wanted = std::string(name) + "=";
        size_t start = 0;
        while (start <= query.size()) {
            const size_t end = std::min(query.find('&', start), query.size());
            const std::string pair = query.substr(start, end - start);
            if (pair == wanted + "true" || pair == wanted + "false") {
                out = pair == wanted + "true";
                return true;
            }
            start = end + 1;
        }
        return false;
    }
};

// A positive id written in decimal (a path segment); false for anything else.
inline bool parseId(const std::string& text, uint64_t& out)
{
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::stoull(text);
    return out != 0;
}

// The shapes of a reply: a JSON body, no content, whole numbers of 64 bits.
inline ServerReply json(int status, const Json::Value& body)
{
    ServerReply reply;
    reply.status = status;
    reply.body = writeJson(body);
    return reply;
}

inline ServerReply noContent()
{
    ServerReply reply;
    reply.status = 204;
    return reply;
}

inline Json::Value uint64Json(uint64_t value) { return Json::Value(static_cast<Json::UInt64>(value)); }
inline Json::Value int64Json(int64_t value) { return Json::Value(static_cast<Json::Int64>(value)); }

// A full stamina bar, as the client draws it.
constexpr int64_t kMaxPowers = 30;

// Sub-error codes that mean the same in every area's refusals; each area numbers its own
// beside these.
enum SharedSubError {
    kBadRequest = 4001,
    kUnknownPath = 4004,
    kNoSession = 4010,
    kNoPowers = 4031,
    kUnknownBattle = 4040,
    kBattleClosed = 4041,
    kNotYourHero = 4050,
    kNoIngots = 4060,
};

inline ServerReply refuse(int status, int subCode, const std::string& subDescription)
{
    return GameServer::refusal(status, subCode, subDescription);
}

// The refusals every area gives in the same words.
inline ServerReply badRequest(const std::string& reason) { return refuse(400, kBadRequest, "请求格式不正确：" + reason); }
inline ServerReply unknownPath() { return refuse(404, kUnknownPath, "没有这个接口"); }
inline ServerReply noSession() { return refuse(401, kNoSession, "登录已失效，请重新登录"); }
inline ServerReply noPowers() { return refuse(403, kNoPowers, "体力不足"); }
inline ServerReply noIngots() { return refuse(403, kNoIngots, "元宝不足"); }
inline ServerReply unknownBattle() { return refuse(404, kUnknownBattle, "没有这场战斗"); }
inline ServerReply battleClosed() { return refuse(409, kBattleClosed, "这场战斗已经结束"); }

} // namespace standin
