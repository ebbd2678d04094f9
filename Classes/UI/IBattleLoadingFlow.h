#pragma once

// What the loading views around a battle ask of the game flow above the UI kit: build the
// battle the server accepted, and post the result of the battle that ended. The flow
// controller installs itself; with none installed the views only go away.
class IBattleLoadingFlow {
public:
    virtual ~IBattleLoadingFlow() {}

    // Behind the before-battle view: the battle is built and started.
    virtual void buildStashedBattle() = 0;
    // Behind the after-battle view: the battle is cleared away and its result sent.
    virtual void postStashedBattleResult() = 0;

    // The installed flow, or null.
    static IBattleLoadingFlow* current();
    static void install(IBattleLoadingFlow* flow);
};
