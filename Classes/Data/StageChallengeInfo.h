#pragma once

#include <string>

// The player's record of one stage (or, with stage 0, one chapter) at one difficulty.
struct StageChallengeInfo {
    enum State { kStateNone = 0, kStateOpen = 1, kStateSkipped = 2, kStatePassed = 3, kStatePerfect = 4 };

    int chapter = 0;
    int stage = 0;       // 0 in a chapter record
    int difficulty = 0;  // 0 normal, 1 hard
    int count = 0;       // challenges today (stage) or passed stages (chapter)
    int state = kStateNone;

    // "chapter.stage", with "_difficulty" when the difficulty is not 0.
    static std::string keyForStage(int chapter, int stage, int difficulty);
    static std::string keyForChapter(int chapter, int difficulty);
    static int convertDifficultyFromServerString(const std::string& text);
    static int convertStateFromServerString(const std::string& text);

    bool isPassed() const { return state == kStatePassed || state == kStatePerfect; }
    bool isPerfectPassed() const { return state == kStatePerfect; }
};

// A pending order to clear the day's challenge count of one stage.
struct RecoverStageChallengeOrder {
    StageChallengeInfo stageInfo;
    int value = 0;
};
