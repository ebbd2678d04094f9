#pragma once

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "cocoa/CCRefPtr.h"
#include "Flow/GuideFocusObject.h"
#include "Flow/StaleTerms.h"
#include "Network/NetworkTaskResponder.h"
#include "Screens/Hero/DianjiangEntranceModel.h"
#include "UI/IndicatorShows.h"
#include "UI/LayoutMembers.h"
#include "UI/ScreenLoader.h"
#include "UI/TransitionDelegate.h"

namespace cc {
class CCLabelTTF;
class CCMenuItemImage;
class CCSprite;
}

class DianjiangShenjiangControl;

// The summoning entrance: the "yong" and "hu" draws and the top-tier popup, with the
// prices the server reports, the player's friendship points and the countdowns to the
// next free "hu" and top-tier draw, ticking each second. Draws go through the flow.
class DianjiangEntranceControl : public cc::CCNode,
                                 public cc::extension::CCBSelectorResolver,
                                 public cc::extension::CCBMemberVariableAssigner,
                                 public cc::extension::CCNodeLoaderListener,
                                 public TransitionDelegate,
                                 public NetworkTaskResponder,
                                 public GuideFocusObject {
public:
    enum { kGuideShenjiang = 13 };

    static DianjiangEntranceControl* create();
    static const char* className() { return "DianjiangEntranceControl"; }
    // "QUV_UIControl_DianjiangEntrance.ccbi"; null, with a log line, when it cannot be read.
    static DianjiangEntranceControl* control();

    ~DianjiangEntranceControl() override;

    void enterWithAnimation() override;
    void exitWithAnimation(bool remove) override;
    cc::CCNode* getOwner() override { return this; }
    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;

    void onYongjiang(cc::CCObject* sender);
    void onHujiang(cc::CCObject* sender);
    void onShenjiang(cc::CCObject* sender);
    void onReturn(cc::CCObject* sender);
    void respondToDianjiangInfoChangeEvent(cc::CCObject* sender);
    void respondToDianjiangComplete(cc::CCObject* sender);
    // A draw may have been made unheard of: no free draw or price is shown, nor drawn at,
    // until the terms are asked for again.
    void respondToSummonTermsUnknown(cc::CCObject* sender);
    // Every price, free draw and count reads StaleTerms::kNotKnown, and none is drawn at.
    void showTermsNotKnown();

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    const DianjiangEntranceModel& getModel() const { return m_Model; }
    bool isDrawPending() const { return m_DrawPending; }
    DianjiangShenjiangControl* getShenjiangPopup() const { return m_ShenjiangPopup.get(); }
    cc::CCLabelTTF* getYongjiangCostLabel() const { return m_YongjiangCostLabel; }
    cc::CCLabelTTF* getYouqingdianOwnedLabel() const { return m_YouqingdianOwnedLabel; }
    cc::CCLabelTTF* getHujiangCostLabel() const { return m_HujiangCostLabel; }
    cc::CCLabelTTF* getHujiangFreeTimeLabel() const { return m_HujiangFreeTimeLabel; }
    cc::CCSprite* getHujiangCostTypeIcon() const { return m_HujiangCostTypeIcon; }
    cc::CCLabelTTF* getShenjiangCostLabel() const { return m_ShenjiangCostLabel; }
    cc::CCLabelTTF* getShenjiangFreeTimeLabel() const { return m_ShenjiangFreeTimeLabel; }
    cc::CCSprite* getShenjiangCostTypeIcon() const { return m_ShenjiangCostTypeIcon; }
    cc::CCMenuItemImage* getShenjiangMenuItem() const { return m_ShenjiangMenuItem; }
    cc::CCMenuItemImage* getHujiangMenuItem() const { return m_HujiangMenuItem; }

private:
    void requestInfo();
    void updateDianjiangView(float = 0);
    // The free draws of "hu" and "shen1", and the popup, as the countdowns stand; with
    // countDown, each second's tick, the countdowns then one second less.
    void showFreeTimes(bool countDown);
    void updateFreeTime(float = 0);
    void enterAnimationComplete();
    void draw(int kind);

    LayoutMembers m_Members;
    DianjiangEntranceModel m_Model;
    // Not retained: children of the page's own tree.
    cc::CCLabelTTF* m_YongjiangCostLabel = nullptr;
    cc::CCLabelTTF* m_YouqingdianOwnedLabel = nullptr;
    cc::CCLabelTTF* m_HujiangCostLabel = nullptr;
    cc::CCLabelTTF* m_HujiangFreeTimeLabel = nullptr;
    cc::CCSprite* m_HujiangCostTypeIcon = nullptr;
    cc::CCLabelTTF* m_ShenjiangCostLabel = nullptr;
    cc::CCLabelTTF* m_ShenjiangFreeTimeLabel = nullptr;
    cc::CCSprite* m_ShenjiangCostTypeIcon = nullptr;
    cc::CCMenuItemImage* m_ShenjiangMenuItem = nullptr;
    cc::CCMenuItemImage* m_HujiangMenuItem = nullptr;
    cc::CCRefPtr<DianjiangShenjiangControl> m_ShenjiangPopup;
    IndicatorShows m_Indicator;
    bool m_DrawPending = false;
    float m_HujiangCostX = 0;
    float m_ShenjiangCostX = 0;
    StaleTerms m_StaleTerms{[this] { requestInfo(); }};
};

typedef ScreenLoader<DianjiangEntranceControl, cc::extension::CCNodeLoader> DianjiangEntranceControlLoader;
