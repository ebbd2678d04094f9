/*
 * Fills the ladder result layout from a GGZJCompleteMenuModel. While loading,
 * onAssignCCBMemberVariable records every named node in m_Members and onNodeLoaded then resolves
 * them into typed pointers, so updateMenuModel must run after loading. A failure with tries left
 * shows only an alert; any other result toggles the pass or fail parts, fills the labels and
 * spreads the nonzero reward items. Both the close button and the alert's confirm lead to the same
 * GameLogicHandler call.
 */
#include "Screens/Modes/GGZJCompleteMenu.h"

#include <cstring>

#include "Battle/GameSceneInfo.h"
#include "Battle/GameStateModel.h"
#include "cocoa/CCRefPtr.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/ReplyReading.h"
#include "Helper/QuvUtils.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "Screens/Modes/ModePanelHelpers.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/AlertControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"

using namespace cc;

namespace {

// Every layout pointer may be null, so visibility changes go through this check.
void showNode(CCNode* node, bool visible)
{
    if (node)
        node->setVisible(visible);
}

// Prints the value read as unsigned 64-bit, so only non-negative amounts print as themselves.
std::string amount(int64_t value) { return std::to_string(static_cast<uint64_t>(value)); }
} // namespace

GGZJCompleteMenu* GGZJCompleteMenu::create() { return createNode<GGZJCompleteMenu>(); }

GGZJCompleteMenu* GGZJCompleteMenu::menu()
{
    return readScreenLayout<GGZJCompleteMenu, GGZJCompleteMenuLoader>("QUV_Menu_GGZJComplete.ccbi",
                                                                      "ladder result menu");
}

// Both containers hold unretained pointers, so clearing them releases nothing.
GGZJCompleteMenu::~GGZJCompleteMenu()
{
    m_ShownItems.clear();
    m_Members.clear();
}

void GGZJCompleteMenu::updateMenuModel(const GGZJCompleteMenuModel& model)
{
    // A failure with tries left hides the frame and shows only the alert; the responder makes its
    // confirm close the menu.
    if (!model.success && model.tokens != 0) {
        showNode(m_FrameBackground, false);
        // The tries are shown whole, as the 64-bit count they are.
        AlertControl* alert = AlertControl::showAlert(QuvUtils::format("今日剩余挑战次数: %lld",
                                                                       static_cast<long long>(model.tokens)).c_str(),
                                                      AlertControl::ControlTypeConfirm, kCCTextAlignmentCenter);
        if (alert)
            alert->setResponder(this);
        return;
    }
    showNode(m_FrameBackground, true);
    showNode(m_PassNode, model.success);
    showNode(m_PassSprite, model.success);
    showNode(m_FailNode, !model.success);
    showNode(m_FailSprite, !model.success);
    // A failure without tries shows only the levels passed, taken from model.stage.
    if (!model.success) {
        modescreens::setText(m_PassLevelLabel, std::to_string(model.stage));
        return;
    }
    // With no scene info the duration label is set to an empty string.
    GameSceneInfo* info = GameStateModel::sharedModel()->getSceneInfo();
    modescreens::setText(m_DurationLabel, info ? info->getDescriptionForInfo(kGameSceneInfoElapsedTime) : "");
    modescreens::setText(m_TongqianRewardLabel, amount(model.copper));
    modescreens::setText(m_PointRewardLabel, amount(model.score));
    modescreens::setText(m_YuanbaoRewardLabel, amount(model.ingots));
    modescreens::setText(m_TalvekMilingRewardLabel, amount(model.talvek));
    // The title's level comes from the shared challenge reply, not from the model.
    modescreens::setText(m_TitleLabel, "第 " + std::to_string(ReplyReading::data()->m_GGZJChallengeInfo->stage) + " 关");
    // Cleared on every update so items from an earlier call are not laid out again.
    m_ShownItems.clear();
    // An item whose amount is zero is hidden; a nonzero one is kept as the layout left it and
    // joins the list in this order.
    const std::pair<CCNode*, int64_t> items[] = {
        {m_TongqianItem, model.copper}, {m_YuanbaoItem, model.ingots}, {m_TalvekmilingItem, model.talvek}};
    for (const auto& item : items) {
        if (item.second != 0) {
            if (item.first)
                m_ShownItems.push_back(item.first);
        } else {
            showNode(item.first, false);
        }
    }
    adjustPosition();
}

