/*
 * Shows the player's system messages in a table built inside a placeholder from the layout, and
 * turns each row's buttons into server requests. The list is read through m_List, a ServerList
 * built with askMessages as its way to ask. The reply lands in networkTaskDidFinished, which
 * copies the rows into m_Messages and redraws them. Accepting or declining an invitation, or
 * confirming a message, sends a request keyed by the message's uid, and only a successful reply
 * takes the row out through hideMessage. m_Messages is the single store that the data source, the
 * cell lookups and the empty notice read, and both places that change it call showMessages
 * afterwards.
 */
#include "Screens/Social/MessageTableControl.h"

#include <algorithm>
#include <cstring>

#include "Flow/MainMenu.h"
#include "Flow/ReplyReading.h"
#include "Helper/QuvUtils.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskParameter.h"
#include "Network/NetworkTaskResult.h"
#include "Screens/ScreenTables.h"
#include "support/ccLog.h"
#include "UI/AlertControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomActions.h"
#include "UI/HintControl.h"
#include "UI/IndicatorControl.h"
#include "UI/SceneManager.h"

using namespace cc;
using cc::extension::CCTableView;
using cc::extension::CCTableViewCell;

namespace {

const char* const kLayout = "QUV_UIControl_MessageTable.ccbi";
// Task types as NetworkTask::getType reports them. networkTaskDidFinished switches on these and
// ignores any other type.
enum { kTaskAccept = 11, kTaskRefuse = 12, kTaskMessages = 17, kTaskDeleteMessage = 18 };
const float kRowHeight = 75;

// Every failure alert from this panel uses the confirm-and-cancel alert style.
void alertWith(const char* title, const NetworkTaskResult* result)
{
    ReplyReading::alertFailure(title, result, AlertControl::ControlTypeConfirmCancel);
}

} // namespace

MessageTableControl* MessageTableControl::create() { return createNode<MessageTableControl>(); }

// MessageCell's loader is registered before the panel's layout is read, so rows made later by
// MessageCell::control have it in place.
MessageTableControl* MessageTableControl::control()
{
    registerLayoutClass<MessageCell, MessageCellLoader>();
    return readScreenLayout<MessageTableControl, MessageTableControlLoader>(kLayout, "messages panel");
}

// Indicators owned by the panel are taken down. The table's data source and delegate are cleared
// so it no longer calls back into a panel being destroyed.
MessageTableControl::~MessageTableControl()
{
    IndicatorControl::hideAllIndicators(this);
    if (m_TableView) {
        m_TableView->setDataSource(nullptr);
        m_TableView->setDelegate(nullptr);
    }
}

// Only the return item's selector is resolved, and only for this panel. Every other name gets
// null.
SEL_MenuHandler MessageTableControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    return target == this && std::strcmp(name, "onReturnMenuItem:") == 0
               ? menu_selector(MessageTableControl::onReturnMenuItem)
               : nullptr;
}

SEL_CCControlHandler MessageTableControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

// Only m_TablePlaceholder is bound. True is returned for every name, whether it was bound or not.
bool MessageTableControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        bindLayoutMember(name, "m_TablePlaceholder", node, m_TablePlaceholder);
    return true;
}

// The list is asked for once, when the layout is read.
void MessageTableControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // The guard keeps a second load from adding another table and notice to the placeholder. The
    // ask below still runs on every load.
    if (!m_TableView) {
        m_TableView.reset(addTopDownTable(m_TablePlaceholder.get(), this, this));
        m_EmptyNotice = addEmptyListNotice(m_TablePlaceholder.get(), "暂时没有消息");
        m_List.placeIn(m_TablePlaceholder.get(), m_TableView.get());
    }
    m_List.ask();
}

// The task is handed to m_List.reads so that m_List.answers can later tell whether a reply belongs
// to the latest ask.
void MessageTableControl::askMessages()
{
    IndicatorControl::showIndicator("Loading...", true, this);
    m_List.reads(NetworkManager::sharedManager()->getSystemMessages(this));
}

// Listening starts after the base onEnter and stops before the base onExit, so the list listens
// just while the panel is on stage.
void MessageTableControl::onEnter()
{
    CCNode::onEnter();
    m_List.listen();
}

void MessageTableControl::onExit()
{
    m_List.stopListening();
    CCNode::onExit();
}

void MessageTableControl::enterWithAnimation()
{
    CustomActions::runHomeMenuDropDownEffect(this, nullptr);
    m_List.panelShown();
}

// The list is told the panel is hidden before the draw-up effect starts, because that effect is
// given remove.
void MessageTableControl::exitWithAnimation(bool remove)
{
    m_List.panelHidden();
    CustomActions::runHomeMenuDrawUpEffect(this, nullptr, remove);
}

void MessageTableControl::onReturnMenuItem(CCObject*)
{
    if (MainMenu* home = SceneManager::sharedManager()->getHomeMenu())
        home->popTransitionView();
}

// The lookup is by message_uid, not by row, because the reply comes after the request and rows can
// shift in between. For example, erasing the second of three messages leaves two rows and reloads
// the table.
void MessageTableControl::hideMessage(int id)
{
    const auto found = std::find_if(m_Messages.begin(), m_Messages.end(),
                                    [id](const Message& message) { return message.message_uid == id; });
    if (found == m_Messages.end())
        return;
    m_Messages.erase(found);
    showMessages();
}

// reloadKeepingPlace refills the table from m_Messages. The empty notice, when it exists, is
// visible just while no message is left.
void MessageTableControl::showMessages()
{
    reloadKeepingPlace(m_TableView.get());
    if (m_EmptyNotice)
        m_EmptyNotice->setVisible(m_Messages.empty());
}

