#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCLayerLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "Network/NetworkTaskResponder.h"
#include "UI/GameMenu.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCMenuItemImage;
}

// The full-screen menu after an arena battle: won or lost, the prestige gained, the new
// rank and, after a loss, the team's combat power; back to the arena, or on to the hero or
// the equipment page.
class JWCCompleteMenu : public GameMenu,
                        public cc::extension::CCBSelectorResolver,
                        public cc::extension::CCBMemberVariableAssigner,
                        public cc::extension::CCNodeLoaderListener,
                        public NetworkTaskResponder {
public:
    static JWCCompleteMenu* create();
    static const char* className() { return "JWCCompleteMenu"; }
    // "QUV_Menu_JWCComplete.ccbi"; null, with a log line, when it cannot be read.
    static JWCCompleteMenu* menu();

    void updateMenu(bool won, int prestige, int rank);

    void onSelectClose(cc::CCObject* sender);
    void onWujiang(cc::CCObject* sender);
    void onZhuangbei(cc::CCObject* sender);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCLabelTTF* getWeiWangWinLabel() const { return m_WeiWangWinLabel; }
    cc::CCLabelTTF* getWeiWangWinString() const { return m_WeiWangWinString; }
    cc::CCLabelTTF* getWeiWangLoseLabel() const { return m_WeiWangLoseLabel; }
    cc::CCLabelTTF* getWeiWangLoseString() const { return m_WeiWangLoseString; }
    cc::CCLabelTTF* getRankLabel() const { return m_RankLabel; }
    cc::CCLabelTTF* getZhandouliLabel() const { return m_ZhandouliLabel; }
    cc::CCNode* getSuccessNode() const { return m_SuccessNode; }
    cc::CCNode* getFailNode() const { return m_FailNode; }
    cc::CCMenuItemImage* getCloseMenuItem() const { return m_CloseMenuItem; }

private:
    // Not retained: children of the menu's own tree.
    cc::CCLabelTTF* m_WeiWangWinLabel = nullptr;
    cc::CCLabelTTF* m_WeiWangWinString = nullptr;
    cc::CCLabelTTF* m_WeiWangLoseLabel = nullptr;
    cc::CCLabelTTF* m_WeiWangLoseString = nullptr;
    cc::CCLabelTTF* m_RankLabel = nullptr;
    cc::CCLabelTTF* m_ZhandouliLabel = nullptr;
    cc::CCNode* m_SuccessNode = nullptr;
    cc::CCNode* m_FailNode = nullptr;
    cc::CCMenuItemImage* m_CloseMenuItem = nullptr;
};

typedef ScreenLoader<JWCCompleteMenu, cc::extension::CCLayerLoader> JWCCompleteMenuLoader;
