/*
 * Runs the ladder summary panel. While the layout loads, onAssignCCBMemberVariable collects each
 * named node into a map. onNodeLoaded then picks the labels and the rank button out of that map by
 * name and type. control() calls updateSummary only after loading, so the labels already exist
 * when the stage, score and rank are written from the shared challenge data. The rank and return
 * buttons push the rank table and pop this panel.
 */
#include "Screens/Modes/GGZJSummaryControl.h"

#include <cstring>

#include "Flow/ReplyReading.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "Screens/Modes/GGZJRankTableControl.h"
#include "Screens/Modes/ModePanelHelpers.h"
#include "UI/CreateNode.h"
#include "UI/CustomActions.h"

using namespace cc;

GGZJSummaryControl* GGZJSummaryControl::create() { return createNode<GGZJSummaryControl>(); }

GGZJSummaryControl* GGZJSummaryControl::control()
{
    // A layout that cannot be read gives null, which is returned without being filled.
    GGZJSummaryControl* panel = readScreenLayout<GGZJSummaryControl, GGZJSummaryControlLoader>(
        "QUV_UIControl_GGZJSummary.ccbi", "ladder summary");
    if (panel)
        panel->updateSummary();
    return panel;
}

void GGZJSummaryControl::updateSummary()
{
    const GGZJChallengeInfo& ladder = *ReplyReading::data()->m_GGZJChallengeInfo;
    // stage is the number of levels passed.
    modescreens::setText(m_LevelCountLabel, std::to_string(ladder.stage));
    modescreens::setText(m_JifenLabel, std::to_string(static_cast<uint64_t>(ladder.score)));
    // The rank is shown whole, as the 64-bit value the server sent.
    modescreens::setText(m_RankLabel, ladder.rank >= 1 ? std::to_string(ladder.rank) : std::string("未上榜"));
}

void GGZJSummaryControl::onRank(CCObject*) { modescreens::pushPanel(GGZJRankTableControl::control()); }

void GGZJSummaryControl::onReturn(CCObject*) { modescreens::popPanel(); }

// The panel drops in on entry and draws up on exit, removing itself only when remove is true.
void GGZJSummaryControl::enterWithAnimation() { CustomActions::runHomeMenuDropDownEffect(this, nullptr); }

void GGZJSummaryControl::exitWithAnimation(bool remove) { CustomActions::runHomeMenuDrawUpEffect(this, nullptr, remove); }

SEL_MenuHandler GGZJSummaryControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    // Only this panel's selectors are resolved, and only its two button names.
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onRank:") == 0)
        return menu_selector(GGZJSummaryControl::onRank);
    if (std::strcmp(name, "onReturn:") == 0)
        return menu_selector(GGZJSummaryControl::onReturn);
    return nullptr;
}

SEL_CCControlHandler GGZJSummaryControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool GGZJSummaryControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    // A name that appears twice keeps the last node given for it.
    if (target == this)
        m_Members[name] = node;
    return true;
}

void GGZJSummaryControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // The label fields are set only here, after every member has been collected.
    m_LevelCountLabel = modescreens::memberOf<CCLabelTTF>(m_Members, "m_LevelCountLabel");
    m_JifenLabel = modescreens::memberOf<CCLabelTTF>(m_Members, "m_JifenLabel");
    m_RankLabel = modescreens::memberOf<CCLabelTTF>(m_Members, "m_RankLabel");
    m_RankMenuItem = modescreens::memberOf<CCMenuItemImage>(m_Members, "m_RankMenuItem");
}
