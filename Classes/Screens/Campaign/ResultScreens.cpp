/*
 * Connects the flow's result-view entries to concrete panels and popups. Each factory reads its
 * layout and returns null when the read fails, and it only fills the view when the read worked.
 * The battle-end banner is installed over whatever battle widgets were installed before.
 */
#include "Screens/Campaign/ResultScreens.h"

#include "Battle/IBattleFlow.h"
#include "Data/JiesuanModel.h"
#include "Data/Reward.h"
#include "Flow/FlowScreens.h"
#include "Screens/Campaign/BattleFinishControl.h"
#include "Screens/Campaign/ChapterCompleteMenu.h"
#include "Screens/Campaign/JiesuanLoseControl.h"
#include "Screens/Campaign/JiesuanWinControl.h"
#include "Screens/Social/ItemRewardControl.h"
#include "Screens/Social/PlayerUpgradeRewardControl.h"

namespace {

// The pictured banner over the widgets installed before; the timing-only banner when
// its layout cannot be read, so a battle still ends.
class ResultBattleWidgets : public ChainedBattleWidgets {
public:
    BattleFinishBanner* createFinishBanner() override
    {
        if (BattleFinishBanner* banner = BattleFinishControl::control())
            return banner;
        // With no readable layout, the previously installed widgets make the banner.
        return ChainedBattleWidgets::createFinishBanner();
    }
};

void installBattleBanner()
{
    // One static widget object lives for the whole program; each call installs it again over the
    // current widgets.
    static ResultBattleWidgets widgets;
    widgets.installOverCurrent();
}

} // namespace

void installResultScreens(FlowScreens& screens)
{
    screens.victoryPanel = [](JiesuanModel& settlement) -> cc::CCNode* {
        JiesuanWinControl* panel = JiesuanWinControl::control();
        if (panel)
            panel->updateJiesuan(settlement);
        return panel;
    };
    screens.defeatPanel = [](int reason, unsigned long long combatPower) -> cc::CCNode* {
        JiesuanLoseControl* panel = JiesuanLoseControl::control();
        if (panel)
            panel->updateJiesuan(reason, combatPower);
        return panel;
    };
    screens.chapterCompleteMenu = [](const std::string& chapterName, Reward* reward) -> GameMenu* {
        ChapterCompleteMenu* menu = ChapterCompleteMenu::menu();
        if (!menu)
            return nullptr;
        ChapterCompleteReward none;  // no pending reward shows its amounts as +0
        // A null reward, or one that is not a ChapterCompleteReward, shows the empty reward.
        ChapterCompleteReward* pending = dynamic_cast<ChapterCompleteReward*>(reward);
        menu->updateMenu(chapterName, pending ? *pending : none);
        return menu;
    };
    screens.itemRewardPopup = [](ItemRewardResponder* responder, Reward* reward) -> cc::CCNode* {
        ItemRewardControl* popup = ItemRewardControl::control();
        if (!popup)
            return nullptr;
        popup->setResponder(responder);
        popup->updateReward(reward);
        return popup;
    };
    // This popup is shown here rather than returned to the flow.
    screens.showPlayerUpgradeReward = [](int ingots, int level) {
        if (PlayerUpgradeRewardControl* popup = PlayerUpgradeRewardControl::control()) {
            popup->updateReward(ingots, level);
            popup->show();
        }
    };
    installBattleBanner();
}
