// The stand-in server under hostile load on the loopback address: idle and trickling
// connections, a flood of header lines and a huge declared body. Every loop here is
// bounded in count and time.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "StandInServerFixture.h"

namespace {

// A plain TCP connection to the server, closed when it goes.
class RawClient {
public:
    explicit RawClient(int port)
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { close(m_fd); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return m_connected; }
    // Sends what it can; false once the server has closed its side.
    bool send(const std::string& bytes)
    {
        return ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // What arrives within the seconds, until the server closes or a whole reply head is in.
    std::string receive(int seconds)
    {
        std::string out;
        char buffer[4096];
        for (int slice = 0; slice < seconds * 10 && out.find("\r\n\r\n") == std::string::npos; ++slice) {
            pollfd waiting{m_fd, POLLIN, 0};
            if (poll(&waiting, 1, 100) <= 0)
                continue;
            const ssize_t n = recv(m_fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            out.append(buffer, static_cast<size_t>(n));
        }
        return out;
    }

private:
    int m_fd = -1;
    bool m_connected = false;
};

using StandInLoadTest = standintest::StandInServerTest;

// 200 idle connections and 16 clients trickling a request head do not keep a normal
// request from being answered while they are all still held.
TEST_F(StandInLoadTest, IdleAndSlowClientsDoNotStarveANormalOne)
{
    const int port = front->port();
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 200; ++i)
        held.emplace_back(new RawClient(port));
    for (int i = 0; i < 16; ++i) {
        held.emplace_back(new RawClient(port));
        ASSERT_TRUE(held.back()->send("GET /players HTTP/1.1\r\nHo"));
    }
    for (const auto& client : held)
        ASSERT_TRUE(client->connected());

    RawClient normal(port);
    ASSERT_TRUE(normal.send("POST /nicknames HTTP/1.1\r\nHost: a\r\nContent-Length: 3\r\n\r\n{}\n"));
    const std::string reply = normal.receive(10);
    // Answered by the game server (its error object for a path outside the API).
    EXPECT_EQ(reply.rfind("HTTP/1.1 404", 0), 0u) << reply;
    EXPECT_GE(front->openConnections(), 216u) << "answered while the others were still held";
}

// A head past its bound and a body declared past its bound are refused at once, without
// reading what follows.
TEST_F(StandInLoadTest, HugeHeadsAndBodiesAreRefusedAtOnce)
{
    RawClient flood(front->port());
    ASSERT_TRUE(flood.send("GET /players HTTP/1.1\r\n"));
    // 20 KB of header lines, past the 16 KB a head may have.
    const std::string line = "X-Padding: " + std::string(1000, 'a') + "\r\n";
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(flood.send(line));
    const std::string refused = flood.receive(5);
    EXPECT_EQ(refused.rfind("HTTP/1.1 431", 0), 0u) << refused;

    RawClient huge(front->port());
    ASSERT_TRUE(huge.send("POST /signin/ios HTTP/1.1\r\nHost: a\r\nContent-Length: 1073741824\r\n\r\n"));
    const std::string reply = huge.receive(5);
    EXPECT_EQ(reply.rfind("HTTP/1.1 413", 0), 0u) << reply;

    RawClient chunked(front->port());
    ASSERT_TRUE(chunked.send("POST /signin/ios HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"));
    EXPECT_EQ(chunked.receive(5).rfind("HTTP/1.1 501", 0), 0u);
}

} // namespace
