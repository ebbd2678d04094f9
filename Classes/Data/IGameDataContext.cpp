/*
 * Holds the installed game data context in a file-level pointer. When none is installed, it falls
 * back to a fresh-game context that is built on first use. That context reads its design values
 * only from its own ScriptConfig, reports no bonuses and ignores notifications.
 */
#include "Data/IGameDataContext.h"

#include "Data/ScriptConfig.h"

namespace {

class FreshGameContext : public IGameDataContext {
public:
    const ScriptConfig& scriptConfig() const override { return m_Config; }
    GroupBonuses groupBonuses() const override { return GroupBonuses(); }
    void heroValueDidChange(CharacterAttribute*) override {}
    void loadScriptConfig() override { m_Config.loadConfig(); }
    void setResourceLoadingProgress(float) override {}

private:
    ScriptConfig m_Config;
};

IGameDataContext* s_Installed = nullptr;

} // namespace

IGameDataContext& IGameDataContext::current()
{
    if (s_Installed)
        return *s_Installed;
    // Built at the first call made while nothing is installed, and kept for the rest of the run
    // even after a context is installed.
    static FreshGameContext fresh;
    return fresh;
}

void IGameDataContext::install(IGameDataContext* context)
{
    s_Installed = context;
}
