/*
 * A strip of menu items, one per fight-team slot and tagged by slot index, that lets the player
 * switch between the heroes of the fight order. updateTeam draws each member's small card on its
 * item and hides the slots past the team's end. onHeroItem and switchNeighborHero move
 * m_SelectedIndex and tell the responder which hero is now selected. The strip subscribes to the
 * account's achievements when its layout loads. On a fight-team change it redraws itself and
 * reselects the same index.
 */
#include "Screens/Hero/HeroSwitchTeamControl.h"

#include <cstring>

#include "Data/CharacterAttribute.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Player/GameDataManager.h"
#include "UI/CardSmallControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"

using namespace cc;

namespace {

// Read fresh on each use, so a changed fight order is seen without caching it.
const std::vector<CharacterAttribute*>& team() { return GameDataManager::sharedManager()->m_GameAchievement->m_HeroFightOrder; }

} // namespace

HeroSwitchTeamControl* HeroSwitchTeamControl::create() { return createNode<HeroSwitchTeamControl>(); }

HeroSwitchTeamControl::~HeroSwitchTeamControl()
{
    if (m_Subject)
        m_Subject->removeObserver(this);
}

SEL_MenuHandler HeroSwitchTeamControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    return target == this && std::strcmp(name, "onHeroItem:") == 0 ? menu_selector(HeroSwitchTeamControl::onHeroItem)
                                                                    : nullptr;
}

SEL_CCControlHandler HeroSwitchTeamControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool HeroSwitchTeamControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        bindLayoutMember(name, "m_TeamMenu", node, m_TeamMenu);
    return true;
}

void HeroSwitchTeamControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // Subscribed here on load; the destructor unsubscribes through m_Subject.
    GameDataManager::sharedManager()->m_GameAchievement->addObserver(this);
    updateTeam();
}

void HeroSwitchTeamControl::enableControl()
{
    if (m_TeamMenu)
        m_TeamMenu->setEnabled(true);
}

void HeroSwitchTeamControl::disableControl()
{
    if (m_TeamMenu)
        m_TeamMenu->setEnabled(false);
}

void HeroSwitchTeamControl::updateTeam()
{
    // The slot count is the menu's child count, but items are fetched by tag, so slot i must carry
    // tag i. A child with a missing tag, or one that is not a CCMenuItemImage, is skipped.
    const int slots = m_TeamMenu ? int(m_TeamMenu->getChildrenCount()) : 0;
    for (int i = 0; i < slots; ++i) {
        CCMenuItemImage* item = dynamic_cast<CCMenuItemImage*>(m_TeamMenu->getChildByTag(i));
        if (!item)
            continue;
        // For example, with a team of 3 and a menu of 5, the items tagged 3 and 4 are hidden.
        item->setVisible(size_t(i) < team().size());
        if (size_t(i) >= team().size())
            continue;
        CharacterAttribute* hero = team()[size_t(i)];
        // A new small card is built on each update and replaces the item's normal image.
        if (CardSmallControl* card = CardSmallControl::control()) {
            CustomSprites::updateCharacterSmallCard(card, int(hero->m_ID), int(hero->m_Level), false, false, false);
            item->setNormalImage(card);
        }
    }
}

void HeroSwitchTeamControl::onHeroItem(CCObject* sender)
{
    CCNode* item = dynamic_cast<CCNode*>(sender);
    if (!item)
        return;
    // The item's tag is its slot index.
    m_SelectedIndex = item->getTag();
    switchHero(m_SelectedIndex);
}

void HeroSwitchTeamControl::switchHero(int index)
{
    // An index outside the team is ignored, for instance one left over after the team shrank.
    if (m_Responder && index >= 0 && size_t(index) < team().size())
        m_Responder->onHeroSwithTeamSelectHero(this, team()[size_t(index)]);
}

void HeroSwitchTeamControl::switchNeighborHero(int direction)
{
    const int before = m_SelectedIndex;
    if (direction >= 0) {
        // The index stops at the ends without wrapping: with a team of 3 and index 2, a forward
        // step leaves 2 and tells no one.
        if (size_t(m_SelectedIndex) + 1 < team().size())
            ++m_SelectedIndex;
    } else if (m_SelectedIndex >= 1) {
        --m_SelectedIndex;
    }
    // The responder is told only when the index actually moved.
    if (m_SelectedIndex != before)
        switchHero(m_SelectedIndex);
}

void HeroSwitchTeamControl::updateSelectedHero(CharacterAttribute* hero)
{
    // A hero that is not in the team leaves the index unchanged.
    for (size_t i = 0; i < team().size(); ++i)
        if (team()[i] == hero)
            m_SelectedIndex = int(i);
}

void HeroSwitchTeamControl::gameAchievementUpdated(GameAchievement*, GameAchievement::AchievementType type)
{
    if (type != GameAchievement::kFightTeam)
        return;
    updateTeam();
    // The same index is reselected after the redraw, so the responder may receive a different
    // hero, or nothing if the index is now past the team's end.
    switchHero(m_SelectedIndex);
}
