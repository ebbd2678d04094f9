#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LoopbackHttpServer.h"
#include "Network/NetworkTaskResponder.h"
#include "Network/NetworkTaskResult.h"
#include "TempFolders.h"

// Fresh folders, a loopback server as the game server, and a fresh transport for each
// test; frames are explicit ticks.
class NetworkFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Uses the server (plain HTTP unless a TLS one is given) as the game server.
    void useServer(testsupport::LoopbackHttpServer& server);
    // One frame of the scheduler.
    static void tick();
    // Ticks until every request sent has been delivered; waits for the transport between
    // frames, never on a clock.
    static void deliverAll();
    // The path the server sees for an API path: the base URL's "/" then "/1/".
    static std::string apiPath(const std::string& path) { return "//1/" + path; }

    std::unique_ptr<testsupport::TempFolders> folders;
    std::unique_ptr<testsupport::LoopbackHttpServer> server;
};

// Records what its tasks report.
class RecordingResponder : public NetworkTaskResponder {
public:
    struct Outcome {
        unsigned int taskId = 0;
        int type = 0;
        bool failed = false;
        int errorCode = 0;
        int statusCode = 0;
        int subCode = 0;
        std::string subDescription;
        std::string description;
        std::string json;  // the reply JSON of a numbered operation, styled
        bool hasJson = false;
    };

    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;

    std::vector<Outcome> outcomes;
    // Sees the result itself, for the typed data.
    std::function<void(NetworkTask*, NetworkTaskResult*)> onFinish;
};