// The cell's index is checked against the list because a cell can outlast its row. After the last
// of three rows is erased, a cell still at index 2 gives null.
const Message* MessageTableControl::messageOf(MessageCell* cell) const
{
    return cell && cell->getIdx() < m_Messages.size() ? &m_Messages[cell->getIdx()] : nullptr;
}

// Confirm asks the server to delete the message. The row stays until the reply succeeds.
void MessageTableControl::onMessageCellConfirm(MessageCell* cell)
{
    if (const Message* message = messageOf(cell)) {
        IndicatorControl::showIndicator("Loading...", true, this);
        NetworkManager::sharedManager()->deleteSystemMessage(this, message->message_uid);
    }
}

// Sends the message uid together with the inviter's uid and request uid. The row is removed only
// when the reply succeeds.
void MessageTableControl::onMessageCellAccept(MessageCell* cell)
{
    if (const Message* message = messageOf(cell)) {
        IndicatorControl::showIndicator("Loading...", true, this);
        NetworkManager::sharedManager()->acceptFriendRequest(this, message->message_uid, message->friendData.uid,
                                                             message->friendData.request_uid);
    }
}

void MessageTableControl::onMessageCellDecline(MessageCell* cell)
{
    if (const Message* message = messageOf(cell)) {
        IndicatorControl::showIndicator("Loading...", true, this);
        NetworkManager::sharedManager()->refuseFriendRequest(this, message->message_uid, message->friendData.uid,
                                                             message->friendData.request_uid);
    }
}

// hold keeps the panel retained until the handler returns, since alerts, hints and hideMessage all
// run from here. messageId comes from the task's parameter when it is a friend request or a delete
// request, and stays 0 otherwise.
void MessageTableControl::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    CCRefPtr<MessageTableControl> hold(this);
    IndicatorControl::hideIndicator(this);
    const NetworkTaskParameter* parameter = task->getParameter();
    int messageId = 0;
    if (const AddFriendsTaskParameter* request = dynamic_cast<const AddFriendsTaskParameter*>(parameter))
        messageId = request->messageId;
    else if (const DeleteSystemMessageParameter* deleted = dynamic_cast<const DeleteSystemMessageParameter*>(parameter))
        messageId = deleted->messageId;
    switch (task->getType()) {
    case kTaskMessages:
        // The answer to a superseded ask, or one come after the panel went.
        if (!m_List.answers(task))
            break;
        // On failure the list is marked failed and the empty notice is hidden, so a list that was
        // never read is not shown as an empty one.
        if (result->isFailed()) {
            m_List.failed();
            if (m_EmptyNotice)
                m_EmptyNotice->setVisible(false);
            alertWith("获取通知消息失败\n", result);
        } else {
            CCLog("获取通知消息成功");
            // A result of another type leaves m_Messages as it was, yet the list is still marked
            // loaded and redrawn.
            if (const GetSystemMessageTaskResult* messages = dynamic_cast<GetSystemMessageTaskResult*>(result))
                m_Messages = messages->now;
            m_List.loaded();
            showMessages();
        }
        break;
    // Success removes the invitation's row. A failed accept keeps the row and explains why by
    // status: three statuses get a short hint, and any other status gets the general alert.
    case kTaskAccept:
        if (!result->isFailed()) {
            result->markApplied();
            hideMessage(messageId);
            break;
        }
        switch (ReplyReading::statusOf(result)) {
        case 409: HintControl::showHint("对方的好友数量已达上限"); break;
        case 404: HintControl::showHint("该用户不存在！"); break;
        case 403: HintControl::showHint("你的好友数量已达上限，无法添加新的好友"); break;
        default: alertWith("接受好友邀请失败\n", result); break;
        }
        break;
    // As with accept, the row goes only on success. A failure shows an alert and keeps the row.
    case kTaskRefuse:
        if (result->isFailed()) {
            alertWith("拒绝好友邀请失败\n", result);
        } else {
            result->markApplied();
            hideMessage(messageId);
        }
        break;
    // Same rule for confirming a message: the row is erased by its uid only on success.
    case kTaskDeleteMessage:
        if (result->isFailed()) {
            alertWith("确认消息失败\n", result);
        } else {
            result->markApplied();
            hideMessage(messageId);
        }
        break;
    default:
        break;
    }
}

// Rows have a fixed height scaled for the screen. For example, 75 at a scale of 2 gives 150; the
// width is 0.
CCSize MessageTableControl::cellSizeForTable(CCTableView*)
{
    return CCSize(0, kRowHeight * QuvUtils::getResolutionScale());
}

unsigned int MessageTableControl::numberOfCellsInTableView(CCTableView*) { return unsigned(m_Messages.size()); }

// Reused cells keep the anchor and responder they were given when first made, so only new cells
// are set up. If the row layout cannot be read, a blank cell is returned so the table still gets a
// cell. An index past the list fills nothing.
CCTableViewCell* MessageTableControl::tableCellAtIndex(CCTableView* table, unsigned int idx)
{
    MessageCell* cell = dynamic_cast<MessageCell*>(table->dequeueCell());
    if (!cell) {
        cell = MessageCell::control();
        if (!cell)
            return CCTableViewCell::create();
        cell->setAnchorPoint(CCPoint(0, 0.5f));
        cell->setResponder(this);
    }
    if (idx < m_Messages.size())
        cell->updateMessage(m_Messages[idx]);
    return cell;
}
