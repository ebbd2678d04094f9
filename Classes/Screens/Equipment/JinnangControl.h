#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "Network/NetworkTaskResponder.h"
#include "Player/GameAchievement.h"
#include "UI/IndicatorShows.h"
#include "UI/LayoutMembers.h"
#include "UI/ScreenLoader.h"
#include "UI/TransitionDelegate.h"

namespace cc {
class CCLabelTTF;
class CCMenuItemImage;
class CCSprite;
}

namespace Json {
class Value;
}

// What the last opened bag gave.
struct JinnangModel {
    int kind = 0;  // 1 normal, 2 advanced: the bag whose button plays the effect
    std::string rewardType;  // "copper", "equipment", "pill" or "piece"
    unsigned long long coppers = 0;
    unsigned int equipModel = 0;  // the model of the item added to the account
    unsigned long long pills = 0;
    unsigned int pieceModel = 0;
};

namespace screenreplies {
struct BagReply;
}

// The brocade bag shop: a normal and an advanced bag at the server's prices (beside a bag
// paid in talvek orders, the orders the player holds), each opened for a reward the server
// decides, written into the account when the reply comes, shown after an opening effect on
// the bag's button.
class JinnangControl : public cc::CCNode,
                       public cc::extension::CCBSelectorResolver,
                       public cc::extension::CCBMemberVariableAssigner,
                       public cc::extension::CCNodeLoaderListener,
                       public NetworkTaskResponder,
                       public TransitionDelegate,
                       public GameAchievementObserver {
public:
    static JinnangControl* create();
    static const char* className() { return "JinnangControl"; }
    // "QUV_UIControl_Jinnang.ccbi"; null, with a log line, when it cannot be read.
    static JinnangControl* control();

    void enterWithAnimation() override;
    void exitWithAnimation(bool remove) override;
    cc::CCNode* getOwner() override { return this; }
    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;
    // The orders held, shown beside a bag paid in orders, follow the account.
    void gameAchievementUpdated(GameAchievement* account, GameAchievement::AchievementType type) override;

    // Opens the bag of the item, then asks the prices again.
    void onMenuItem(cc::CCObject* sender);
    void onReturn(cc::CCObject* sender);
    void openNormalJinnang();
    void openSeniorJinnang();

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    const JinnangModel& getModel() const { return m_Model; }
    cc::CCSprite* getNormalCostIcon() const { return m_NormalJinangCostIcon; }
    cc::CCSprite* getSeniorCostIcon() const { return m_SeniorJinnangCostIcon; }
    cc::CCMenuItemImage* getOpenNormalMenuItem() const { return m_OpenNormalMenuItem; }
    cc::CCMenuItemImage* getOpenSeniorMenuItem() const { return m_OpenSeniorMenuItem; }
    cc::CCLabelTTF* getNormalPriceLabel() const { return m_NormalPriceLabel; }
    cc::CCLabelTTF* getSeniorPriceLabel() const { return m_SeniorPriceLabel; }

private:
    void requestPrices();
    void open(int kind, int requestType);
    void showPrices(const Json::Value& reply);
    // The bag's totals and its gift into the account, from a reply read whole
    // (screenreplies::readBag); false when the account could not take the gift.
    bool takeReward(const screenreplies::BagReply& bag);
    void showReward();
    void animationDidFinished();

    LayoutMembers m_Members;
    // Not retained: children of the page's own tree.
    cc::CCSprite* m_NormalJinangCostIcon = nullptr;
    cc::CCSprite* m_SeniorJinnangCostIcon = nullptr;
    cc::CCMenuItemImage* m_OpenNormalMenuItem = nullptr;
    cc::CCMenuItemImage* m_OpenSeniorMenuItem = nullptr;
    cc::CCLabelTTF* m_NormalPriceLabel = nullptr;
    cc::CCLabelTTF* m_SeniorPriceLabel = nullptr;
    // Those of the two that show the orders held.
    std::vector<cc::CCLabelTTF*> m_HeldOrdersLabels;
    JinnangModel m_Model;
    IndicatorShows m_Indicator;
};

typedef ScreenLoader<JinnangControl, cc::extension::CCNodeLoader> JinnangControlLoader;
