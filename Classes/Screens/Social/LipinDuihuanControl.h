#pragma once

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "Network/NetworkTaskResponder.h"
#include "UI/LayoutMembers.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCMenu;
class CCMenuItemImage;
namespace extension {
class CCEditBox;
}
}

// The gift-code dialog of the settings: a code typed and redeemed on the server, what it
// gave written into the account and listed in a popup of its own.
class LipinDuihuanControl : public cc::CCNode,
                            public cc::extension::CCBSelectorResolver,
                            public cc::extension::CCBMemberVariableAssigner,
                            public cc::extension::CCNodeLoaderListener,
                            public NetworkTaskResponder {
public:
    // The longest code, in characters: the box takes no more, so what it shows is what
    // is sent.
    static constexpr int kMaxCodeLength = 32;

    static LipinDuihuanControl* create();
    static const char* className() { return "LipinDuihuanControl"; }
    // "QUV_UIControl_LipinDuihuan.ccbi"; null, with a log line, when it cannot be read.
    static LipinDuihuanControl* control();

    ~LipinDuihuanControl() override;

    // Adds the dialog to the main scene.
    void show();
    void onDuihuan(cc::CCObject* sender);
    void onClose(cc::CCObject* sender);
    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::extension::CCEditBox* getEditBox() const { return m_EditBox; }
    cc::CCMenuItemImage* getDuihuanMenuItem() const { return m_DuihuanMenuItem; }

private:
    LayoutMembers m_Members;
    cc::CCNode* m_EditBoxPlaceholder = nullptr;
    cc::CCMenuItemImage* m_DuihuanMenuItem = nullptr;
    cc::CCMenuItemImage* m_CloseMenuItem = nullptr;
    cc::CCMenu* m_BlankMenu = nullptr;
    cc::extension::CCEditBox* m_EditBox = nullptr;
};

typedef ScreenLoader<LipinDuihuanControl, cc::extension::CCNodeLoader> LipinDuihuanControlLoader;
