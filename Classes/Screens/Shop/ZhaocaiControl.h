#pragma once

#include <cstdint>

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "Flow/StaleTerms.h"
#include "Network/NetworkTaskResponder.h"
#include "UI/IndicatorShows.h"
#include "UI/LayoutMembers.h"
#include "UI/ScreenLoader.h"
#include "UI/TransitionDelegate.h"

namespace cc {
class CCLabelTTF;
class CCMenuItemImage;
class CCSprite;
}

// The copper draw: ingots turned into copper a few times a day on the server's terms
// (price, yield and draws left), with a fall of coins after each draw and a hint naming
// what the draw gave. The account takes the new totals as soon as the server answers.
class ZhaocaiControl : public cc::CCNode,
                       public cc::extension::CCBSelectorResolver,
                       public cc::extension::CCBMemberVariableAssigner,
                       public cc::extension::CCNodeLoaderListener,
                       public NetworkTaskResponder,
                       public TransitionDelegate {
public:
    static ZhaocaiControl* create();
    static const char* className() { return "ZhaocaiControl"; }
    // "QUV_UIControl_Zhaocai.ccbi"; null, with a log line, when it cannot be read.
    static ZhaocaiControl* control();

    void onEnter() override;
    void enterWithAnimation() override;
    void exitWithAnimation(bool remove) override;
    cc::CCNode* getOwner() override { return this; }
    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;

    void onReturn(cc::CCObject* sender);
    void onZhaocai(cc::CCObject* sender);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCLabelTTF* getTongqianLabel() const { return m_TongqianLabel; }
    cc::CCLabelTTF* getYuanbaoLabel() const { return m_YuanbaoLabel; }
    cc::CCLabelTTF* getZhaocaiCountLabel() const { return m_ZhaocaiCountLabel; }
    cc::CCMenuItemImage* getZhaocaiMenuItem() const { return m_ZhaocaiMenuItem; }
    cc::CCSprite* getEffectSprite() const { return m_EffectSprite; }
    uint64_t getPendingAmount() const { return m_PendingAmount; }

private:
    // Asks for the draw's terms.
    void requestTerms();
    void updateZhaocaiInfo(uint64_t price, uint64_t amount, int times);
    void playZhaocaiEffect(float = 0);
    void zhaocaiEffectComplete();

    LayoutMembers m_Members;
    // Not retained: children of the panel's own tree.
    cc::CCLabelTTF* m_TongqianLabel = nullptr;
    cc::CCLabelTTF* m_YuanbaoLabel = nullptr;
    cc::CCLabelTTF* m_ZhaocaiCountLabel = nullptr;
    cc::CCMenuItemImage* m_ZhaocaiMenuItem = nullptr;
    cc::CCSprite* m_EffectSprite = nullptr;
    int m_Times = 0;
    uint64_t m_Ingots = 0;
    uint64_t m_Coppers = 0;
    uint64_t m_Price = 0;
    uint64_t m_Amount = 0;
    uint64_t m_PendingAmount = 0;
    IndicatorShows m_Indicator;
    // After a draw whose outcome is not known: the terms may be the server's no more, and
    // read as not known until read again.
    StaleTerms m_StaleTerms{[this] { requestTerms(); }};
};

typedef ScreenLoader<ZhaocaiControl, cc::extension::CCNodeLoader> ZhaocaiControlLoader;
