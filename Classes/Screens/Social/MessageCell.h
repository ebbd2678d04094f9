/*
 * Declares a message row for a table view and the responder interface its buttons report to. The
 * CCB assigner gathers named layout nodes into m_Members, and onNodeLoaded moves them into the
 * typed pointers. updateMessage then switches between the friend node and the arena node. The
 * responder is a bare pointer that the cell does not retain, so its owner has to clear it or
 * outlive the cell.
 */
#pragma once

#include <map>
#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "UI/LayoutMembers.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCMenuItemImage;
}

class CardSmallControl;
class MessageCell;
struct Message;

// Told of a message row's buttons.
class MessageCellResponder {
public:
    // Virtual, so a responder deleted through this base runs its own destructor.
    virtual ~MessageCellResponder() {}
    // Each default does nothing, so a responder overrides only the buttons it handles.
    virtual void onMessageCellConfirm(MessageCell* cell) { (void)cell; }
    virtual void onMessageCellAccept(MessageCell* cell) { (void)cell; }
    virtual void onMessageCellDecline(MessageCell* cell) { (void)cell; }
};

// One message: a friend event with the other player's card (an invitation answered with
// accept or decline, any other event confirmed), or an arena notice.
class MessageCell : public cc::extension::CCTableViewCell,
                    public cc::extension::CCBSelectorResolver,
                    public cc::extension::CCBMemberVariableAssigner,
                    public cc::extension::CCNodeLoaderListener {
public:
    static MessageCell* create();
    static const char* className() { return "MessageCell"; }
    // "QUV_UIControl_MessageCell.ccbi"; null, with a log line, when it cannot be read.
    static MessageCell* control();

    // Not retained; passing null makes all three buttons do nothing.
    void setResponder(MessageCellResponder* responder) { m_Responder = responder; }
    // Only sub_types 2 and 3 change the row.
    void updateMessage(const Message& message);

    void onAccept(cc::CCObject* sender);
    void onDecline(cc::CCObject* sender);
    void onConfirm(cc::CCObject* sender);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    // Always returns true; named nodes are kept in m_Members for onNodeLoaded.
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCNode* getFriendMessageNode() const { return m_FriendMessageNode; }
    cc::CCNode* getJWCMessageNode() const { return m_JWCMessageNode; }
    cc::CCMenuItemImage* getAcceptMenuItem() const { return m_AcceptMenuItem; }
    cc::CCMenuItemImage* getDeclineMenuItem() const { return m_DeclineMenuItem; }
    cc::CCMenuItemImage* getConfirmMenuItem() const { return m_ConfirmMenuItem; }
    cc::CCLabelTTF* getFriendNameLabel() const { return m_FriendNameLabel; }
    cc::CCLabelTTF* getFriendLevelLabel() const { return m_FriendLevelLabel; }
    cc::CCLabelTTF* getFriendMessageLabel() const { return m_FriendMessageLabel; }
    cc::CCLabelTTF* getJWCMessageLabel() const { return m_JWCMessageLabel; }
    CardSmallControl* getFriendAvatar() const { return m_FriendAvatar; }

private:
    MessageCellResponder* m_Responder = nullptr;
    // Holds the assigned nodes until onNodeLoaded takes them by name.
    LayoutMembers m_Members;
    // Children of the cell's own tree, not retained.
    cc::CCNode* m_FriendMessageNode = nullptr;
    cc::CCNode* m_JWCMessageNode = nullptr;
    cc::CCMenuItemImage* m_AcceptMenuItem = nullptr;
    cc::CCMenuItemImage* m_DeclineMenuItem = nullptr;
    cc::CCMenuItemImage* m_ConfirmMenuItem = nullptr;
    cc::CCLabelTTF* m_FriendNameLabel = nullptr;
    cc::CCLabelTTF* m_FriendLevelLabel = nullptr;
    cc::CCLabelTTF* m_FriendMessageLabel = nullptr;
    cc::CCLabelTTF* m_JWCMessageLabel = nullptr;
    // Each pointer stays null until onNodeLoaded runs, and stays null for any member the layout
    // lacks.
    CardSmallControl* m_FriendAvatar = nullptr;
};

// The loader type used to build this cell from its layout file.
typedef ScreenLoader<MessageCell, cc::extension::CCNodeLoader> MessageCellLoader;
