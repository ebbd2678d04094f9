/*
 * Loading views that run heavy battle setup or teardown one frame after they are shown. Each one
 * schedules a single zero-delay callback into the game logic handler. The before-battle view then
 * removes itself; the after-battle view leaves its removal to others.
 */
#include "Flow/LoadingMenu.h"

#include "Flow/GameLogicHandler.h"
#include "UI/CreateNode.h"

using namespace cc;

LoadingMenu* LoadingMenu::create() { return createNode<LoadingMenu>(); }

LoadingMenu* LoadingMenu::control()
{
    return readScreenLayout<LoadingMenu, LoadingMenuLoader>(kLayoutFile, "loading view");
}

void LoadingMenu::prepareBeforeBattle()
{
    // A zero-second scheduleOnce fires on the next scheduler tick, so the view is drawn before the
    // work starts.
    scheduleOnce(schedule_selector(LoadingMenu::lazyUpdateBeforeBattle), 0.0f);
}

void LoadingMenu::lazyUpdateBeforeBattle(float)
{
    // Held until the end: removing the view from the scene releases it.
    CCRefPtr<LoadingMenu> self(this);
    GameLogicHandler* flow = GameLogicHandler::sharedHandler();
    // Preparation runs before the stashed battle is loaded.
    flow->prepareBeforeBattle();
    flow->loadStashedBattle();
    removeFromParentAndCleanup(true);
}

BattleCompleteLoadingMenu* BattleCompleteLoadingMenu::create() { return createNode<BattleCompleteLoadingMenu>(); }

void BattleCompleteLoadingMenu::prepareLoading()
{
    scheduleOnce(schedule_selector(BattleCompleteLoadingMenu::lazyUpdate), 0.0f);
}

void BattleCompleteLoadingMenu::lazyUpdate(float)
{
    // Keeps this view alive for the whole callback, whatever the post-battle steps remove.
    CCRefPtr<BattleCompleteLoadingMenu> self(this);
    GameLogicHandler* flow = GameLogicHandler::sharedHandler();
    flow->prepareAfterBattle();
    flow->postStashedBattle();
}
