/*
 * Implements one hero row of the roster. control reads the row's layout. onNodeLoaded then swaps
 * in the button faces and adds a star control once per row. updateInfo fills the row from a hero
 * each time the table shows or reuses it, and the card and button taps open hero screens for the
 * stored hero. Every bound node is checked for null, so a layout without a member just loses that
 * part.
 */
#include "Screens/Hero/NPCInfoControl.h"

#include <cstring>
#include <string>

#include "Data/CharacterAttribute.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "Player/GameDataManager.h"
#include "Screens/Hero/HeroLinks.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/CardSmallControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"
#include "UI/HintControl.h"
#include "UI/SunMoonStarControl.h"

using namespace cc;

namespace {

// Used to read the layout and to name it when reading fails.
const char* const kLayout = "QUV_UIControl_NPCInfo.ccbi";
// Profession value for which the row hides the upgrade and evolve buttons and shows the
// cannot-fight mark.
const unsigned int kExperienceHero = 6;

// Null labels are skipped, so callers need no check of their own.
void setText(CCLabelTTF* label, const std::string& text)
{
    if (label)
        label->setString(text.c_str());
}

} // namespace

NPCInfoControl* NPCInfoControl::create() { return createNode<NPCInfoControl>(); }

NPCInfoControl* NPCInfoControl::control()
{
    // Registered before the read, so the reader can build any CardSmallControl nodes in the
    // layout.
    registerLayoutClass<CardSmallControl, CardSmallControlLoader>();
    return readScreenLayout<NPCInfoControl, NPCInfoControlLoader>(kLayout, "hero row");
}

SEL_MenuHandler NPCInfoControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onMenuItem:") == 0)
        return menu_selector(NPCInfoControl::onMenuItem);
    if (std::strcmp(name, "onCheckItem:") == 0)
        return menu_selector(NPCInfoControl::onCheckItem);
    return nullptr;
}

// Always returns true. The || chain stops at the first name that binds.
bool NPCInfoControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        bindLayoutMember(name, "m_TypeIcon", node, m_TypeIcon) || bindLayoutMember(name, "m_NameLabel", node, m_NameLabel) ||
            bindLayoutMember(name, "m_HealthLabel", node, m_HealthLabel) ||
            bindLayoutMember(name, "m_AttackLabel", node, m_AttackLabel) ||
            bindLayoutMember(name, "m_DefenceLabel", node, m_DefenceLabel) ||
            bindLayoutMember(name, "m_FightState", node, m_FightState) ||
            bindLayoutMember(name, "m_CannotFightState", node, m_CannotFightState) ||
            bindLayoutMember(name, "m_LevelLabel", node, m_LevelLabel) ||
            bindLayoutMember(name, "m_UpgradeMenuItem", node, m_UpgradeMenuItem) ||
            bindLayoutMember(name, "m_EvolveMenuItem", node, m_EvolveMenuItem) ||
            bindLayoutMember(name, "m_Avatar", node, m_Avatar) ||
            bindLayoutMember(name, "m_AvatarMenuItem", node, m_AvatarMenuItem) ||
            bindLayoutMember(name, "m_StarPlaceholder", node, m_StarPlaceholder) ||
            bindLayoutMember(name, "m_Background", node, m_Background) ||
            bindLayoutMember(name, "m_QualityLevelNode", node, m_QualityLevelNode);
    return true;
}

void NPCInfoControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // Each face is replaced only when a sprite is returned; otherwise the layout's own image
    // stays.
    if (m_EvolveMenuItem)
        if (CCNode* face = CustomSprites::normalButtonSpriteForEvolve())
            m_EvolveMenuItem->setNormalImage(face);
    if (m_UpgradeMenuItem)
        if (CCNode* face = CustomSprites::normalButtonSpriteForUpgrade())
            m_UpgradeMenuItem->setNormalImage(face);
    // Runs once per loaded row, so reused rows keep a single star control.
    if (m_StarPlaceholder) {
        m_StarControl = SunMoonStarControl::control();
        if (m_StarControl)
            m_StarPlaceholder->addChild(m_StarControl);
    }
}

// The hero is stored before the null check. A null hero therefore turns the buttons into no-ops
// but leaves the old text on screen.
void NPCInfoControl::updateInfo(CharacterAttribute* hero, bool fighting)
{
    m_Hero = hero;
    if (!hero)
        return;
    if (m_AvatarMenuItem) {
        // Builds a fresh card on each update and sets it as the avatar's normal image.
        if (CardSmallControl* card = CardSmallControl::control()) {
            card->updateCard(hero->getCurrentQuality(), CustomSprites::characterReadySpriteFrameByCharacterID(hero->m_ID),
                             int(hero->m_Level), "", false, false, false);
            m_AvatarMenuItem->setNormalImage(card);
        }
    }
    setText(m_NameLabel, hero->m_Name);
    if (m_FightState)
        m_FightState->setVisible(fighting);
    setText(m_HealthLabel, std::to_string(hero->getCurrentHealthLimit()));
    setText(m_AttackLabel, std::to_string(hero->getCurrentAttack()));
    setText(m_DefenceLabel, std::to_string(hero->getCurrentDefense()));
    // A fixed prefix followed by the level, so a hero at level 12 shows the prefix then "12".
    setText(m_LevelLabel, "等级: " + std::to_string(hero->m_Level));
    // The label tagged 1 shows the evolution step. The whole node is hidden while the step is 0.
    if (m_QualityLevelNode) {
        setText(dynamic_cast<CCLabelTTF*>(m_QualityLevelNode->getChildByTag(1)),
                std::to_string(hero->getCurrentQualityLevel()));
        m_QualityLevelNode->setVisible(hero->getCurrentQualityLevel() != 0);
    }
    if (m_StarControl)
        m_StarControl->showQualityStar(hero->getCurrentQuality(), true);
    // When the profession has no icon, the type icon is hidden rather than left showing the last
    // row's icon.
    CCSpriteFrame* icon = CustomSprites::heroProfessionIconForTable(int(hero->m_Profession));
    if (m_TypeIcon) {
        if (icon)
            m_TypeIcon->setDisplayFrame(icon);
        m_TypeIcon->setVisible(icon != nullptr);
    }
    // Experience heroes cannot fight, so they lose both buttons and show the cannot-fight mark
    // instead.
    const bool experience = hero->m_Profession == kExperienceHero;
    if (m_UpgradeMenuItem)
        m_UpgradeMenuItem->setVisible(!experience);
    if (m_EvolveMenuItem)
        m_EvolveMenuItem->setVisible(!experience);
    if (m_CannotFightState)
        m_CannotFightState->setVisible(experience);
}

// Compares the sender with the two bound buttons. Any other sender is ignored.
void NPCInfoControl::onMenuItem(CCObject* sender)
{
    if (!m_Hero || !sender)
        return;
    if (sender == m_UpgradeMenuItem) {
        HeroLinks::shared().openUpgrade(m_Hero);
    } else if (sender == m_EvolveMenuItem) {
        HeroLinks::shared().openEvolve(m_Hero);
    }
}

void NPCInfoControl::onCheckItem(CCObject*)
{
    // Passes true, where the soul row passes false for its preview hero.
    if (m_Hero)
        HeroLinks::shared().openDescription(m_Hero, true);
}
