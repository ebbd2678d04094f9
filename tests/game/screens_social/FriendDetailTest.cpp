// The player detail popup over the loopback server: a friend's heroes and campaign progress
// drawn and read back, the popup's touches, the three ways of opening it, its failures and
// the deletion handed to its responder.
#include "SocialTestSupport.h"
#include "Flow/ReplyReading.h"
#include "cocoa/CCAutoreleasePool.h"
#include "Data/JWCPlayer.h"
#include "label_nodes/CCLabelTTF.h"
#include "Screens/Social/FriendDetailInfoControl.h"
#include "Screens/Social/FriendInfoCellModel.h"
#include "UI/CardSmallControl.h"

using namespace cc;
using namespace socialtest;

namespace {

struct DeleteRecorder : FriendDetailInfoControlResponder {
    std::vector<unsigned long long> uids;
    void onFriendDetailInfoControlDelete(FriendDetailInfoControl* popup) override
    {
        uids.push_back(popup->getPlayerUID());
        // The popup has left the scene and is still alive during the call.
        EXPECT_EQ(popup->getParent(), nullptr);
    }
};

const char* const kThreeHeroes =
    R"({"characters": [{"uid": 1, "model_id": 11, "level": 7, "experience": 0, "quality": 2, "quality_level": 0},
                       {"uid": 2, "model_id": 12, "level": 5, "experience": 0, "quality": 3, "quality_level": 1},
                       {"uid": 3, "model_id": 11, "level": 3, "experience": 0, "quality": 2, "quality_level": 0}],
        "scenarios": [{"level": 0, "chapter": 1}, {"level": 1, "chapter": 9}, {"level": 0, "chapter": 2}]})";

class FriendDetailTest : public SocialTest {
protected:
    FriendDetailInfoControl* open()
    {
        FriendDetailInfoControl* popup = FriendDetailInfoControl::control();
        EXPECT_NE(popup, nullptr);
        if (popup)
            popup->show();
        return popup;
    }
    static std::vector<bool> heroItemsShown(FriendDetailInfoControl* popup)
    {
        std::vector<bool> shown;
        for (int tag = 0; tag < 5; ++tag)
            shown.push_back(popup->getHeroMenu()->getChildByTag(tag)->isVisible());
        return shown;
    }
    FriendInfoCellModel friendRow(uint64_t uid, const char* name)
    {
        FriendInfoCellModel model;
        model.uid = uid;
        model.nickname = name;
        return model;
    }
};

// The latest chapter of each difficulty (a later one of the same difficulty wins, an unknown
// chapter leaves the label empty), three heroes on five items, the popup drawn.
TEST_F(FriendDetailTest, AFriendsHeroesAndProgressAreShownAndDrawn)
{
    reply("GET", "friends/42/latest_scenarios", HttpReply::json(200, kThreeHeroes));
    FriendDetailInfoControl* popup = open();
    ASSERT_NE(popup, nullptr);
    popup->updateBasicInfo(friendRow(42, "青岚"));
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 1);
    deliverAll();
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    EXPECT_EQ(popup->getPlayerNameLabel()->getString(), std::string("青岚"));
    EXPECT_EQ(popup->getNormalStageLabel()->getString(), std::string("灰林关"));
    EXPECT_EQ(popup->getHardStageLabel()->getString(), std::string(""));
    EXPECT_EQ(heroItemsShown(popup), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_TRUE(popup->getDeleteMenuItem()->isVisible());
    CCMenuItemImage* first = dynamic_cast<CCMenuItemImage*>(popup->getHeroMenu()->getChildByTag(0));
    ASSERT_NE(dynamic_cast<CardSmallControl*>(first->getNormalImage()), nullptr);
    EXPECT_TRUE(drawnWithin(worldBox(first), uitest::kRed)) << "hero 11's ready pose";
    EXPECT_FALSE(drawnWithin(worldBox(popup->getHeroMenu()->getChildByTag(1)), uitest::kRed));

    // A later reply with five heroes and no progress shows all five and empty labels.
    std::string five = R"({"characters": [)";
    for (int i = 0; i < 5; ++i)
        five += std::string(i ? "," : "") + R"({"uid": 1, "model_id": 12, "level": 2})";
    reply("GET", "friends/43/latest_scenarios", HttpReply::json(200, five + R"(], "scenarios": []})"));
    popup->updatePlayerInfo(43, "孤舟客");
    deliverAll();
    EXPECT_EQ(heroItemsShown(popup), (std::vector<bool>{true, true, true, true, true}));
    EXPECT_EQ(popup->getNormalStageLabel()->getString(), std::string(""));
    EXPECT_FALSE(popup->getDeleteMenuItem()->isVisible());
}

