#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCLayerLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "UI/GameMenu.h"
#include "UI/ScreenLoader.h"

// The view shown between the server's acceptance of a battle and the battle scene. Its
// work waits one frame, so the view is drawn before the battle is built.
class LoadingMenu : public cc::CCLayer,
                    public cc::extension::CCBSelectorResolver,
                    public cc::extension::CCBMemberVariableAssigner,
                    public cc::extension::CCNodeLoaderListener {
public:
    static constexpr const char* kLayoutFile = "QUV_Menu_Loading.ccbi";

    static LoadingMenu* create();
    static const char* className() { return "LoadingMenu"; }
    // Read from its layout; null, with a log line, when it cannot be.
    static LoadingMenu* control();

    // On the next tick: the flow controller builds the battle, then this view goes.
    void prepareBeforeBattle();
    void lazyUpdateBeforeBattle(float = 0.0f);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject*, const char*) override { return nullptr; }
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject*, const char*) override { return nullptr; }
    bool onAssignCCBMemberVariable(cc::CCObject*, const char*, cc::CCNode*) override { return true; }
    void onNodeLoaded(cc::CCNode*, cc::extension::CCNodeLoader*) override {}
};

typedef ScreenLoader<LoadingMenu, cc::extension::CCLayerLoader> LoadingMenuLoader;

// The menu shown over the greyed picture of the battle's last frame while its result is
// posted; it stays until the result's menu replaces it.
class BattleCompleteLoadingMenu : public GameMenu {
public:
    static BattleCompleteLoadingMenu* create();

    // On the next tick: the battle is cleared away and its result sent.
    void prepareLoading();
    void lazyUpdate(float = 0.0f);
};
