#pragma once

// The stand-in game server on loopback, answering the game's own client: a fresh database a
// test, a clock the test sets, and helpers that run one task and read its reply.

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Data/CharacterAttribute.h"
#include "Data/ResourceManage.h"
#include "DataFixtures.h"
#include "GameServer.h"
#include "HttpFront.h"
#include "Helper/QuvJson.h"
#include "LoopbackCertificates.h"
#include "NetworkFixture.h"
#include "Network/BattleResult.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskResult.h"
#include "Network/QuvAPIHelper.h"
#include "Network/QuvHttpClient.h"
#include "Network/QuvHttpRequest.h"
#include "Player/GameAchievement.h"
#include "Player/GameDataManager.h"
#include "Player/GameMessageManager.h"
#include "SampleCampaign.h"
#include "SampleEquipment.h"
#include "support/base64.h"

namespace standintest {

// Being a whole number of 86400-second days, this plus the 9 hours SetUp adds is 09:00, and a
// test's clock += 86400 lands at 09:00 of the next day.
constexpr int64_t kStartOfDay = 19700 * 86400;  // midnight, so a test's hours stay in one day

// A task whose request is one of the test's choosing, sent by the client's own builder
// frame: malformed bodies reach the server as a faulty client would send them.
class RawTask : public NetworkTask {
public:
    RawTask(int method, std::string path, std::string body)
        : m_method(method), m_path(std::move(path)), m_body(std::move(body))
    {
    }

protected:
    // Hands the stored method, path and body to the shared API helper with this task as sender;
    // the 52 is passed as it stands, and returning true reports the start as made.
    bool startOperation() override
    {
        QuvAPIHelper::getSharedInstance()->sendRequest(this, 52, m_method, m_path, m_body);
        return true;
    }

private:
    // Kept for the task's life because the request is sent in startOperation, after construction.
    int m_method;
    std::string m_path;
    std::string m_body;
};

class StandInServerTest : public NetworkFixture {
protected:
    void SetUp() override
    {
        // The base setup runs first, since the table files and the database path below are made
        // under its folders.
        NetworkFixture::SetUp();
        clock = kStartOfDay + 9 * 3600;
        database = folders->data() + "standin.sqlite3";
        // The client makes its heroes from the model table: the sample heroes' records.
        std::vector<datafixtures::NpcBaseRecord> heroes;
        // The tables are written and loaded before the server starts, so the client can build
        // heroes and items from the first reply.
        for (const sample::UnitModel& model : sample::heroModels()) {
            datafixtures::NpcBaseRecord record;
            record.id = model.id;
            record.quality = static_cast<uint8_t>(model.quality);
            heroes.push_back(record);
        }
        folders->writeResource("NpcBase.obj", datafixtures::objTable(datafixtures::recordBytes(heroes), 323));
        ASSERT_TRUE(ResourceManage::sharedResourceMange()->getObjParseEngine()->loadNpcBase("NpcBase.obj"));
        // And its items from the equipment table: the sample models' records.
        std::vector<std::string> items;
        for (const sample::EquipmentModel& model : sample::equipmentModels()) {
            datafixtures::EquipBaseRecord record;
            record.id = model.id;
            record.type = static_cast<int8_t>(model.type);
            record.quality = static_cast<int8_t>(model.quality);
            record.value = model.value;
            record.growth = model.growth;
            items.push_back(record.bytes());
        }
        folders->writeResource("EquipBase.obj", datafixtures::objTable(items, 311));
        ASSERT_TRUE(ResourceManage::sharedResourceMange()->getObjParseEngine()->loadEquipBase("EquipBase.obj"));
        startServer();
    }

    // The server goes before the shared managers are purged, so no reply is still being delivered
    // into them; purging gives the next test fresh singletons.
    void TearDown() override
    {
        stopServer();
        GameMessageManager::purgeSharedManager();
        GameDataManager::purgeSharedManager();
        ResourceManage::purgeSharedResourceMange();
        NetworkFixture::TearDown();
    }

    // A server on the same database, so a restart keeps the accounts.
    void startServer(const std::string& certificate = "", const std::string& key = "")
    {
        // The old server, if any, is destroyed here; the front borrows *game, so game must outlive
        // front, which is why stopServer resets front first.
        game.reset(new standin::GameServer());
        standin::GameServer::Options options;
        options.databasePath = database;
        // Reads the fixture's clock at each call, so a change to clock takes effect without a
        // restart.
        options.clock = [this] { return clock; };
        // A fixed seed keeps whatever the server draws the same from run to run.
        options.seed = 7;
        std::string error;
        ASSERT_TRUE(game->open(options, error)) << error;
        front.reset(new standin::HttpFront(*game));
        if (!certificate.empty()) {
            ASSERT_TRUE(front->useTls(certificate, key));
        }
        // Port 0 lets the system pick a free port; baseUrl then carries the chosen one.
        ASSERT_TRUE(front->bind("127.0.0.1", 0, error)) << error;
        serving = std::thread([this] { front->run(); });
        QuvAPIHelper::setBaseURL(front->baseUrl());
    }

