#pragma once

// The battle scene as the flow and the tutorial drive it. The battle's scene is reached
// through it, so the flow does not depend on how the scene is built.
class IBattleScene {
public:
    virtual ~IBattleScene() {}

    virtual void pauseGameScene() = 0;
    virtual void resumeGameScene() = 0;
    // Starts the in-battle tutorial of the first tutorial battle.
    virtual void startBattleGuide() = 0;
    // Whether the battle's outcome is decided and it is playing out its end.
    virtual bool isOutcomeDecided() const = 0;

    // The pause the window going away and the tutorial ask for: none once the outcome is
    // decided, where a pause would freeze the battle's end.
    void pauseUnlessOutcomeDecided()
    {
        if (!isOutcomeDecided())
            pauseGameScene();
    }

    // The battle scene shown now (the scene manager's, unless another is set), or null
    // between battles.
    static IBattleScene* current();
    // Null goes back to the scene manager's.
    static void setCurrent(IBattleScene* scene);
};
