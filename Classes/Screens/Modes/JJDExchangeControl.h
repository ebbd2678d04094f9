#pragma once

#include <map>
#include <string>
#include <vector>

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "Flow/StaleTerms.h"
#include "Network/NetworkTaskResponder.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
}

// One offer of the points shop: pills for points.
struct JJDExchangePrice {
    int amount = 0;
    int price = 0;
    std::string money;  // kept, not shown
};

// The offers reply: the player's points and pills and the offers in order.
struct JJDExchangeControlModel {
    int points = 0;
    int pills = 0;
    std::vector<JJDExchangePrice> offers;
};

// The popup that trades arena points for evolution pills: the player's points and pills
// and up to two of the server's offers, each with its exchange button. An exchange tells
// the arena page to reload ("quvevent_player_jwc_jifen_updated").
class JJDExchangeControl : public cc::CCNode,
                           public cc::extension::CCBSelectorResolver,
                           public cc::extension::CCBMemberVariableAssigner,
                           public cc::extension::CCNodeLoaderListener,
                           public NetworkTaskResponder {
public:
    static const int kShownZOrder = 100;
    static const int kBlankMenuPriority = -130;
    static const int kButtonsPriority = -131;

    static JJDExchangeControl* create();
    static const char* className() { return "JJDExchangeControl"; }
    // "QUV_UIControl_JJDExchange.ccbi"; null, with a log line, when it cannot be read.
    static JJDExchangeControl* control();

    ~JJDExchangeControl() override;

    // Over the main scene, asking the server for the offers.
    void show();
    void updateExchangeInfo(const JJDExchangeControlModel& model);
    void updatePlayerInfo(int points, int pills);
    void updatePrice(const JJDExchangePrice& offer, cc::CCNode* offerNode);

    void onClose(cc::CCObject* sender);
    void onMenuItem(cc::CCObject* sender);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;
    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;

    cc::CCLabelTTF* getJifenCountLabel() const { return m_JifenCountLabel; }
    cc::CCLabelTTF* getJJDCountLabel() const { return m_JJDCountLabel; }
    cc::CCNode* getExchangeNodeA() const { return m_ExchangeNodeA; }
    cc::CCNode* getExchangeNodeB() const { return m_ExchangeNodeB; }
    cc::CCMenuItemImage* getDuihuanMenuItemA() const { return m_DuihuanMenuItemA; }
    cc::CCMenuItemImage* getDuihuanMenuItemB() const { return m_DuihuanMenuItemB; }
    const std::vector<int>& getOfferAmounts() const { return m_OfferAmounts; }

private:
    template <class T>
    T* member(const char* name) const;
    // Asks for the offers, with the points and pills held.
    void requestOffers();
    void showPlayerInfo(const std::string& points, const std::string& pills);
    // An offer node's pills and points.
    void showPrice(cc::CCNode* offerNode, const std::string& amount, const std::string& price);
    // Every figure read as not known: the points, the pills and the offers.
    void showOffersNotKnown();

    std::map<std::string, cc::CCNode*> m_Members;  // not retained
    cc::CCMenu* m_BlankMenu = nullptr;
    cc::CCLabelTTF* m_JifenCountLabel = nullptr;
    cc::CCLabelTTF* m_JJDCountLabel = nullptr;
    cc::CCNode* m_ExchangeNodeA = nullptr;
    cc::CCNode* m_ExchangeNodeB = nullptr;
    cc::CCMenuItemImage* m_DuihuanMenuItemA = nullptr;
    cc::CCMenuItemImage* m_DuihuanMenuItemB = nullptr;
    std::vector<int> m_OfferAmounts;
    // After an exchange whose outcome is not known: the points and offers may be the
    // server's no more, nor the ladder's points, and read as not known until read again.
    // Asked again after the record is read; the ranking behind reads itself again then, so
    // the offers asked again tell it nothing.
    StaleTerms m_StaleOffers{[this] { requestOffers(); }};
};

typedef ScreenLoader<JJDExchangeControl, cc::extension::CCNodeLoader> JJDExchangeControlLoader;
