#pragma once

// The player record fetched after an action whose reply does not carry what it changed (a
// claim, a collection activation) meeting no server, and read when the server next
// answers: shared by the suites of the screens that fetch it.

#include <vector>

#include "../flow/FlowTestSupport.h"
#include "Flow/MainMenu.h"
#include "Flow/PlayerInfoPanelControl.h"
#include "Flow/ReplyReading.h"

template <class Fixture>
class RecordReadAgain : public Fixture {
protected:
    struct Failure {
        const char* what;
        testsupport::HttpReply answer;
    };
    // The answers of a fetch that meet no server: none, a gateway's, one that cannot be read.
    static std::vector<Failure> fetchFailures()
    {
        using testsupport::HttpReply;
        return {{"no answer", HttpReply::closeWithoutAnswer()},
                {"a gateway's 503", HttpReply::empty(503)},
                {"a 200 that cannot be read", HttpReply::json(200, R"({"golds": 700, "silvers": )")}};
    }

    // The copper and ingots held before the action (6 and 5), and the record's fetches
    // answered: first with the failure, then with the server's copper 700 and ingots 90.
    void answerRecordFetches(const Failure& failure)
    {
        this->account()->setTongqianAmount(6);
        this->account()->setYuanbaoAmount(5);
        this->reply("GET", "players", failure.answer);
        this->reply("GET", "players", testsupport::HttpReply::json(200, R"({"golds": 700, "silvers": 90})"));
    }

    // The record fetched after the action was not read; the server answers another request,
    // and the record is read: the top bar shows what the server holds.
    void expectTheRecordReadOnTheNextAnswer(MainMenu* home)
    {
        this->dismissAlerts();
        EXPECT_EQ(this->account()->m_TongqianAmount, 6u);
        this->reply("GET", "system/announcements", testsupport::HttpReply::json(200, R"({"announcements": []})"));
        this->flow()->loadServerGonggao(false);
        this->deliverAll();
        EXPECT_EQ(this->account()->m_TongqianAmount, 700u);
        EXPECT_EQ(this->account()->m_YuanbaoAmount, 90u);
        EXPECT_STREQ(home->getPlayerInfo()->getGoldAmountLabel()->getString(), "700");
        EXPECT_STREQ(home->getPlayerInfo()->getDollarAmountLabel()->getString(), "90");
        EXPECT_FALSE(this->flow()->isServerStateStale(ReplyReading::kPlayerRecord));
        this->dismissAlerts();
    }
};
