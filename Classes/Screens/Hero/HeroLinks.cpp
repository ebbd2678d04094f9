/*
 * Forwards each open call to the matching function in the shared HeroLinks table. When that entry
 * is empty, the call logs the screen's class name and does nothing, and the pick tables return 0.
 * The shared instance is a function-local static, created on first use. reset overwrites it with a
 * default one, so every entry stays empty until the installers fill them again. Evolve checks its
 * feature gate before it looks at the link.
 */
#include "Screens/Hero/HeroLinks.h"

#include <string>

#include "Player/GameDataManager.h"
#include "support/ccLog.h"
#include "UI/HintControl.h"

namespace {

bool built(bool filled, const char* className)
{
    // The class name only feeds the log line; the result is the flag unchanged.
    if (!filled)
        cc::CCLog("%s is not built yet", className);
    return filled;
}

} // namespace

HeroLinks& HeroLinks::shared()
{
    static HeroLinks links;
    return links;
}

// Assigning a fresh HeroLinks empties every std::function, so later opens only log.
void HeroLinks::reset() { shared() = HeroLinks(); }

unsigned HeroLinks::openPickHero(CharacterAttribute* replaced, bool showEmpty,
                                 std::function<void(CharacterAttribute*)> picked)
{
    // An empty link returns 0, the same value as a table with no rows, so callers cannot tell the
    // two apart.
    return built(bool(pickHero), "HeroReplaceTableControl") ? pickHero(replaced, showEmpty, std::move(picked)) : 0;
}

void HeroLinks::openDescription(CharacterAttribute* hero, bool dismantle, int menuPriority)
{
    if (built(bool(describeHero), "HeroDescriptionControl"))
        describeHero(hero, dismantle, menuPriority);
}

void HeroLinks::openUpgrade(CharacterAttribute* hero)
{
    if (built(bool(upgradeHero), "HeroUpgradeControl"))
        upgradeHero(hero);
}

void HeroLinks::openEvolve(CharacterAttribute* hero)
{
    GameDataManager* data = GameDataManager::sharedManager();
    // The gate comes first: while the feature is locked, the level hint shows even if no evolve
    // screen is installed.
    if (!data->canUseFeature(kFeatureHeroEvolve))
        HintControl::showHint(
            (std::to_string(data->getFeaturePlayerLevelLimit(kFeatureHeroEvolve)) + "级开启武将进阶").c_str());
    else if (built(bool(evolveHero), "HeroEvolveControl"))
        evolveHero(hero);
}

void HeroLinks::openEquip(EquipAttribute* item)
{
    if (built(bool(showEquip), "EquipCardInfoControl"))
        showEquip(item);
}

unsigned HeroLinks::openPickEquip(int type, std::function<void(EquipAttribute*)> picked, CharacterAttribute* wearer)
{
    return built(bool(pickEquip), "EquipReplaceTableControl") ? pickEquip(type, std::move(picked), wearer) : 0;
}
