/*
 * Declares the ladder summary panel and its layout loader. The panel inherits the layout reader's
 * selector, member and load hooks so it can bind its own buttons and nodes. It also takes the
 * drop-down and draw-up transitions. Nodes arrive by name into a map first and are picked out once
 * loading ends.
 */
#pragma once

#include <map>
#include <string>

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "UI/ScreenLoader.h"
#include "UI/TransitionDelegate.h"

namespace cc {
class CCLabelTTF;
class CCMenuItemImage;
}

// The ladder once today's tries are spent: levels passed, points and the player's rank.
class GGZJSummaryControl : public cc::CCNode,
                           public cc::extension::CCBSelectorResolver,
                           public cc::extension::CCBMemberVariableAssigner,
                           public cc::extension::CCNodeLoaderListener,
                           public TransitionDelegate {
public:
    static GGZJSummaryControl* create();
    static const char* className() { return "GGZJSummaryControl"; }
    // "QUV_UIControl_GGZJSummary.ccbi", filled; null, with a log line, when it cannot be read.
    static GGZJSummaryControl* control();

    // This reads the shared challenge data and must run after onNodeLoaded; otherwise the labels
    // are still null.
    void updateSummary();
    void onRank(cc::CCObject* sender);
    void onReturn(cc::CCObject* sender);

    void enterWithAnimation() override;
    void exitWithAnimation(bool remove) override;
    // The transition runs on the panel itself.
    cc::CCNode* getOwner() override { return this; }
    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCLabelTTF* getLevelCountLabel() const { return m_LevelCountLabel; }
    cc::CCLabelTTF* getJifenLabel() const { return m_JifenLabel; }
    cc::CCLabelTTF* getRankLabel() const { return m_RankLabel; }
    cc::CCMenuItemImage* getRankMenuItem() const { return m_RankMenuItem; }

private:
    // The map holds the layout's named nodes, keyed by name, until onNodeLoaded picks out the
    // fields.
    std::map<std::string, cc::CCNode*> m_Members;  // not retained
    cc::CCLabelTTF* m_LevelCountLabel = nullptr;
    cc::CCLabelTTF* m_JifenLabel = nullptr;
    cc::CCLabelTTF* m_RankLabel = nullptr;
    cc::CCMenuItemImage* m_RankMenuItem = nullptr;
};

// control() reads the layout through this loader.
typedef ScreenLoader<GGZJSummaryControl, cc::extension::CCNodeLoader> GGZJSummaryControlLoader;