void GGZJCompleteMenu::adjustPosition()
{
    const size_t shown = m_ShownItems.size();
    // Zero or three shown items keep their layout positions, as does a layout without a pass node.
    if (shown == 0 || shown == 3 || !m_PassNode)
        return;
    const float width = m_PassNode->boundingBox().size.width;
    // Spaces the items evenly: with a width of 300 and two shown items, they land at x = 100 and x
    // = 200.
    for (size_t i = 0; i < shown; ++i)
        m_ShownItems[i]->setPositionX(width / static_cast<float>(shown + 1) * static_cast<float>(i + 1));
}

void GGZJCompleteMenu::onSelectClose(CCObject*)
{
    // Keeps this menu referenced until the call returns, even if the handler releases it.
    CCRefPtr<GGZJCompleteMenu> hold(this);
    GameLogicHandler::sharedHandler()->ggzjCompleteMenuSelectClose();
}

void GGZJCompleteMenu::onAlertControlConfirm(AlertControl*) { onSelectClose(nullptr); }

SEL_MenuHandler GGZJCompleteMenu::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    // Only "onSelectClose:" aimed at this menu is bound; any other name gets null.
    if (target == this && std::strcmp(name, "onSelectClose:") == 0)
        return menu_selector(GGZJCompleteMenu::onSelectClose);
    return nullptr;
}

SEL_CCControlHandler GGZJCompleteMenu::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool GGZJCompleteMenu::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    // Returns true for every name, including those aimed at other targets, which are not recorded.
    if (target == this)
        m_Members[name] = node;
    return true;
}

void GGZJCompleteMenu::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    m_FrameBackground = modescreens::memberOf<CCSprite>(m_Members, "m_FrameBackground");
    m_PassSprite = modescreens::memberOf<CCSprite>(m_Members, "m_PassSprite");
    m_FailSprite = modescreens::memberOf<CCSprite>(m_Members, "m_FailSprite");
    m_PassNode = modescreens::memberOf<CCNode>(m_Members, "m_PassNode");
    m_FailNode = modescreens::memberOf<CCNode>(m_Members, "m_FailNode");
    m_TitleLabel = modescreens::memberOf<CCLabelTTF>(m_Members, "m_TitleLabel");
    m_TongqianIcon = modescreens::memberOf<CCSprite>(m_Members, "m_TongqianIcon");
    m_YuanbaoIcon = modescreens::memberOf<CCSprite>(m_Members, "m_YuanbaoIcon");
    m_TalvekMilingIcon = modescreens::memberOf<CCSprite>(m_Members, "m_TalvekMilingIcon");
    m_TongqianRewardLabel = modescreens::memberOf<CCLabelTTF>(m_Members, "m_TongqianRewardLabel");
    m_YuanbaoRewardLabel = modescreens::memberOf<CCLabelTTF>(m_Members, "m_YuanbaoRewardLabel");
    m_TalvekMilingRewardLabel = modescreens::memberOf<CCLabelTTF>(m_Members, "m_TalvekMilingRewardLabel");
    m_DurationLabel = modescreens::memberOf<CCLabelTTF>(m_Members, "m_DurationLabel");
    m_PointRewardLabel = modescreens::memberOf<CCLabelTTF>(m_Members, "m_PointRewardLabel");
    m_PassLevelLabel = modescreens::memberOf<CCLabelTTF>(m_Members, "m_PassLevelLabel");
    m_CloseMenuItem = modescreens::memberOf<CCMenuItemImage>(m_Members, "m_CloseMenuItem");
    m_TongqianItem = modescreens::memberOf<CCNode>(m_Members, "m_TongqianItem");
    m_YuanbaoItem = modescreens::memberOf<CCNode>(m_Members, "m_YuanbaoItem");
    m_TalvekmilingItem = modescreens::memberOf<CCNode>(m_Members, "m_TalvekmilingItem");
    // When the close item and the custom confirm face both exist, the face replaces the item's
    // normal image.
    if (m_CloseMenuItem)
        if (CCNode* face = CustomSprites::customNode(kCustomSpriteButtonConfirm))
            m_CloseMenuItem->setNormalImage(face);
}
