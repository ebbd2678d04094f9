#include "UILayouts.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Network/NetworkError.h"
#include "Player/IAlertPresenter.h"
#include "sprite_nodes/CCSprite.h"
#include "touch_dispatcher/CCTouchHandler.h"
#include "UI/AlertControl.h"

using namespace cc;
using namespace uitest;

namespace {

// Writes down each answer, and whether the alert had left the scene by then.
class Answers : public AlertControlResponder {
public:
    void onAlertControlConfirm(AlertControl* alert) override { note("confirm", alert); }
    void onAlertControlCancel(AlertControl* alert) override { note("cancel", alert); }
    std::vector<std::string> calls;

private:
    void note(const char* what, AlertControl* alert)
    {
        calls.push_back(std::string(what) + (alert->getParent() ? " shown" : " removed") + " tag " +
                        std::to_string(alert->getTag()));
    }
};

class AlertControlTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        writeOverlayLayouts(*m_Folders);
        scene = runMainScene();
    }

    int priorityOf(CCTouchDelegate* delegate)
    {
        auto* handler = director->getTouchDispatcher()->findHandler(delegate);
        return handler ? handler->getPriority() : 9999;
    }

    CCScene* scene = nullptr;
};

TEST_F(AlertControlTest, ShowsTheTextAndBothButtonsOverTheScene)
{
    AlertControl* alert = AlertControl::showAlert("你确定要出售这些装备吗？", AlertControl::ControlTypeConfirmCancel,
                                                  kCCTextAlignmentRight);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getParent(), scene);
    EXPECT_EQ(alert->getZOrder(), 10);
    EXPECT_STREQ(alert->getAlertLabel()->getString(), "你确定要出售这些装备吗？");
    EXPECT_EQ(alert->getAlertLabel()->getHorizontalAlignment(), kCCTextAlignmentRight);
    ASSERT_TRUE(alert->getConfirmMenuItem() && alert->getCancelMenuItem());
    EXPECT_TRUE(alert->getConfirmMenuItem()->isVisible());
    EXPECT_TRUE(alert->getCancelMenuItem()->isVisible());
    EXPECT_FLOAT_EQ(alert->getConfirmMenuItem()->getPositionX(), 220);

    // The button faces come from their layouts; the menu is asked before the alert.
    auto* confirmFace = dynamic_cast<CCSprite*>(alert->getConfirmMenuItem()->getNormalImage());
    auto* cancelFace = dynamic_cast<CCSprite*>(alert->getCancelMenuItem()->getNormalImage());
    ASSERT_TRUE(confirmFace && cancelFace);
    EXPECT_TRUE(confirmFace->isFrameDisplayed(frame("confirm.png")));
    EXPECT_TRUE(cancelFace->isFrameDisplayed(frame("cancel.png")));
    EXPECT_EQ(priorityOf(alert), -138);
    EXPECT_EQ(priorityOf(alert->getMenu()), -139);

    // Each call is an alert of its own.
    AlertControl* second = AlertControl::showAlert("again", AlertControl::ControlType(7), kCCTextAlignmentCenter);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, alert);
    EXPECT_TRUE(second->getCancelMenuItem()->isVisible());
    EXPECT_EQ(scene->getChildrenCount(), 2u);
}

TEST_F(AlertControlTest, ConfirmOnlyAlertCentresItsButton)
{
    AlertControl* alert = AlertControl::showAlert("ok", AlertControl::ControlTypeConfirm, kCCTextAlignmentCenter);
    ASSERT_NE(alert, nullptr);
    EXPECT_FALSE(alert->getCancelMenuItem()->isVisible());
    EXPECT_FLOAT_EQ(alert->getConfirmMenuItem()->getPositionX(), 320);
    EXPECT_FLOAT_EQ(alert->getConfirmMenuItem()->getPositionY(), 400);
}

