/*
 * Builds the string keys that stage and chapter records are stored under, and maps the server's
 * difficulty and state words onto the record's numbers.
 */
#include "Data/StageChallengeInfo.h"

std::string StageChallengeInfo::keyForStage(int chapter, int stage, int difficulty)
{
    // Chapter 2, stage 5 hard (1) gives "2.5_1"; the same stage at normal gives "2.5".
    std::string key = std::to_string(chapter) + "." + std::to_string(stage);
    if (difficulty != 0)
        key += "_" + std::to_string(difficulty);
    return key;
}

std::string StageChallengeInfo::keyForChapter(int chapter, int difficulty)
{
    // For chapter 2 hard this gives "2.0_1".
    return keyForStage(chapter, 0, difficulty);
}

int StageChallengeInfo::convertDifficultyFromServerString(const std::string& text)
{
    // Any other word, including an empty one, reads as normal.
    return text == "hard" ? 1 : 0;
}

int StageChallengeInfo::convertStateFromServerString(const std::string& text)
{
    // "miss" counts as open. Unknown words give kStateNone, and kStateSkipped is never returned
    // here.
    if (text == "open" || text == "miss")
        return kStateOpen;
    if (text == "good")
        return kStatePassed;
    if (text == "perfect")
        return kStatePerfect;
    return kStateNone;
}
