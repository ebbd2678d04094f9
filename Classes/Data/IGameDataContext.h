#pragma once

#include <cstdint>

class CharacterAttribute;
class ScriptConfig;

// The account's collection-group bonuses, which raise the values of fighting heroes.
struct GroupBonuses {
    uint32_t attack = 0;
    uint32_t defense = 0;
    uint32_t life = 0;
    float attackPercent = 0.0f;
    float defensePercent = 0.0f;
    float lifePercent = 0.0f;
};

// What the data records read of the running game: the design values of the scripts, the
// signed-in account's group bonuses, and where a changed hero value is announced; and
// what the preloader tells it: the start-up scripts to read and the loading progress.
// The game data manager implements it and installs itself while it lives; with none
// installed the records see a fresh game (default design values, no bonuses) and
// announce nothing.
class IGameDataContext {
public:
    virtual ~IGameDataContext() {}

    virtual const ScriptConfig& scriptConfig() const = 0;
    virtual GroupBonuses groupBonuses() const = 0;
    virtual void heroValueDidChange(CharacterAttribute* hero) = 0;
    // Runs the start-up scripts into the design values.
    virtual void loadScriptConfig() = 0;
    // The preloading progress, 0 to 1.
    virtual void setResourceLoadingProgress(float progress) = 0;

    // The installed context, or the fresh-game one.
    static IGameDataContext& current();
    // Installs a context; null goes back to the fresh-game one.
    static void install(IGameDataContext* context);
};
