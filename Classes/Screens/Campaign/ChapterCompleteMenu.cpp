/*
 * Builds the chapter-complete menu from its ccbi layout, fills its labels from the chapter's name
 * and reward, and hands both of its buttons to the game logic handler. Layout members are bound by
 * name as the reader meets them, and once loading ends onNodeLoaded gives each button its custom
 * face plus a tinted copy for the pressed state. updateMenu may be called any time after loading;
 * labels the layout lacks are simply skipped.
 */
#include "Screens/Campaign/ChapterCompleteMenu.h"

#include <string>

#include "cocoa/CCRefPtr.h"
#include "Data/Reward.h"
#include "Flow/GameLogicHandler.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "misc_nodes/CCRenderTexture.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"

using namespace cc;

namespace {
const char* const kChapterCompleteLayout = "QUV_Menu_ChapterComplete.ccbi";
// The blend colour of the pressed face, made from the normal face by CustomSprites.
const ccColor3B kPressedTint = {166, 166, 166};

// The button's face, and the same face greyed while pressed.
void dressButton(CCMenuItemImage* item, CCSprite* face)
{
    // A button missing from the layout or a face that could not be made leaves that button as the
    // layout drew it.
    if (!item || !face)
        return;
    item->setNormalImage(face);
    // The pressed image is replaced only when the tinted copy could be rendered.
    if (CCNode* pressed = CustomSprites::renderTextureWithBlendColor(face, kPressedTint))
        item->setSelectedImage(pressed);
}

// For example 1500 becomes "+1500".
std::string plusAmount(int64_t amount) { return "+" + std::to_string(static_cast<uint64_t>(amount)); }
} // namespace

ChapterCompleteMenu* ChapterCompleteMenu::create() { return createNode<ChapterCompleteMenu>(); }

ChapterCompleteMenu* ChapterCompleteMenu::menu()
{
    return readScreenLayout<ChapterCompleteMenu, ChapterCompleteMenuLoader>(kChapterCompleteLayout,
                                                                           "chapter complete menu");
}

void ChapterCompleteMenu::updateMenu(const std::string& chapterName, ChapterCompleteReward& reward)
{
    if (m_TitleLabel)
        m_TitleLabel->setString(("恭喜主公成功攻占" + chapterName).c_str());
    if (m_CongratulationLabel)
        m_CongratulationLabel->setString(
            ("精英关卡 \u2014 " + chapterName + "现已开放，通关可获得大量经验、铜钱，还可获得武将装备！").c_str());
    if (m_DollarRewardLabel)
        m_DollarRewardLabel->setString(plusAmount(reward.m_Yuanbao).c_str());
    if (m_CopperRewardLabel)
        m_CopperRewardLabel->setString(plusAmount(reward.m_Tongqian).c_str());
}

// Both replace this menu with the home menu.
void ChapterCompleteMenu::onChallengeHardChapter(CCObject*)
{
    // Held so the menu stays alive until the handler call returns, even though the handler
    // replaces it.
    CCRefPtr<ChapterCompleteMenu> hold(this);
    GameLogicHandler::sharedHandler()->chapterCompleteMenuChallengeHard();
}

void ChapterCompleteMenu::onChallengeNextChapter(CCObject*)
{
    CCRefPtr<ChapterCompleteMenu> hold(this);
    GameLogicHandler::sharedHandler()->chapterCompleteMenuChallengeNext();
}

SEL_MenuHandler ChapterCompleteMenu::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    // Only this menu's two button names are resolved; every other target or name gets null.
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onChallengeHardChapter:") == 0)
        return menu_selector(ChapterCompleteMenu::onChallengeHardChapter);
    if (std::strcmp(name, "onChallengeNextChapter:") == 0)
        return menu_selector(ChapterCompleteMenu::onChallengeNextChapter);
    return nullptr;
}

// The layout binds no control handlers.
SEL_CCControlHandler ChapterCompleteMenu::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool ChapterCompleteMenu::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this) {
        bindLayoutMember(name, "m_TitleLabel", node, m_TitleLabel) ||
            bindLayoutMember(name, "m_CongratulationLabel", node, m_CongratulationLabel) ||
            bindLayoutMember(name, "m_DollarRewardLabel", node, m_DollarRewardLabel) ||
            bindLayoutMember(name, "m_CopperRewardLabel", node, m_CopperRewardLabel) ||
            bindLayoutMember(name, "m_PassConditionPass", node, m_PassConditionPass) ||
            bindLayoutMember(name, "m_ChallengeHardMenuItem", node, m_ChallengeHardMenuItem) ||
            bindLayoutMember(name, "m_ChallengeNextMenuItem", node, m_ChallengeNextMenuItem);
    }
    // Returns true for every name, bound or not.
    return true;
}

void ChapterCompleteMenu::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    dressButton(m_ChallengeHardMenuItem.get(), CustomSprites::challengeHardButtonSprite());
    dressButton(m_ChallengeNextMenuItem.get(), CustomSprites::challengeNextButtonSprite());
}
