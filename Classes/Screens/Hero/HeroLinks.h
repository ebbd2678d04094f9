#pragma once

#include <functional>

class CharacterAttribute;
class EquipAttribute;

// The screens the hero screens open that live beside them: the hero replace table, the
// hero description, upgrade and evolve screens, and the equipment card and replace
// table. Filled at start-up by installHeroScreens; an empty entry logs that the screen is
// not built yet and opens nothing.
struct HeroLinks {
    // The table of heroes that may join the fight team, built and filled. With rows, or
    // when `showEmpty` is set, it is shown and `picked` runs with the hero chosen (the
    // table closes after it); the number of rows either way.
    std::function<unsigned(CharacterAttribute* replaced, bool showEmpty,
                           std::function<void(CharacterAttribute*)> picked)>
        pickHero;
    // The description popup of a hero, its dismantle entry shown or not; a handler
    // priority of 0 keeps the popup's own.
    std::function<void(CharacterAttribute* hero, bool dismantle, int menuPriority)> describeHero;
    std::function<void(CharacterAttribute* hero)> upgradeHero;
    std::function<void(CharacterAttribute* hero)> evolveHero;
    // The card popup of an item the hero wears.
    std::function<void(EquipAttribute* item)> showEquip;
    // The table of spare items of a type (1 weapon, 2 armour, 3 decoration) for the hero
    // (null: none named), which closes once a reload has taken that hero; shown with rows
    // only, `picked` running with the item chosen; the number of rows.
    std::function<unsigned(int type, std::function<void(EquipAttribute*)> picked, CharacterAttribute* wearer)>
        pickEquip;

    static HeroLinks& shared();
    static void reset();

    unsigned openPickHero(CharacterAttribute* replaced, bool showEmpty, std::function<void(CharacterAttribute*)> picked);
    void openDescription(CharacterAttribute* hero, bool dismantle, int menuPriority = 0);
    void openUpgrade(CharacterAttribute* hero);
    // Below the feature's level: the hint naming the level instead.
    void openEvolve(CharacterAttribute* hero);
    void openEquip(EquipAttribute* item);
    unsigned openPickEquip(int type, std::function<void(EquipAttribute*)> picked, CharacterAttribute* wearer = nullptr);
};
