/*
 * Declares the hunt result menu, a GameMenu that the layout reader fills through three interfaces:
 * member binding, selector resolving and the loaded callback. Its two bound nodes start null and
 * stay null if the layout lacks them, and the getters hand them out as they are. The loader
 * typedef builds it as a layer.
 */
#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCLayerLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "UI/GameMenu.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCMenu;
class CCMenuItemImage;
}

class JiesuanModel;

// After a hunt: a card for each hero won, and the way home to the daily hub.
class XTDWCompleteMenu : public GameMenu,
                         public cc::extension::CCBSelectorResolver,
                         public cc::extension::CCBMemberVariableAssigner,
                         public cc::extension::CCNodeLoaderListener {
public:
    static XTDWCompleteMenu* create();
    static const char* className() { return "XTDWCompleteMenu"; }
    // "QUV_Menu_XTDWComplete.ccbi"; null, with a log line, when it cannot be read.
    static XTDWCompleteMenu* menu();

    // Takes the settlement by non-const reference, though the shown code only reads its rewards.
    void updateXTDWJiesuan(JiesuanModel& settlement);
    void onConfirm(cc::CCObject* sender);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCMenu* getItemMenu() const { return m_ItemMenu; }
    cc::CCMenuItemImage* getConfirmMenuItem() const { return m_ConfirmMenuItem; }

private:
    // Its children, tagged from 0 up, are the reward slots, one per reward.
    cc::CCMenu* m_ItemMenu = nullptr;
    cc::CCMenuItemImage* m_ConfirmMenuItem = nullptr;
};

typedef ScreenLoader<XTDWCompleteMenu, cc::extension::CCLayerLoader> XTDWCompleteMenuLoader;
