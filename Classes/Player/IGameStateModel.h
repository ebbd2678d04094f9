#pragma once

class GameLevel;

// What the game data manager asks of the state of the battle in progress. The
// battle's state model implements it; the manager owns the one instance.
class IGameStateModel {
public:
    virtual ~IGameStateModel() {}

    // Back to no battle; the game mode keeps its value.
    virtual void reset() = 0;
    // The per-frame win-or-loss test.
    virtual void updateState() = 0;
    // 0 campaign stage, 1 challenge ladder, 2 arena, 3 invasion defence, 4 hunt.
    virtual int getGameMode() const = 0;
    // The level of a campaign battle, or null.
    virtual const GameLevel* getLevel() const = 0;
};
