#pragma once

#include <climits>
#include <cstddef>
#include <memory>

#include "cocoa/CCObject.h"

namespace cc {

class CCScheduler;

// A repeat count that never runs out (2^32 - 2).
inline constexpr unsigned int kCCRepeatForever = UINT_MAX - 1;

// The priority of the action manager's update: before every other per-frame update.
inline constexpr int kCCPrioritySystem = INT_MIN;

// Calls a selector of a target after a delay, then at an interval, a number of times.
// Made and owned by a scheduler; the target is not retained by the timer.
class CCTimer : public CCObject {
public:
    CCTimer();

    // scheduler: the one that holds the timer and removes it when its repeats run out.
    bool initWithTarget(CCScheduler* scheduler, CCObject* target, ccScheduleSelector selector,
                        float seconds, unsigned int repeat, float delay);

    float getInterval() const { return m_fInterval; }
    void setInterval(float interval) { m_fInterval = interval; }
    ccScheduleSelector getSelector() const { return m_pfnSelector; }

    void update(float dt) override;

private:
    CCObject* m_pTarget;
    float m_fElapsed;
    bool m_bRunForever;
    bool m_bUseDelay;
    unsigned int m_uTimesExecuted;
    unsigned int m_uRepeat;
    float m_fDelay;
    float m_fInterval;
    ccScheduleSelector m_pfnSelector;
    int m_nScriptHandler;
    CCScheduler* m_pScheduler;

    friend class CCScheduler;
};

// Calls objects back once per frame: per-frame updates (the target's update(float)) by
// ascending priority, then interval timers by target in the order targets were first
// scheduled. Targets are retained while they have an update or a timer.
class CCScheduler : public CCObject {
public:
    CCScheduler();
    ~CCScheduler() override;

    float getTimeScale() const { return m_fTimeScale; }
    void setTimeScale(float timeScale) { m_fTimeScale = timeScale; }

    // The tick: per-frame updates receive dt times the time scale.
    void update(float dt) override;

    // Adds a timer, or only changes the interval of the target's timer with this selector.
    void scheduleSelector(ccScheduleSelector selector, CCObject* target, float interval,
                          unsigned int repeat, float delay, bool paused);
    // Repeats for ever, no delay.
    void scheduleSelector(ccScheduleSelector selector, CCObject* target, float interval, bool paused);

    // A target with an update keeps its priority; only its paused flag and deletion mark change.
    void scheduleUpdateForTarget(CCObject* target, int priority, bool paused);

    void unscheduleSelector(ccScheduleSelector selector, CCObject* target);
    // Inside a tick the update is only marked and removed at the end of the tick.
    void unscheduleUpdateForTarget(const CCObject* target);
    void unscheduleAllForTarget(CCObject* target);
    // Removes every timer whatever the minimum, then the updates of priority >= minimum.
    void unscheduleAllWithMinPriority(int minPriority);
    void unscheduleAll();

    void pauseTarget(CCObject* target);
    void resumeTarget(CCObject* target);

private:
    struct UpdateEntry;
    struct UpdateEntryPool;
    struct UpdateRecord;
    struct TimerElement;

    void priorityIn(UpdateEntry** list, CCObject* target, int priority, bool paused);
    void appendIn(UpdateEntry** list, CCObject* target, bool paused);
    // Files the entry under its target, which it retains.
    void addUpdateRecord(UpdateEntry** list, UpdateEntry* entry);
    void removeUpdateFromHash(UpdateEntry* entry);
    void removeHashElement(TimerElement* element);
    // Removes this very timer, if the scheduler still holds it.
    void unscheduleTimer(CCTimer* timer);
    void removeTimerAt(TimerElement* element, std::size_t index);
    void setTargetPaused(CCObject* target, bool paused);

    float m_fTimeScale;
    UpdateEntry* m_pUpdatesNegList;
    UpdateEntry* m_pUpdates0List;
    UpdateEntry* m_pUpdatesPosList;
    // Where the entries of the three lists live.
    std::unique_ptr<UpdateEntryPool> m_pUpdateEntries;
    UpdateRecord* m_pHashForUpdates;
    TimerElement* m_pHashForTimers;
    TimerElement* m_pCurrentTarget;
    bool m_bCurrentTargetSalvaged;
    bool m_bUpdateHashLocked;
    // Some update was marked for deletion during this tick: only then is the
    // sweep at its end worth a second walk of every list.
    bool m_bUpdatesMarked;

    // A timer whose repeats have run out removes itself.
    friend class CCTimer;
};

} // namespace cc
