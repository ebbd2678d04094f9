#pragma once

namespace cc {
class CCArray;
class CCNode;
namespace extension {
class CCNodeLoaderLibrary;
}
}

class BattleFinishBanner;
class BattleInfo;
class GameSceneInfo;

// What the battle asks of the game flow above it: the flow controller's battle calls,
// the scene manager's director pause and the tutorial's battle events. The flow installs
// its own when it starts; until then the built-in one pauses and resumes the director
// and does nothing else, so a battle runs but never ends by itself.
class IBattleFlow {
public:
    virtual ~IBattleFlow() {}

    // Ends the battle (pauses the scene, closes the record, takes the results).
    virtual void levelComplete(bool passed, bool byButton) = 0;
    // The per-frame outcome test; calls the scene's levelDidComplete once decided.
    virtual void updateGame() = 0;
    // Enemy units that died count for the pass condition.
    virtual void updateStageKilledCount(cc::CCArray* deadUnits) = 0;
    // The invasion is running out of waves.
    virtual void requestMoreNanmanNpcs() = 0;
    // The record of the battle in progress; null when the flow holds none.
    virtual BattleInfo* getCurrentBattleInfo() = 0;
    virtual void pauseGame() = 0;
    virtual void resumeGame() = 0;
    // The tutorial: the scene entered the stage, the swipe lessons ended, the step.
    virtual void gameSceneDidEnter() = 0;
    virtual void slideGuideDidFinished() = 0;
    virtual int currentGuideStep() = 0;

    // The installed flow, or the built-in one.
    static IBattleFlow& current();
    // Not owned; null goes back to the built-in one.
    static void install(IBattleFlow* flow);
};

// The battle's mode panels as the scene drives them; the screens' panels implement it.
class IBattleModePanel {
public:
    virtual ~IBattleModePanel() {}
    virtual void updateMissionInfo(GameSceneInfo* info) = 0;
    virtual void updateMissionTitle(const char*) {}
    virtual void updateBuffInfo(int, int /*attack*/, int /*defence*/) {}
};

// The pieces above the battle that its scene shows: the finish banner and the layout
// classes of the mode panels (the screens'), the pause menu's button images (the UI kit's).
// Until those install theirs, the built-in banner keeps the banner's timing without
// pictures, and the pause menu keeps the images of its layout.
class IBattleWidgets {
public:
    virtual ~IBattleWidgets() {}

    virtual BattleFinishBanner* createFinishBanner() = 0;
    // New autoreleased images; null keeps the layout's.
    virtual cc::CCNode* buttonSpriteForQuitItem() = 0;
    virtual cc::CCNode* buttonSpriteForContinueItem() = 0;
    // Registers the loaders of the ladder, invasion and hunt panels' layout classes.
    virtual void registerModePanelLoaders(cc::extension::CCNodeLoaderLibrary* library) = 0;

    static IBattleWidgets& current();
    static void install(IBattleWidgets* widgets);
};

// Widgets installed over those current before them: every call goes on to those unless a
// subclass answers it.
class ChainedBattleWidgets : public IBattleWidgets {
public:
    // Installs these over the current widgets, unless they are among them already.
    void installOverCurrent();

    BattleFinishBanner* createFinishBanner() override { return m_Previous->createFinishBanner(); }
    cc::CCNode* buttonSpriteForQuitItem() override { return m_Previous->buttonSpriteForQuitItem(); }
    cc::CCNode* buttonSpriteForContinueItem() override { return m_Previous->buttonSpriteForContinueItem(); }
    void registerModePanelLoaders(cc::extension::CCNodeLoaderLibrary* library) override
    {
        m_Previous->registerModePanelLoaders(library);
    }

private:
    IBattleWidgets* m_Previous = nullptr;
};
