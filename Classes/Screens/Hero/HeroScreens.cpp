/*
 * Builds the hero screens and wires them into the flow and into HeroLinks. Each pick table gets a
 * hidden TablePick child as its responder, and the opener's callback is moved into it. The table
 * is then filled and shown only when it has rows, or for heroes when showEmpty is set. The
 * description, upgrade, evolve and equipment openers read their screen's layout and present the
 * item. They do nothing for a null item or a layout that fails to read. installHeroScreens must
 * run before any HeroLinks open call; until then those calls only log.
 */
#include "Screens/Hero/HeroScreens.h"

#include <functional>
#include <utility>

#include "base_nodes/CCNode.h"
#include "cocoa/CCRefPtr.h"
#include "Flow/FlowScreens.h"
#include "Player/GameDataManager.h"
#include "Screens/Equipment/EquipCardInfoControl.h"
#include "Screens/Equipment/EquipReplaceTableControl.h"
#include "Screens/Hero/HeroCardInfoControl.h"
#include "Screens/Hero/HeroDescriptionControl.h"
#include "Screens/Hero/HeroEvolveControl.h"
#include "Screens/Hero/HeroLinks.h"
#include "Screens/Hero/HeroReplaceTableControl.h"
#include "Screens/Hero/HeroTeamControl.h"
#include "Screens/Hero/HeroUpgradeControl.h"
#include "Screens/Hero/NPCAssetsTableControl.h"
#include "UI/CreateNode.h"

namespace {

// The responder of one open table, kept as the table's child so that it lives exactly as
// long as the table: the pick goes to the opener's callback, then the table closes.
class TablePick : public cc::CCNode,
                  public HeroReplaceTableControlResponder,
                  public EquipReplaceTableControlResponder {
public:
    static TablePick* attach(cc::CCNode* table)
    {
        // createNode can fail; attach then returns null and the opener gives up.
        TablePick* pick = createNode<TablePick>();
        if (pick) {
            // Hidden because the node is there only to tie its lifetime to the table's.
            pick->setVisible(false);
            table->addChild(pick);
        }
        return pick;
    }

    void onHeroReplaceTableClickReplaceHero(HeroReplaceTableControl* table, CharacterAttribute* hero) override
    {
        pickAndClose(table, m_Hero, hero);
    }
    void onEquipReplaceTableClickReplaceEquip(EquipReplaceTableControl* table, EquipAttribute* item) override
    {
        pickAndClose(table, m_Equip, item);
    }

    std::function<void(CharacterAttribute*)> m_Hero;
    std::function<void(EquipAttribute*)> m_Equip;

private:
    template <class Item>
    void pickAndClose(cc::CCNode* table, const std::function<void(Item*)>& callback, Item* item)
    {
        // Removing the table also removes this pick, its child. Holding both keeps this object and
        // the table alive until the function returns.
        cc::CCRefPtr<cc::CCNode> holdTable(table);
        cc::CCRefPtr<TablePick> holdSelf(this);
        // A copy runs, so the callback stays intact even if something it calls reassigns the
        // member.
        const std::function<void(Item*)> picked = callback;
        if (picked)
            picked(item);
        // The table closes after every pick, whether or not a callback is set.
        table->removeFromParentAndCleanup(true);
    }
};

unsigned pickHero(CharacterAttribute* replaced, bool showEmpty, std::function<void(CharacterAttribute*)> picked)
{
    HeroReplaceTableControl* table = HeroReplaceTableControl::control();
    TablePick* pick = table ? TablePick::attach(table) : nullptr;
    // A layout that cannot be read, or a pick that cannot be made, shows nothing and returns 0.
    if (!pick)
        return 0;
    pick->m_Hero = std::move(picked);
    table->setResponder(pick);
    table->setReplacedHero(replaced);
    table->addHeroes();
    const unsigned rows = table->getNumOfHeroes();
    // For example, with no eligible heroes and showEmpty set, the empty table shows and 0 is
    // returned. With showEmpty clear, nothing is shown and 0 is still returned.
    if (rows > 0 || showEmpty)
        table->show();
    return rows;
}

unsigned pickEquip(int type, std::function<void(EquipAttribute*)> picked, CharacterAttribute* wearer)
{
    EquipReplaceTableControl* table = EquipReplaceTableControl::control();
    TablePick* pick = table ? TablePick::attach(table) : nullptr;
    if (!pick)
        return 0;
    pick->m_Equip = std::move(picked);
    table->setWearer(wearer);
    table->addEquip(nullptr, type);
    const int rows = table->getNumOfEquip();
    // Unlike pickHero, an empty equipment table is never shown, and its responder is set only when
    // there are rows.
    if (rows <= 0)
        return 0;
    table->setResponder(pick);
    table->show();
    return unsigned(rows);
}

void describeHero(CharacterAttribute* hero, bool dismantle, int menuPriority)
{
    // The layout is not read at all for a null hero.
    HeroDescriptionControl* description = hero ? HeroDescriptionControl::control() : nullptr;
    if (!description)
        return;
    description->setXiejiaVisible(dismantle);
    // 0 keeps the popup's own handler priority.
    if (menuPriority != 0)
        description->setMenuHandlerPriority(menuPriority);
    description->presentHero(hero);
}

void upgradeHero(CharacterAttribute* hero)
{
    if (HeroUpgradeControl* upgrade = hero ? HeroUpgradeControl::control() : nullptr)
        upgrade->presentHero(hero);
}

void evolveHero(CharacterAttribute* hero)
{
    if (HeroEvolveControl* evolve = hero ? HeroEvolveControl::control() : nullptr)
        evolve->presentHero(hero);
}

void showEquip(EquipAttribute* item)
{
    if (EquipCardInfoControl* card = item ? EquipCardInfoControl::control() : nullptr)
        card->presentEquip(item);
}

} // namespace

void installHeroScreens(FlowScreens& screens)
{
    screens.heroTeamPanel = [](HeroTeamControlResponder* responder) -> TransitionDelegate* {
        HeroTeamControl* panel = HeroTeamControl::control();
        if (panel)
            panel->setResponder(responder);
        return panel;
    };
    screens.panels["HeroCardInfoControl"] = []() -> TransitionDelegate* {
        // The card page opens on the first hero of the fight order; with an empty team, no page is
        // made and null is returned.
        const std::vector<CharacterAttribute*>& team = GameDataManager::sharedManager()->m_GameAchievement->m_HeroFightOrder;
        HeroCardInfoControl* page = team.empty() ? nullptr : HeroCardInfoControl::control();
        if (page)
            page->updateHeroCardInfo(team.front());
        return page;
    };
    screens.heroTablePanel = []() -> TransitionDelegate* {
        NPCAssetsTableControl* roster = NPCAssetsTableControl::control();
        // The roster is filled as soon as it is created.
        if (roster)
            roster->updateTable();
        return roster;
    };
    // The links point at this file's functions and replace any earlier entries.
    HeroLinks& links = HeroLinks::shared();
    links.pickHero = &pickHero;
    links.pickEquip = &pickEquip;
    links.describeHero = &describeHero;
    links.upgradeHero = &upgradeHero;
    links.evolveHero = &evolveHero;
    links.showEquip = &showEquip;
}
