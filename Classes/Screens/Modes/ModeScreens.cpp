/*
 * Registers the daily modes' screens in the flow's registry: three panels by name and one factory
 * for each result menu. Each factory reads its layout and, when that works, fills the menu from
 * the battle's result; otherwise it returns null. Last, it installs one static widget set over the
 * current one. That set first lets the earlier widgets register their panel loaders, then swaps
 * three of those for the modes' own loaders, so the battle scene's layout builds these panels as
 * their own classes.
 */
#include "Screens/Modes/ModeScreens.h"

#include "Battle/IBattleFlow.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "Data/JiesuanModel.h"
#include "Flow/FlowScreens.h"
#include "Screens/Modes/DailyTaskControl.h"
#include "Screens/Modes/GGZJBuffPanelControl.h"
#include "Screens/Modes/GGZJCompleteMenu.h"
#include "Screens/Modes/GGZJStartControl.h"
#include "Screens/Modes/GGZJSummaryControl.h"
#include "Screens/Modes/NMRQCompleteMenu.h"
#include "Screens/Modes/NMRQSceneTitlePanelControl.h"
#include "Screens/Modes/XTDWCompleteMenu.h"
#include "Screens/Modes/XTDWSceneTitlePanelControl.h"

namespace {

// The modes' panels' layout classes over the widgets installed before.
class ModeBattleWidgets : public ChainedBattleWidgets {
public:
    void registerModePanelLoaders(cc::extension::CCNodeLoaderLibrary* library) override
    {
        // The chained widgets run first so that the loaders they register are in place to be
        // replaced. With a null library, only that chain runs.
        ChainedBattleWidgets::registerModePanelLoaders(library);
        if (!library)
            return;
        // In place of the plain nodes the built-in widgets register.
        replaceLoader(library, GGZJBuffPanelControl::className(), GGZJBuffPanelControlLoader::loader());
        replaceLoader(library, NMRQSceneTitlePanelControl::className(), NMRQSceneTitlePanelControlLoader::loader());
        replaceLoader(library, XTDWSceneTitlePanelControl::className(), XTDWSceneTitlePanelControlLoader::loader());
    }

private:
    static void replaceLoader(cc::extension::CCNodeLoaderLibrary* library, const char* className,
                              cc::extension::CCNodeLoader* loader)
    {
        // Unregistering first makes the new loader the one kept under the class name, even when a
        // loader is already registered for it.
        library->unregisterCCNodeLoader(className);
        library->registerCCNodeLoader(className, loader);
    }
};

void installModePanels()
{
    // One object for the program's life, installed over whatever widgets are current at each call.
    static ModeBattleWidgets widgets;
    widgets.installOverCurrent();
}

} // namespace

void installModeScreens(FlowScreens& screens)
{
    screens.panels["DailyTaskControl"] = []() -> TransitionDelegate* { return DailyTaskControl::control(); };
    screens.panels["GGZJStartControl"] = []() -> TransitionDelegate* { return GGZJStartControl::control(); };
    screens.panels["GGZJSummaryControl"] = []() -> TransitionDelegate* { return GGZJSummaryControl::control(); };
    // The model is applied only to a menu whose layout was read; otherwise null is returned.
    screens.ladderResultMenu = [](GGZJCompleteMenuModel& result) -> GameMenu* {
        GGZJCompleteMenu* menu = GGZJCompleteMenu::menu();
        if (menu)
            menu->updateMenuModel(result);
        return menu;
    };
    screens.invasionResultMenu = [](int64_t copperGained, unsigned long long treasures) -> GameMenu* {
        NMRQCompleteMenu* menu = NMRQCompleteMenu::menu();
        if (!menu)
            return nullptr;
        // A zero or negative copper gain is stored as 0, e.g. -40 gives 0 and 250 gives 250. The
        // reward is set before updateMenu.
        menu->setCopperReward(copperGained > 0 ? static_cast<unsigned long long>(copperGained) : 0);
        menu->updateMenu(treasures);
        return menu;
    };
    // A null settlement is shown as a default-built JiesuanModel, so a menu that exists is always
    // filled.
    screens.huntResultMenu = [](JiesuanModel* settlement) -> GameMenu* {
        XTDWCompleteMenu* menu = XTDWCompleteMenu::menu();
        JiesuanModel none;
        if (menu)
            menu->updateXTDWJiesuan(settlement ? *settlement : none);
        return menu;
    };
    installModePanels();
}
