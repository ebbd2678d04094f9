/*
 * Builds the arena result menu from its layout, binds the layout's named labels and nodes, and
 * fills them once the battle's outcome is known. The loader resolves the three button selectors
 * and assigns the members. Then onNodeLoaded gives the close button a tinted pressed face and
 * blanks the rank and prestige texts, and updateMenu is called afterwards with the outcome. Each
 * button handler holds a reference to the menu across its flow call, so the menu stays alive to
 * the end of the handler even if that call detaches and releases it.
 */
#include "Screens/Modes/JWCCompleteMenu.h"

#include <cstring>
#include <string>

#include "Battle/TeamManager.h"
#include "cocoa/CCRefPtr.h"
#include "Flow/GameLogicHandler.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "misc_nodes/CCRenderTexture.h"
#include "Player/GameDataManager.h"
#include "Screens/NodeText.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"

using namespace cc;

namespace {
const char* const kLayout = "QUV_Menu_JWCComplete.ccbi";
// The tint blended into a copy of the close button's normal image to make its pressed face.
const ccColor3B kPressedTint = {166, 166, 166};
} // namespace

JWCCompleteMenu* JWCCompleteMenu::create() { return createNode<JWCCompleteMenu>(); }

JWCCompleteMenu* JWCCompleteMenu::menu()
{
    return readScreenLayout<JWCCompleteMenu, JWCCompleteMenuLoader>(kLayout, "arena result menu");
}

SEL_MenuHandler JWCCompleteMenu::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    // Only handlers on this menu are resolved. Any other target or any unknown name gets null,
    // which leaves that button without an action.
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onSelectClose:") == 0)
        return menu_selector(JWCCompleteMenu::onSelectClose);
    if (std::strcmp(name, "onWujiang:") == 0)
        return menu_selector(JWCCompleteMenu::onWujiang);
    if (std::strcmp(name, "onZhuangbei:") == 0)
        return menu_selector(JWCCompleteMenu::onZhuangbei);
    return nullptr;
}

SEL_CCControlHandler JWCCompleteMenu::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool JWCCompleteMenu::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    // The chain of || stops at the first name that matches, so each node fills at most one member.
    // Names that match none are ignored, and the method returns true either way.
    if (target == this)
        bindLayoutMember(name, "m_WeiWangWinLabel", node, m_WeiWangWinLabel) ||
            bindLayoutMember(name, "m_WeiWangWinString", node, m_WeiWangWinString) ||
            bindLayoutMember(name, "m_WeiWangLoseLabel", node, m_WeiWangLoseLabel) ||
            bindLayoutMember(name, "m_WeiWangLoseString", node, m_WeiWangLoseString) ||
            bindLayoutMember(name, "m_RankLabel", node, m_RankLabel) ||
            bindLayoutMember(name, "m_ZhandouliLabel", node, m_ZhandouliLabel) ||
            bindLayoutMember(name, "m_SuccessNode", node, m_SuccessNode) ||
            bindLayoutMember(name, "m_FailNode", node, m_FailNode) ||
            bindLayoutMember(name, "m_CloseMenuItem", node, m_CloseMenuItem);
    return true;
}

void JWCCompleteMenu::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // The pressed face is made only when the close item and its normal image exist. If rendering
    // returns null, the layout's own selected image stays.
    if (m_CloseMenuItem && m_CloseMenuItem->getNormalImage())
        if (CCNode* pressed = CustomSprites::renderTextureWithBlendColor(m_CloseMenuItem->getNormalImage(), kPressedTint))
            m_CloseMenuItem->setSelectedImage(pressed);
    // The rank and the prestige strings start empty, so whatever text the layout carries never
    // shows before updateMenu runs.
    setLabelText(m_RankLabel, "");
    setLabelText(m_WeiWangWinString, "");
    setLabelText(m_WeiWangLoseString, "");
}

void JWCCompleteMenu::updateMenu(bool won, int prestige, int rank)
{
    // Exactly one of the success and fail nodes is shown. The prestige label and string of that
    // side are made visible and filled, e.g. prestige 12 shows "+12".
    setNodeShown(m_SuccessNode, won);
    setNodeShown(m_FailNode, !won);
    // The reply gives the prestige gained, a loss's too.
    const std::string text = "+" + std::to_string(prestige);
    if (won) {
        setNodeShown(m_WeiWangWinLabel, true);
        setNodeShown(m_WeiWangWinString, true);
        setLabelText(m_WeiWangWinString, text);
    } else {
        setNodeShown(m_WeiWangLoseLabel, true);
        setNodeShown(m_WeiWangLoseString, true);
        setLabelText(m_WeiWangLoseString, text);
        // Only after a loss is the combat power label filled from the current player's data; after
        // a win it keeps what it had.
        setLabelText(m_ZhandouliLabel, std::to_string(GameDataManager::sharedManager()->getCurrentPlayerZhandouli()));
    }
    // The rank is shown for both outcomes.
    setLabelText(m_RankLabel, std::to_string(rank));
}

void JWCCompleteMenu::onSelectClose(CCObject*)
{
    // Held so the menu outlives this handler even if the flow call detaches and releases it.
    CCRefPtr<JWCCompleteMenu> hold(this);
    GameLogicHandler::sharedHandler()->jwcCompleteMenuSelectClose();
}

// Leaving for another page ends the contest as closing does: the opponent is forgotten.
void JWCCompleteMenu::onWujiang(CCObject*)
{
    CCRefPtr<JWCCompleteMenu> hold(this);
    TeamManager::sharedManager()->clearJWCTarget();
    // Goes to the hero page through the same route the level-complete menu uses.
    GameLogicHandler::sharedHandler()->levelCompleteMenuSelectHero();
}

void JWCCompleteMenu::onZhuangbei(CCObject*)
{
    CCRefPtr<JWCCompleteMenu> hold(this);
    TeamManager::sharedManager()->clearJWCTarget();
    GameLogicHandler::sharedHandler()->levelCompleteMenuSelectEquip();
}
