#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class GameMenu;
class GonggaoControlResponder;
class JiesuanModel;
class Reward;
class TransitionDelegate;

namespace cc {
class CCNode;
}

// Told by the fight-team panel of the home group.
class HeroTeamControlResponder {
public:
    virtual ~HeroTeamControlResponder() {}
    virtual void onHeroTeamControlSelectPlaceholder() {}
};

class ItemRewardControl;

// Told by the won-item popup.
class ItemRewardResponder {
public:
    virtual ~ItemRewardResponder() {}
    virtual void onItemRewardClose(ItemRewardControl* popup) = 0;
    virtual void onItemRewardCheck(ItemRewardControl* popup) = 0;
};

// A panel whose touches the home menu switches (the fight-team panel).
class SwitchableControl {
public:
    virtual ~SwitchableControl() {}
    virtual void enableControl() = 0;
    virtual void disableControl() = 0;
};

// The announcements of one reply, in order: a title and its text.
struct GonggaoControlModel {
    std::vector<std::pair<std::string, std::string>> entries;
    void addGonggao(const std::string& title, const char* content) { entries.emplace_back(title, content); }
};

// The ladder's result as its result menu shows it.
struct GGZJCompleteMenuModel {
    bool success = false;
    int64_t tokens = 0;
    int64_t stage = 0;
    int64_t copper = 0;
    int64_t ingots = 0;
    int64_t score = 0;
    int64_t talvek = 0;
};

// The one place through which the flow opens the screens of the hero, campaign and
// social screens: each screen fills its entry when it is built; an entry still empty
// logs "<class> is not built yet" and opens nothing (a null node or menu). Tests install
// recording doubles here.
struct FlowScreens {
    // Home-menu panels without arguments, by class name: "EquipAssetsTableControl",
    // "DailyTaskControl", "ContestStartControl", "GGZJSummaryControl", "GGZJStartControl",
    // "JXLEntranceControl", "FriendTableControl", "ShopControl", "RewardTableControl",
    // "MessageTableControl", and "HeroCardInfoControl" (the card page of the fight team's
    // first hero).
    std::map<std::string, std::function<TransitionDelegate*()>> panels;
    // The fight-team panel, told to the responder; it may be a SwitchableControl.
    std::function<TransitionDelegate*(HeroTeamControlResponder*)> heroTeamPanel;
    // The hero table, filled.
    std::function<TransitionDelegate*()> heroTablePanel;
    // The chapter map at a difficulty, and its opening of a chapter's stage table.
    std::function<TransitionDelegate*(int difficulty)> chapterMapPanel;
    std::function<void(cc::CCNode* chapterMap, int chapter, int difficulty)> showChapterStageTable;

    // Popups over the main scene (each shows itself).
    std::function<void(const GonggaoControlModel&)> showAnnouncements;
    // The text as one announcement, answered to the responder; the popup's node.
    std::function<cc::CCNode*(const std::string& text, GonggaoControlResponder* responder, int tag)> showNotice;
    std::function<void(int ingots, int level)> showPlayerUpgradeReward;
    std::function<void()> showGiftCodeScreen;
    std::function<void(int modelId)> presentRecruitedHero;
    std::function<void(const std::vector<int>& modelIds)> showSummonEffect;
    // The won-item popup (not yet added anywhere), told to the responder.
    std::function<cc::CCNode*(ItemRewardResponder* responder, Reward* reward)> itemRewardPopup;

    // Result views: panels the flow adds over the after-battle menu, and result menus.
    std::function<cc::CCNode*(JiesuanModel& settlement)> victoryPanel;
    std::function<cc::CCNode*(int reason, unsigned long long combatPower)> defeatPanel;
    std::function<GameMenu*(GGZJCompleteMenuModel& result)> ladderResultMenu;
    std::function<GameMenu*(bool won, int prestige, int rank)> arenaResultMenu;
    std::function<GameMenu*(int64_t copperGained, unsigned long long treasures)> invasionResultMenu;
    std::function<GameMenu*(JiesuanModel* settlement)> huntResultMenu;
    std::function<GameMenu*(const std::string& chapterName, Reward* reward)> chapterCompleteMenu;

    static FlowScreens& shared();
    // Empties every entry (tests start from none).
    static void reset();

    // Calls the entry, or logs that the screen is not built yet and returns R().
    template <class R, class... Params, class... Args>
    static R open(const std::function<R(Params...)>& entry, const char* className, Args&&... args)
    {
        if (!entry) {
            notBuilt(className);
            return R();
        }
        return entry(std::forward<Args>(args)...);
    }
    // A panel of the map by class name.
    static TransitionDelegate* panel(const char* className);

private:
    static void notBuilt(const char* className);
};