// The panel keeps touches; beside it a touch closes the popup and reaches nothing below.
TEST_F(FriendDetailTest, ATouchBesideThePanelClosesItAndReachesNothingBelow)
{
    Taps below;
    tappableItem(SceneManager::sharedManager()->getMainScene(), "colour1.png", 20, 20, &below);
    reply("GET", "friends/42/latest_scenarios", HttpReply::json(200, kThreeHeroes));
    FriendDetailInfoControl* popup = open();
    CCRefPtr<FriendDetailInfoControl> hold(popup);
    popup->updateBasicInfo(friendRow(42, "青岚"));
    deliverAll();
    tap(320, 500);
    EXPECT_NE(popup->getParent(), nullptr);
    tap(20, 20);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(below.count, 0);
}

// An arena entry played by the computer asks for its battle heroes; a real player's the
// detail; neither offers the deletion; failures say so.
TEST_F(FriendDetailTest, ArenaEntriesAndFailures)
{
    reply("GET", "npcs/7/battle_characters",
          HttpReply::json(200, R"({"characters": [{"uid": 5, "model_id": 11, "level": 9}]})"));
    FriendDetailInfoControl* popup = open();
    JWCPlayer computer;
    computer.m_UID = 7;
    computer.m_Nickname = "守将";
    computer.m_Type = 0;
    popup->updateJWCPlayerInfo(computer);
    deliverAll();
    EXPECT_FALSE(popup->getDeleteMenuItem()->isVisible());
    EXPECT_EQ(heroItemsShown(popup), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(popup->getNormalStageLabel()->getString(), std::string(""));

    reply("GET", "friends/8/latest_scenarios", HttpReply::json(500, "{}"));
    reply("GET", "npcs/9/battle_characters", HttpReply::json(503, "{}"));
    reply("GET", "friends/10/latest_scenarios", HttpReply::json(200, R"({"normal": )"));
    reply("GET", "npcs/11/battle_characters", HttpReply::json(200, R"({"characters": [)"));
    JWCPlayer player;
    player.m_UID = 8;
    player.m_Nickname = "对手";
    popup->updateJWCPlayerInfo(player);
    deliverAll();
    computer.m_UID = 9;
    popup->updateJWCPlayerInfo(computer);
    deliverAll();
    player.m_UID = 10;
    popup->updateJWCPlayerInfo(player);
    deliverAll();
    computer.m_UID = 11;
    popup->updateJWCPlayerInfo(computer);
    deliverAll();
    const std::string unreadable = std::string("获取玩家信息失败\n") + ReplyReading::kUnreadableWords + "\nNetworkError(200)";
    EXPECT_EQ(alerts(), (std::vector<std::string>{"获取玩家信息失败\nNetworkError(500)", "获取玩家信息失败\nNetworkError(503)",
                                                  unreadable, unreadable}));
    EXPECT_EQ(popup->getPlayerNameLabel()->getString(), std::string("守将"));
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

// Confirming the deletion closes the popup and hands the uid over in the same step; a
// popup that goes while its request is out takes its busy indicator with it.
TEST_F(FriendDetailTest, ConfirmedDeletionGoesToTheResponder)
{
    reply("GET", "friends/42/latest_scenarios", HttpReply::json(200, kThreeHeroes));
    DeleteRecorder recorder;
    FriendDetailInfoControl* popup = open();
    popup->setResponder(&recorder);
    popup->updateBasicInfo(friendRow(42, "青岚"));
    deliverAll();
    popup->onDeleteFriendItem(nullptr);
    ASSERT_EQ(alerts(), std::vector<std::string>{"确定删除该好友吗？"});
    onScene<AlertControl>()->onConfirm(nullptr);
    EXPECT_EQ(recorder.uids, std::vector<unsigned long long>{42});
    EXPECT_EQ(onScene<FriendDetailInfoControl>(), nullptr);

    FriendDetailInfoControl* leaving = open();
    leaving->updatePlayerInfo(44, "x");
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 1);
    leaving->removeFromParent();
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

} // namespace
