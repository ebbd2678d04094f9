#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "Network/NetworkTaskResponder.h"
#include "UI/ScreenLoader.h"

namespace screenreplies {
struct DismantlingReply;
}

namespace cc {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
}

// Posted once a dismantling has been written into the account.
#define QUVEVENT_HERO_XIEJIA_SUCCESS "quvevent_hero_xiejia_success"

// The server's preview of a dismantling: what comes back and what it costs.
struct HeroXiejiaControlModel {
    uint64_t heroUid = 0;
    // Hero model -> cards given back, in ascending model order.
    std::map<unsigned int, int> cards;
    int pills = 0;
    uint64_t ownedIngots = 0;
    int64_t cost = 0;
};

// Asks to confirm a dismantling the description popup has previewed, sends it and writes
// the reply into the account: ingots, pills, the hero reset, the heroes given back.
class HeroXiejiaControl : public cc::CCNode,
                          public cc::extension::CCBSelectorResolver,
                          public cc::extension::CCBMemberVariableAssigner,
                          public cc::extension::CCNodeLoaderListener,
                          public NetworkTaskResponder {
public:
    static HeroXiejiaControl* create();
    static const char* className() { return "HeroXiejiaControl"; }
    // "QUV_UIControl_HeroXiejia.ccbi"; null, with a log line, when it cannot be read.
    static HeroXiejiaControl* control();
    ~HeroXiejiaControl() override;

    void updateXiejia(const HeroXiejiaControlModel& model);

    void onClose(cc::CCObject* sender);
    void onConfirm(cc::CCObject* sender);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;
    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;

    uint64_t getHeroUid() const { return m_HeroUid; }
    const std::vector<cc::CCNode*>& getCardNodes() const { return m_CardNodes; }
    cc::CCLabelTTF* getJJDLabel() const { return m_JJDLabel; }
    cc::CCLabelTTF* getOwnedYuanbaoLabel() const { return m_OwnedYuanbaoLabel; }
    cc::CCLabelTTF* getCostYuanbaoLabel() const { return m_CostYuanbaoLabel; }
    cc::CCMenuItemImage* getConfirmMenuItem() const { return m_ConfirmMenuItem; }

private:
    // A dismantling read whole into the account; false when the hero is gone (nothing is
    // applied then) or a hero it gives back could not be made.
    bool applyDismantling(const screenreplies::DismantlingReply& dismantled);

    // Not retained: children of the popup's own tree.
    std::map<std::string, cc::CCNode*> m_Members;
    uint64_t m_HeroUid = 0;
    std::vector<cc::CCNode*> m_CardNodes;
    cc::CCMenu* m_BlankMenu = nullptr;
    cc::CCLabelTTF* m_JJDLabel = nullptr;
    cc::CCLabelTTF* m_OwnedYuanbaoLabel = nullptr;
    cc::CCLabelTTF* m_CostYuanbaoLabel = nullptr;
    cc::CCMenuItemImage* m_ConfirmMenuItem = nullptr;
};

typedef ScreenLoader<HeroXiejiaControl, cc::extension::CCNodeLoader> HeroXiejiaControlLoader;
