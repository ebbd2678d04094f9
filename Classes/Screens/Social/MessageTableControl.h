#pragma once

#include <vector>

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "cocoa/CCRefPtr.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "label_nodes/CCLabelTTF.h"
#include "Network/APIDataRecords.h"
#include "Network/AlertControlResponder.h"
#include "Network/NetworkTaskResponder.h"
#include "Screens/ServerList.h"
#include "Screens/Social/MessageCell.h"
#include "UI/ScreenLoader.h"
#include "UI/TransitionDelegate.h"

// The messages panel of the home menu: friend events and arena notices the server keeps
// for the player; invitations answered, the others confirmed away.
class MessageTableControl : public cc::CCNode,
                            public cc::extension::CCBSelectorResolver,
                            public cc::extension::CCBMemberVariableAssigner,
                            public cc::extension::CCNodeLoaderListener,
                            public cc::extension::CCTableViewDataSource,
                            public cc::extension::CCTableViewDelegate,
                            public AlertControlResponder,
                            public MessageCellResponder,
                            public NetworkTaskResponder,
                            public TransitionDelegate {
public:
    static MessageTableControl* create();
    static const char* className() { return "MessageTableControl"; }
    // "QUV_UIControl_MessageTable.ccbi"; null, with a log line, when it cannot be read.
    static MessageTableControl* control();

    ~MessageTableControl() override;

    // Takes the message with the id out of the list; nothing when none has it.
    void hideMessage(int id);

    void onMessageCellConfirm(MessageCell* cell) override;
    void onMessageCellAccept(MessageCell* cell) override;
    void onMessageCellDecline(MessageCell* cell) override;
    void onReturnMenuItem(cc::CCObject* sender);
    void onEnter() override;
    void onExit() override;

    void enterWithAnimation() override;
    void exitWithAnimation(bool remove) override;
    cc::CCNode* getOwner() override { return this; }
    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCSize cellSizeForTable(cc::extension::CCTableView* table) override;
    cc::extension::CCTableViewCell* tableCellAtIndex(cc::extension::CCTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(cc::extension::CCTableView* table) override;
    void tableCellTouched(cc::extension::CCTableView*, cc::extension::CCTableViewCell*) override {}
    void scrollViewDidScroll(cc::extension::CCScrollView*) override {}
    void scrollViewDidZoom(cc::extension::CCScrollView*) override {}

    const std::vector<Message>& getMessages() const { return m_Messages; }
    cc::extension::CCTableView* getTableView() const { return m_TableView.get(); }
    // The words shown over the list while it holds no message.
    cc::CCLabelTTF* getEmptyNotice() const { return m_EmptyNotice; }
    const ServerList& getList() const { return m_List; }

private:
    // The message a cell shows, or null.
    const Message* messageOf(MessageCell* cell) const;
    // The table filled again from the list, and the empty list's words shown when it is.
    void showMessages();
    void askMessages();

    cc::CCRefPtr<cc::CCNode> m_TablePlaceholder;
    cc::CCRefPtr<cc::extension::CCTableView> m_TableView;
    cc::CCLabelTTF* m_EmptyNotice = nullptr;  // a child of the placeholder
    std::vector<Message> m_Messages;
    ServerList m_List{[this] { askMessages(); }};
};

typedef ScreenLoader<MessageTableControl, cc::extension::CCNodeLoader> MessageTableControlLoader;
