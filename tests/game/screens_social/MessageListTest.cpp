// The messages panel over the loopback server: each kind of message laid out and drawn,
// an invitation accepted (and refused by a full list), declined, and notices confirmed.
#include "SocialTestSupport.h"
#include "label_nodes/CCLabelTTF.h"
#include "Screens/Social/MessageTableControl.h"
#include "UI/CardSmallControl.h"

using namespace cc;
using namespace socialtest;

namespace {

// Builds one friend event's JSON by pasting the arguments into text as they are, so nickname and
// event must not hold quotes or backslashes. With request left at 0, "request_uid" is 0. For
// example, friendMessage(1, "add", "青岚", 42, 7) yields message 1 from uid 42 with request 7, and
// accepting it goes to friends/42/requests/7.
std::string friendMessage(int id, const char* event, const char* nickname, uint64_t uid, int request = 0)
{
    return "{\"message_uid\": " + std::to_string(id) +
           ", \"type\": \"event\", \"sub_type\": \"friend\", \"create_at\": 1, \"data\": {\"uid\": " +
           std::to_string(uid) + ", \"nickname\": \"" + nickname + "\", \"type\": \"" + event +
           "\", \"character_model_id\": 11, \"character_level\": 8, \"request_uid\": " + std::to_string(request) + "}}";
}

// Builds a challenge notice with win written as a bare true or false. The challenger is always uid
// 5, named 铁壁.
std::string arenaMessage(int id, bool win, int rank)
{
    return "{\"message_uid\": " + std::to_string(id) +
           ", \"type\": \"notice\", \"sub_type\": \"challenge\", \"create_at\": 1, \"data\": {\"win\": " +
           (win ? "true" : "false") + ", \"rank\": " + std::to_string(rank) +
           ", \"uid\": 5, \"nickname\": \"铁壁\"}}";
}

// Holds five current messages (ids 1 to 5) and one in history (id 6). The panel lists only "now",
// so id 6 is never shown.
const std::string kMessages = "{\"now\": [" + friendMessage(1, "add", "青岚", 42, 7) + ", " +
                              friendMessage(2, "accept", "孤舟客", 43) + ", " + arenaMessage(3, false, 120) + ", " +
                              arenaMessage(4, true, 0) + ", " + friendMessage(5, "poke", "流萤", 44) +
                              "], \"history\": [" + friendMessage(6, "delete", "晚晴", 45) + "]}";

class MessageListTest : public SocialTest {
protected:
    // The messages reply is queued before the panel is pushed because the panel asks for its list
    // as it opens. settle lets the transition finish, and deliverAll then answers the request.
    MessageTableControl* openPanel(HttpReply messages)
    {
        MainMenu* home = openHome();
        reply("GET", "messages", std::move(messages));
        home->pushTransitionView(FlowScreens::panel("MessageTableControl"), 0.5f, 0.5f);
        settle();
        deliverAll();
        return panelOnHome<MessageTableControl>();
    }
    // Gives null when the table's cell at that index is not a MessageCell, so callers assert
    // before using it.
    static MessageCell* cell(MessageTableControl* panel, unsigned int index)
    {
        return dynamic_cast<MessageCell*>(panel->getTableView()->cellAtIndex(index));
    }
    // Collects message_uid in the panel's own order, which is the order the tests compare against.
    static std::vector<int> ids(MessageTableControl* panel)
    {
        std::vector<int> out;
        for (const Message& message : panel->getMessages())
            out.push_back(message.message_uid);
        return out;
    }
    // The buttons a cell shows: accept, decline, confirm.
    static std::string buttons(MessageCell* c)
    {
        // Each name but confirm keeps a trailing space. An invitation gives "accept decline " and
        // an arena row gives "".
        return std::string(c->getAcceptMenuItem()->isVisible() ? "accept " : "") +
               (c->getDeclineMenuItem()->isVisible() ? "decline " : "") +
               (c->getConfirmMenuItem()->isVisible() ? "confirm" : "");
    }
};

// The current messages only, in reply order; each kind's text and buttons.
TEST_F(MessageListTest, EachKindOfMessageIsLaidOut)
{
    MessageTableControl* panel = openPanel(HttpReply::json(200, kMessages));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(ids(panel), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(logged("获取通知消息成功"));
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);

    MessageCell* invitation = cell(panel, 0);
    ASSERT_NE(invitation, nullptr);
    EXPECT_EQ(buttons(invitation), "accept decline ");
    EXPECT_EQ(invitation->getFriendNameLabel()->getString(), std::string("青岚"));
    EXPECT_EQ(invitation->getFriendLevelLabel()->getString(), std::string("等级: 8"));
    EXPECT_EQ(invitation->getFriendMessageLabel()->getString(), std::string("向您发出了好友邀请！"));
    // The message text starts where the nickname ends: the name's x plus its width.
    EXPECT_FLOAT_EQ(invitation->getFriendMessageLabel()->getPositionX(),
                    invitation->getFriendNameLabel()->getPositionX() +
                        invitation->getFriendNameLabel()->getContentSize().width);
    EXPECT_TRUE(invitation->getFriendMessageNode()->isVisible());
    EXPECT_FALSE(invitation->getJWCMessageNode()->isVisible());
    EXPECT_TRUE(drawnWithin(worldBox(invitation->getFriendAvatar()), uitest::kRed)) << "the inviter's lead hero";

    // Indexes follow kMessages. Index 2 is the lost defence, which names the new rank 120. Index 4
    // is the poke, which has no text, only confirm.
    const struct {
        unsigned int index;
        const char* text;
        const char* buttons;
        bool arena;
    } cases[] = {{1, "与您义结金兰，从此患难与共！", "confirm", false},
                 {2, "您在校武场中被铁壁击败，排名降至120", "", true},
                 {3, "您武力高超、霸气侧漏，在校武场中成功抵御了铁壁的挑战！", "", true},
                 {4, "", "confirm", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        MessageCell* row = cell(panel, c.index);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getJWCMessageNode()->isVisible(), c.arena);
        EXPECT_EQ(row->getFriendMessageNode()->isVisible(), !c.arena);
        EXPECT_EQ(c.arena ? row->getJWCMessageLabel()->getString() : row->getFriendMessageLabel()->getString(),
                  std::string(c.text));
        // Only friend rows are checked for buttons.
        if (!c.arena) {
            EXPECT_EQ(buttons(row), c.buttons);
        }
    }
}

// Accepting with a full list says so and keeps the row; accepted, declined and confirmed
// rows go, whatever order their replies come in; a reply for a row gone changes nothing.
TEST_F(MessageListTest, InvitationsAreAnsweredAndNoticesConfirmed)
{
    MessageTableControl* panel = openPanel(HttpReply::json(200, kMessages));
    ASSERT_NE(panel, nullptr);
    // Two replies queued on one route are served in turn. The first accept meets the 4071 refusal,
    // and the second gets 204.
    reply("PUT", "friends/42/requests/7", HttpReply::json(403, error(403, 4071, "full")));
    reply("PUT", "friends/42/requests/7", HttpReply::empty(204));
    cell(panel, 0)->onAccept(nullptr);
    deliverAll();
    EXPECT_EQ(hint(), "你的好友数量已达上限，无法添加新的好友");
    EXPECT_EQ(ids(panel), (std::vector<int>{1, 2, 3, 4, 5}));
    cell(panel, 0)->onAccept(nullptr);
    deliverAll();
    EXPECT_EQ(ids(panel), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(sent().back(), "PUT friends/42/requests/7");

    // Two confirms out at once.
    reply("DELETE", "messages/2", HttpReply::empty(204));
    reply("DELETE", "messages/5", HttpReply::empty(204));
    // After message 1 goes, the rows are 2, 3, 4 and 5, so index 0 is message 2 and index 3 is
    // message 5. Both confirms are sent before any reply is delivered.
    cell(panel, 0)->onConfirm(nullptr);
    cell(panel, 3)->onConfirm(nullptr);
    deliverAll();
    EXPECT_EQ(ids(panel), (std::vector<int>{3, 4}));
    // No row holds uid 99, so hiding it leaves the list as it was.
    panel->hideMessage(99);
    EXPECT_EQ(ids(panel), (std::vector<int>{3, 4}));

    // With 2 and 5 gone, index 0 is now message 3. Its failed confirm shows the status in an alert
    // and keeps the row.
    reply("DELETE", "messages/3", HttpReply::json(500, "{}"));
    cell(panel, 0)->onConfirm(nullptr);
    deliverAll();
    EXPECT_EQ(alerts(), std::vector<std::string>{"确认消息失败\nNetworkError(500)"});
    EXPECT_EQ(ids(panel), (std::vector<int>{3, 4}));
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

// No message is told as such, in the middle of the list, also once the last row goes;
// while the list is still asked for, or could not be had, nothing is claimed.
TEST_F(MessageListTest, AnEmptyListSaysSo)
{
    // A single message, so confirming it empties the list.
    MessageTableControl* panel = openPanel(HttpReply::json(200, "{\"now\": [" + friendMessage(2, "accept", "孤舟客", 43) + "]}"));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->getEmptyNotice(), nullptr);
    EXPECT_FALSE(panel->getEmptyNotice()->isVisible());
    reply("DELETE", "messages/2", HttpReply::empty(204));
    cell(panel, 0)->onConfirm(nullptr);
    deliverAll();
    EXPECT_TRUE(panel->getMessages().empty());
    EXPECT_TRUE(panel->getEmptyNotice()->isVisible());
    EXPECT_EQ(std::string(panel->getEmptyNotice()->getString()), "暂时没有消息");
    // The notice is placed beside the table under the same parent, not inside it.
    EXPECT_EQ(panel->getEmptyNotice()->getParent(), panel->getTableView()->getParent());

    freshServer();
    reply("GET", "messages", HttpReply::json(200, "{\"now\": [], \"history\": []}"));
    // Built directly rather than pushed. Until the queued reply is delivered the list is unknown,
    // so the notice stays hidden.
    MessageTableControl* none = MessageTableControl::control();
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->getEmptyNotice()->isVisible()) << "not yet known";
    deliverAll();
    EXPECT_TRUE(none->getEmptyNotice()->isVisible());

    freshServer();
    // A failed fetch leaves the notice hidden, since emptiness is not known.
    reply("GET", "messages", HttpReply::json(503, "{}"));
    MessageTableControl* failed = MessageTableControl::control();
    ASSERT_NE(failed, nullptr);
    deliverAll();
    EXPECT_FALSE(failed->getEmptyNotice()->isVisible());
}

TEST_F(MessageListTest, ADeclinedInvitationGoesAndAFailedListSaysSo)
{
    MessageTableControl* panel = openPanel(HttpReply::json(200, kMessages));
    ASSERT_NE(panel, nullptr);
    // Declining uses the same request path as accepting, but with DELETE.
    reply("DELETE", "friends/42/requests/7", HttpReply::empty(204));
    cell(panel, 0)->onDecline(nullptr);
    deliverAll();
    EXPECT_EQ(ids(panel), (std::vector<int>{2, 3, 4, 5}));

    // freshServer drops the earlier routes, so only the 503 is served. The alert carries that
    // status and the list stays empty.
    freshServer();
    reply("GET", "messages", HttpReply::json(503, "{}"));
    MessageTableControl* failed = MessageTableControl::control();
    ASSERT_NE(failed, nullptr);
    deliverAll();
    EXPECT_EQ(alerts(), std::vector<std::string>{"获取通知消息失败\nNetworkError(503)"});
    EXPECT_TRUE(failed->getMessages().empty());
}

} // namespace
