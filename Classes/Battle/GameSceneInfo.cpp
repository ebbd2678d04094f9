/*
 * Keeps the battle's pass condition and counters, and turns them into the short texts the display
 * asks for. reset clears every field and the reused text stream. updatePassConditionInfo stores
 * the limit, the targets and the pass type. getDescriptionForInfo empties the stream, writes the
 * text of the asked kind and returns a copy of it.
 */
#include "Battle/GameSceneInfo.h"

#include <cstdio>

#include "Helper/SaturatingCast.h"

namespace {

// MM:SS of whole seconds, each part two digits at least (a negative part keeps its sign).
std::string minutesAndSeconds(long long seconds)
{
    // Division truncates towards zero, so both parts keep the sign of a negative input: -75 gives
    // minutes -1 and seconds -15, shown as "-1:-15".
    const long long minutes = seconds / 60;
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld", minutes, seconds - 60 * minutes);
    return text;
}

} // namespace

void GameSceneInfo::reset()
{
    m_PassType = 0;
    m_ElapsedTime = 0.0f;
    m_Counter1 = 0;
    m_Counter2 = 0;
    m_TimeLimit = 0.0f;
    m_Target1 = 0;
    m_Target2 = 0;
    m_Target3 = 0;
    // str empties the buffer and clear resets the stream's error flags, so later writes are not
    // ignored.
    m_TextBuilder.str(std::string());
    m_TextBuilder.clear();
    m_HomeHealth = 0.0f;
}

void GameSceneInfo::updatePassConditionInfo(float timeLimit, int target1, int target2, int target3, int passType)
{
    m_TimeLimit = timeLimit;
    m_Target1 = target1;
    m_Target2 = target2;
    m_Target3 = target3;
    m_PassType = passType;
}

std::string GameSceneInfo::getDescriptionForInfo(GameSceneInfoType type)
{
    m_TextBuilder.str(std::string());
    m_TextBuilder.clear();
    switch (type) {
    case kGameSceneInfoRemainingTime:
        // Both floats go through saturatingCast<int> before the subtraction, which is done in long
        // long so it cannot overflow. A limit of 90.7 and 30.2 elapsed give 90 - 30 = 60, shown as
        // "01:00"; past the limit the text turns negative.
        m_TextBuilder << minutesAndSeconds(static_cast<long long>(saturatingCast<int>(m_TimeLimit)) -
                                           saturatingCast<int>(m_ElapsedTime));
        break;
    case kGameSceneInfoProgress:
        // Only pass types 1 and 0 have a progress text; any other type returns an empty string.
        if (m_PassType == 1)
            m_TextBuilder << m_Counter2 << "/" << m_Target2;
        else if (m_PassType == 0)
            m_TextBuilder << m_Counter1 << "/" << m_Target1;
        break;
    case kGameSceneInfoElapsedTime:
        m_TextBuilder << minutesAndSeconds(saturatingCast<int>(m_ElapsedTime));
        break;
    case kGameSceneInfoKillsNeeded:
        // The target is widened before subtracting; the count goes negative once kills pass the
        // target.
        m_TextBuilder << static_cast<long long>(m_Target1) - m_Counter1;
        break;
    }
    return m_TextBuilder.str();
}