    // A second call in a row does nothing: front is null and the thread no longer joinable.
    void stopServer()
    {
        // stop comes before join, else join would wait on a run loop that never ends.
        if (front)
            front->stop();
        if (serving.joinable())
            serving.join();
        front.reset();
        game.reset();
    }

    // Starts one task, delivers its reply and returns what the responder saw.
    RecordingResponder::Outcome run(const std::function<NetworkTask*(NetworkTaskResponder*)>& start,
                                    const std::function<void(NetworkTaskResult*)>& typed = nullptr)
    {
        RecordingResponder responder;
        // The callback captures by reference; it is used only inside this call, while typed still
        // lives.
        if (typed)
            responder.onFinish = [&](NetworkTask*, NetworkTaskResult* result) { typed(result); };
        start(&responder);
        // The responder lives on this stack frame, so every reply must be delivered before
        // returning.
        deliverAll();
        EXPECT_EQ(responder.outcomes.size(), 1u);
        // Exactly one outcome is expected; on none a default Outcome is returned so callers can
        // still read fields.
        return responder.outcomes.empty() ? RecordingResponder::Outcome() : responder.outcomes.back();
    }

    RecordingResponder::Outcome raw(int method, const std::string& path, const std::string& body = "{}\n")
    {
        return run([&](NetworkTaskResponder* responder) {
            // The task is built from the test's own method, path and body; 1000 and true are
            // passed as they stand.
            return manager()->addTask(new RawTask(method, path, body), 1000, nullptr, responder, true);
        });
    }

    static Json::Value json(const RecordingResponder::Outcome& outcome)
    {
        Json::Value value;
        // A parse failure records the raw text as a test failure; the value is returned as the
        // parser left it.
        EXPECT_TRUE(QuvJson::parse(outcome.json, value)) << outcome.json;
        return value;
    }

    static NetworkManager* manager() { return NetworkManager::sharedManager(); }

    RecordingResponder::Outcome signIn(const std::string& device)
    {
        SignInRP rp;
        rp.deviceKind = 1;
        rp.uid = device;
        return run([&](NetworkTaskResponder* r) { return manager()->signIn(r, rp); });
    }

    RecordingResponder::Outcome signUp(const std::string& device, const std::string& nickname, uint64_t hero)
    {
        SignUpRP rp;
        rp.deviceKind = 1;
        rp.uid = device;
        rp.nickname = nickname;
        rp.character = hero;
        return run([&](NetworkTaskResponder* r) { return manager()->signUp(r, rp); });
    }

    Json::Value progress()
    {
        return json(run([](NetworkTaskResponder* r) { return manager()->getPlayerAnabasisProgressData(r); }));
    }

    // The player data, read into the game's own account state.
    GameAchievement& playerData()
    {
        // Each call asks the server again and overwrites the game's account state, so the
        // reference returned always reflects the latest fetch.
        const RecordingResponder::Outcome outcome =
            run([](NetworkTaskResponder* r) { return manager()->getPlayerAchievementData(r, true); });
        EXPECT_FALSE(outcome.failed);
        const Json::Value player = json(outcome);
        GameDataManager::sharedManager()->updatePlayerData(&player);
        return *GameDataManager::sharedManager()->m_GameAchievement;
    }

    RecordingResponder::Outcome open(int difficulty, int chapter, int section)
    {
        return run([&](NetworkTaskResponder* r) { return manager()->createAnabasis(r, 0, difficulty, chapter, section, 0); });
    }

    RecordingResponder::Outcome finish(uint64_t battle, int result, uint64_t copper = 0)
    {
        BattleResult outcome;
        outcome.result = result;
        outcome.copper = copper;
        return run([&](NetworkTaskResponder* r) { return manager()->finishAnabasis(r, 0, battle, outcome); });
    }

    // Opens the stage and wins it; the finish reply.
    Json::Value win(int chapter, int section, int grade = 3)
    {
        // Difficulty 0; the finish grade defaults to 3.
        const RecordingResponder::Outcome opened = open(0, chapter, section);
        EXPECT_FALSE(opened.failed) << opened.subDescription;
        return json(finish(json(opened)["uid"].asUInt64(), grade));
    }

    // Gives "status/times" for the matching entry, e.g. status "open" with times 2 gives "open/2",
    // and "none" when no entry has that chapter and section.
    static std::string statusOf(const Json::Value& list, int chapter, int section)
    {
        for (const Json::Value& entry : list)
            if (entry["chapter"].asInt() == chapter && entry["section"].asInt() == section)
                return entry["status"].asString() + "/" + std::to_string(entry["times"].asInt());
        return "none";
    }

    // Seconds since the epoch, set in SetUp and moved by tests between requests or restarts.
    int64_t clock = 0;
    std::string database;
    std::unique_ptr<standin::GameServer> game;
    std::unique_ptr<standin::HttpFront> front;
    std::thread serving;
};

} // namespace standintest
