#include "UI/LoadingMenu.h"

#include "Data/BattlePreload.h"
#include "Data/GameResourceLoader.h"
#include "UI/CreateNode.h"
#include "UI/IBattleLoadingFlow.h"

using namespace cc;

namespace {
IBattleLoadingFlow* s_loadingFlow = nullptr;
}

IBattleLoadingFlow* IBattleLoadingFlow::current() { return s_loadingFlow; }

void IBattleLoadingFlow::install(IBattleLoadingFlow* flow) { s_loadingFlow = flow; }

LoadingMenu* LoadingMenu::create() { return createNode<LoadingMenu>(); }

LoadingMenu* LoadingMenu::control()
{
    return readScreenLayout<LoadingMenu, LoadingMenuLoader>(kLayoutFile, "loading view");
}

void LoadingMenu::prepareBeforeBattle()
{
    // The next frame is the battle's own: nothing more is loaded ahead of it.
    if (BattlePreload* ahead = BattlePreload::current())
        ahead->pause();
    scheduleOnce(schedule_selector(LoadingMenu::lazyUpdateBeforeBattle), 0.0f);
}

void LoadingMenu::lazyUpdateBeforeBattle(float)
{
    // Held until the end: removing the view from the scene releases it.
    CCRefPtr<LoadingMenu> self(this);
    // This frame exists to build the battle: what it loads is planned.
    GameResourceLoader::StagedLoad staged;
    if (IBattleLoadingFlow* flow = IBattleLoadingFlow::current())
        flow->buildStashedBattle();
    removeFromParentAndCleanup(true);
}

BattleCompleteLoadingMenu* BattleCompleteLoadingMenu::create() { return createNode<BattleCompleteLoadingMenu>(); }

void BattleCompleteLoadingMenu::prepareLoading()
{
    scheduleOnce(schedule_selector(BattleCompleteLoadingMenu::lazyUpdate), 0.0f);
}

void BattleCompleteLoadingMenu::lazyUpdate(float)
{
    CCRefPtr<BattleCompleteLoadingMenu> self(this);
    GameResourceLoader::StagedLoad staged;
    if (IBattleLoadingFlow* flow = IBattleLoadingFlow::current())
        flow->postStashedBattleResult();
}
