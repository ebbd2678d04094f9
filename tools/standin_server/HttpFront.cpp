#include "HttpFront.h"

#include <httplib.h>

#include "GameServer.h"

namespace standin {

struct HttpFront::State {
    explicit State(GameServer& game) : game(game) {}

    GameServer& game;
    std::unique_ptr<httplib::Server> server;
    std::string host;
    int port = 0;
    bool tls = false;
};

HttpFront::HttpFront(GameServer& server) : m_state(new State(server)) {}

HttpFront::~HttpFront() { stop(); }

bool HttpFront::useTls(const std::string& certificateFile, const std::string& keyFile)
{
    std::unique_ptr<httplib::SSLServer> server(new httplib::SSLServer(certificateFile.c_str(), keyFile.c_str()));
    if (!server->is_valid())
        return false;
    m_state->server = std::move(server);
    m_state->tls = true;
    return true;
}

bool HttpFront::bind(const std::string& host, int port, std::string& error)
{
    State& state = *m_state;
    if (!state.server)
        state.server.reset(new httplib::Server());
    httplib::Server& server = *state.server;
    // Bodies are read whole and bounded before the game server sees them.
    server.set_payload_max_length(GameServer::kMaxBodyBytes);
    server.set_read_timeout(10, 0);
    server.set_write_timeout(10, 0);
    const httplib::Server::Handler handler = [&state](const httplib::Request& request, httplib::Response& response) {
        ServerRequest call;
        call.method = request.method;
        call.target = request.target;
        call.body = request.body;
        call.cookie = request.get_header_value("Cookie");
        const ServerReply reply = state.game.handle(call);
        response.status = reply.status;
        if (!reply.setCookie.empty())
            response.set_header("Set-Cookie", reply.setCookie);
        if (reply.status != 204)
            response.set_content(reply.body, "application/json");
    };
    server.Get(".*", handler);
    server.Post(".*", handler);
    server.Put(".*", handler);
    server.Delete(".*", handler);
    // What the transport itself refuses (a body over the limit) still gets the error object.
    server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.status == 413)
            response.set_content(GameServer::refusal(413, 4002, "请求过大").body, "application/json");
    });
    const int bound = port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
    if (bound <= 0) {
        error = "cannot listen on " + host + ":" + std::to_string(port);
        return false;
    }
    state.host = host;
    state.port = bound;
    return true;
}

int HttpFront::port() const { return m_state->port; }
bool HttpFront::tls() const { return m_state->tls; }

std::string HttpFront::baseUrl() const
{
    return std::string(m_state->tls ? "https" : "http") + "://" + m_state->host + ":" + std::to_string(m_state->port) +
           "/";
}

bool HttpFront::run() { return m_state->server && m_state->server->listen_after_bind(); }

bool HttpFront::running() const { return m_state->server && m_state->server->is_running(); }

void HttpFront::stop()
{
    if (m_state->server)
        m_state->server->stop();
}

} // namespace standin
