/*
 * Keeps one shared FlowScreens and opens panels from its map by class name, logging and returning
 * null for any screen not yet built.
 */
#include "Flow/FlowScreens.h"

#include "support/ccLog.h"

FlowScreens& FlowScreens::shared()
{
    static FlowScreens screens;
    return screens;
}

void FlowScreens::reset() { shared() = FlowScreens(); }

TransitionDelegate* FlowScreens::panel(const char* className)
{
    const auto& panels = shared().panels;
    auto found = panels.find(className);
    // A key present with an empty function counts as unbuilt too, so the empty function is never
    // called.
    if (found == panels.end() || !found->second) {
        notBuilt(className);
        return nullptr;
    }
    return found->second();
}

void FlowScreens::notBuilt(const char* className) { cc::CCLog("%s is not built yet", className); }