// Nothing below an alert reacts to a touch; its buttons remove it and then answer.
TEST_F(AlertControlTest, SwallowsTouchesAndAnswersItsButtons)
{
    CCRefPtr<Taps> taps = CCRefPtr<Taps>::adopt(new Taps());
    tappableItem(scene, "item.png", 100, 100, taps.get());

    Answers answers;
    AlertControl* alert = AlertControl::showAlert("?", AlertControl::ControlTypeConfirmCancel, kCCTextAlignmentCenter);
    ASSERT_NE(alert, nullptr);
    alert->setResponder(&answers);
    alert->setTag(101);
    tap(100, 100);
    tap(420, 300);
    EXPECT_EQ(taps->count, 0);
    EXPECT_TRUE(answers.calls.empty());
    EXPECT_EQ(alert->getParent(), scene);

    tap(420, 400);
    EXPECT_EQ(answers.calls, std::vector<std::string>{"cancel removed tag 101"});
    tap(100, 100);
    EXPECT_EQ(taps->count, 1);

    alert = AlertControl::showAlert("?", AlertControl::ControlTypeConfirm, kCCTextAlignmentCenter);
    alert->setResponder(&answers);
    tap(320, 400);
    EXPECT_EQ(answers.calls, (std::vector<std::string>{"cancel removed tag 101", "confirm removed tag -1"}));

    // Without a responder a press only closes the alert.
    alert = AlertControl::showAlert("?", AlertControl::ControlTypeConfirm, kCCTextAlignmentCenter);
    tap(320, 400);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(AlertControlTest, ResponderGoneBeforeThePressIsNotCalled)
{
    AlertControl* alert = AlertControl::showAlert("?", AlertControl::ControlTypeConfirmCancel, kCCTextAlignmentCenter);
    ASSERT_NE(alert, nullptr);
    {
        Answers gone;
        alert->setResponder(&gone);
        EXPECT_EQ(alert->getResponder(), &gone);
    }
    EXPECT_EQ(alert->getResponder(), nullptr);
    tap(220, 400);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// Missing layout or members: a log line, never a crash.
TEST_F(AlertControlTest, MissingLayoutOrMembersAreLoggedNotFatal)
{
    lw::Node bare = lw::Node("AlertControl").withChild(menu().withChild(menuItem("CCMenuItemImage", nullptr, "onConfirm:", 220, 400)));
    write("QUV_UIControl_Alert.ccbi", layout(bare));
    AlertControl* alert = AlertControl::showAlert("lost", AlertControl::ControlTypeConfirm, kCCTextAlignmentCenter);
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(logged("QUV_UIControl_Alert.ccbi: has no m_AlertLabel"));
    EXPECT_TRUE(logged("QUV_UIControl_Alert.ccbi: has no m_Menu"));
    EXPECT_EQ(alert->getParent(), scene);
    tap(220, 400);  // the unbound menu stays at -128, after the alert, so its button is out of reach
    EXPECT_EQ(alert->getParent(), scene);

    std::remove((m_Folders->resources() + "QUV_UIControl_Alert.ccbi").c_str());
    EXPECT_EQ(AlertControl::showAlert("nowhere", AlertControl::ControlTypeConfirm, kCCTextAlignmentCenter), nullptr);
    EXPECT_TRUE(logged("QUV_UIControl_Alert.ccbi: gives no alert"));
}

// The game data's alerts come through the same control.
TEST_F(AlertControlTest, PresenterShowsTheGameDatasAlerts)
{
    NetworkError busy;
    busy.code = 500;
    AlertControl::presenter()->showFailure("获取系统消息数量失败", busy);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    auto* alert = dynamic_cast<AlertControl*>(static_cast<CCNode*>(scene->getChildren()->objectAtIndex(0)));
    ASSERT_NE(alert, nullptr);
    EXPECT_STREQ(alert->getAlertLabel()->getString(), "获取系统消息数量失败\nNetworkError(500)");
    EXPECT_TRUE(alert->getCancelMenuItem()->isVisible());
}

} // namespace

namespace {

// When the server is gone every request fails with no answer at once, and queued ones end
// one after another: one alert says so, and no second one stacks up while it is shown. It
// shows only the words of its kind (never the code), and stronger words take over the
// alert up: a lost answer of what may have changed something over a lost read's, over a
// proxy's refusal, over a request that never left. The kind is known from the failure's
// code and operation, never from its words, which may come from the network. Other
// failures keep their own alerts.
TEST_F(AlertControlTest, FailuresWithNoAnswerShowOneAlertInTheStrongestWords)
{
    auto shownTexts = [this] {
        std::vector<std::string> texts;
        CCArray* children = scene->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (auto* alert = dynamic_cast<AlertControl*>(children->objectAtIndex(i)))
                texts.push_back(alert->getAlertLabel()->getString());
        return texts;
    };
    struct Failure {
        std::string title;
        NetworkError error;
    };
    auto failure = [](const char* title, int code, bool changes, const std::string& reason = "") {
        Failure f{std::string(title) + "\n", NetworkError()};
        f.error.code = code;
        f.error.changesServerState = changes;
        f.error.info.subDescription = reason;
        return f;
    };
    auto show = [](const Failure& f, AlertControl::ControlType type, CCTextAlignment alignment) {
        return AlertControl::showFailure(f.title, f.error, type, alignment);
    };
    const std::string unreachable = NetworkError::noAnswerWords(-1, true);
    const std::string readLost = NetworkError::noAnswerWords(-2, false);
    const std::string actionLost = NetworkError::noAnswerWords(-2, true);
    const std::string proxy = NetworkError::proxyRefusalWords("Proxy Authentication Required");
    // A proxy's reason phrase is outside words: it may say anything.
    const std::string forgedProxy = NetworkError::proxyRefusalWords("NetworkError(-2)");
    EXPECT_EQ(unreachable, "无法连接服务器，请检查网络后再试");
    EXPECT_EQ(readLost.find("可能已经生效"), std::string::npos) << readLost;
    EXPECT_NE(actionLost.find("刚才的操作可能已经生效"), std::string::npos) << actionLost;
    EXPECT_EQ(NetworkError::noAnswerWords(-3, true), nullptr);
    EXPECT_EQ(NetworkError::noAnswerWords(500, true), nullptr);

    // Each kind alone, and what follows it while it is up: the words shown after both.
    const struct {
        const char* name;
        Failure first;
        bool thenToo;
        Failure then;
        std::string shown;
    } cases[] = {
        {"never sent, then a lost read", failure("获取广播消息失败", -1, false), true, failure("获取奖励失败", -2, false),
         readLost},
        {"a lost read, then never sent", failure("获取奖励失败", -2, false), true, failure("获取好友失败", -1, false),
         readLost},
        {"a lost read, then a lost draw", failure("获取奖励失败", -2, false), true, failure("抽将失败", -2, true),
         actionLost},
        {"a lost draw, then a lost read", failure("抽将失败", -2, true), true, failure("获取奖励失败", -2, false),
         actionLost},
        {"a proxy, then another", failure("获取系统消息数量失败", -3, false, proxy), true,
         failure("获取广播消息失败", -3, false, proxy), proxy},
        {"never sent, then a proxy", failure("获取奖励失败", -1, false), true, failure("出售失败", -3, true, proxy), proxy},
        {"a proxy, then a lost read", failure("出售失败", -3, true, proxy), true, failure("获取奖励失败", -2, false),
         readLost},
        {"a proxy whose words hold a lost answer's code, then a lost read", failure("获取奖励失败", -3, false, forgedProxy),
         true, failure("获取好友失败", -2, false), readLost},
        {"a proxy's refusal with no words of its own", failure("出售失败", -3, true), false, Failure(),
         NetworkError::proxyRefusalWords("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AlertControl* first = show(c.first, AlertControl::ControlTypeConfirmCancel, kCCTextAlignmentLeft);
        ASSERT_NE(first, nullptr);
        EXPECT_FALSE(first->getCancelMenuItem()->isVisible());
        EXPECT_EQ(first->getAlertLabel()->getHorizontalAlignment(), kCCTextAlignmentCenter);
        if (c.thenToo) {
            EXPECT_EQ(show(c.then, AlertControl::ControlTypeConfirm, kCCTextAlignmentCenter), nullptr);
        }
        EXPECT_EQ(shownTexts(), std::vector<std::string>{c.shown});
        first->onConfirm(nullptr);
        EXPECT_TRUE(shownTexts().empty());
    }

    // Others keep their own alerts beside it, whatever their words say (a server's message
    // that reads like a code of no answer is the server's); once it is confirmed, the next
    // failure with no answer is told again, in its own words.
    AlertControl* first = show(failure("抽将失败", -2, true), AlertControl::ControlTypeConfirm, kCCTextAlignmentCenter);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(show(failure("更新上阵武将信息失败", 403, true, "NetworkError(-1)"), AlertControl::ControlTypeConfirm,
                   kCCTextAlignmentCenter),
              nullptr);
    EXPECT_EQ(show(failure("获取玩家成就失败", -1, false), AlertControl::ControlTypeConfirm, kCCTextAlignmentCenter),
              nullptr);
    const std::string refused = "更新上阵武将信息失败\nNetworkError(-1)\nNetworkError(403)";
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{actionLost, refused}));
    first->onConfirm(nullptr);
    EXPECT_NE(show(failure("获取玩家成就失败", -1, false), AlertControl::ControlTypeConfirm, kCCTextAlignmentCenter),
              nullptr);
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{refused, unreachable}));
}

} // namespace
