/*
 * Drives per-frame work for its targets. Per-frame updates sit in three doubly linked lists split
 * by priority (negative, zero, positive) and are found through a hash keyed by target; selector
 * timers sit in a second hash with one element per target holding its CCTimer vector. update()
 * ticks the update lists from negative to positive, then each unpaused target's timers. During
 * that walk the update hash is locked: unscheduling only marks entries, and a sweep at the end
 * frees them. A timer removed inside its own callback, and a target element emptied mid-walk, are
 * kept alive by salvaged flags until the walk has moved past them.
 */
#include "CCScheduler.h"

#include <algorithm>
#include <memory>
#include <vector>
#include <uthash.h>
#include <utlist.h>

#include "support/ccAssertion.h"

#if defined(__SANITIZE_ADDRESS__)
// Set under GCC's or Clang's address sanitizer, so that freed update entries can be poisoned.
#define CC_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CC_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(CC_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#define CC_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define CC_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
// Without the sanitizer, these evaluate their arguments and do nothing.
#define CC_POISON(address, size) ((void)(address), (void)(size))
#define CC_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace cc {

// One per-frame update; the record in the update table retains the target.
struct CCScheduler::UpdateEntry {
    // Links for utlist's DL macros. In a list, the head's prev points at the tail, so a linked
    // entry never has a null prev.
    UpdateEntry* prev;
    UpdateEntry* next;
    CCObject* target;
    int priority;
    bool paused;
    // Set when the entry is unscheduled during a tick. update() skips it, and the end-of-tick
    // sweep frees it.
    bool markedForDeletion;
};

// Update entries are made in blocks, so that the tick walks entries scheduled one
// after the other through adjacent memory instead of chasing scattered allocations.
// A freed entry is the next one made; the sanitizer build poisons it meanwhile.
struct CCScheduler::UpdateEntryPool {
    // Block sizes double from 64 up to 4096 (64, 128, 256, …, 4096) and stay at 4096 after that.
    static constexpr std::size_t kFirstBlock = 64;
    static constexpr std::size_t kLargestBlock = 4096;

    std::vector<std::unique_ptr<UpdateEntry[]>> blocks;
    std::size_t blockSize = 0;
    std::size_t usedOfLastBlock = 0;
    UpdateEntry* freeEntries = NULL;

    // Unpoisons the free entries so that the blocks' delete[] does not touch poisoned memory.
    ~UpdateEntryPool() {
        // The blocks go back to the allocator as they came from it.
        while (freeEntries) {
            CC_UNPOISON(freeEntries, sizeof(UpdateEntry));
            freeEntries = freeEntries->next;
        }
    }

    UpdateEntry* make(CCObject* target, int priority, bool paused) {
        UpdateEntry* entry = freeEntries;
        if (entry) {
            CC_UNPOISON(entry, sizeof(UpdateEntry));
            freeEntries = entry->next;
        } else {
            // Blocks are kept until the pool goes, so entry pointers stay valid while they are in
            // use.
            if (usedOfLastBlock == blockSize) {
                blockSize = blocks.empty() ? kFirstBlock : std::min(blockSize * 2, kLargestBlock);
                blocks.emplace_back(new UpdateEntry[blockSize]);
                usedOfLastBlock = 0;
            }
            entry = &blocks.back()[usedOfLastBlock++];
        }
        *entry = UpdateEntry{NULL, NULL, target, priority, paused, false};
        return entry;
    }

    void free(UpdateEntry* entry) {
        // The free list threads through next. The entry is poisoned after the link is written, and
        // make() unpoisons it before reading the link.
        entry->next = freeEntries;
        freeEntries = entry;
        CC_POISON(entry, sizeof(UpdateEntry));
    }
};

// One record per scheduled target. It remembers which list holds the entry, so removal can unlink
// it without knowing the priority.
struct CCScheduler::UpdateRecord {
    UpdateEntry** list;
    UpdateEntry* entry;
    CCObject* target;
    UT_hash_handle hh;
};

struct CCScheduler::TimerElement {
    std::vector<CCTimer*> timers;
    CCObject* target;
    // Position of the running walk in timers. A removal at or before it moves it back one, so no
    // timer is skipped.
    int timerIndex;
    CCTimer* currentTimer;
    // Set when the running timer was unscheduled and took an extra retain; update() drops that
    // retain after the call.
    bool currentTimerSalvaged;
    bool paused;
    UT_hash_handle hh;
};

namespace {

// The element of target in a table keyed by the target's pointer, or null.
template <class Element>
Element* findByTarget(Element* table, const CCObject* target) {
    Element* element = NULL;
    // The key is the pointer value itself, so a lookup by address works even after the object is
    // gone.
    HASH_FIND(hh, table, &target, sizeof(target), element);
    return element;
}

} // namespace

// CCTimer

CCTimer::CCTimer()
    : m_pTarget(NULL),
      m_fElapsed(-1),
      m_bRunForever(false),
      m_bUseDelay(false),
      m_uTimesExecuted(0),
      m_uRepeat(0),
      m_fDelay(0),
      m_fInterval(0),
      m_pfnSelector(NULL),
      m_nScriptHandler(0),
      m_pScheduler(NULL) {}

// repeat counts runs after the first: repeat 2 gives three calls before the timer unschedules
// itself.
bool CCTimer::initWithTarget(CCScheduler* scheduler, CCObject* target, ccScheduleSelector selector,
                             float seconds, unsigned int repeat, float delay) {
    m_pScheduler = scheduler;
    m_pTarget = target;
    m_pfnSelector = selector;
    m_fElapsed = -1;
    m_fInterval = seconds;
    m_fDelay = delay;
    // A zero or negative delay skips the delay phase.
    m_bUseDelay = delay > 0.0f;
    m_uRepeat = repeat;
    m_bRunForever = repeat == kCCRepeatForever;
    return true;
}

void CCTimer::update(float dt) {
    // -1 marks a fresh timer; the exact float compare works because -1 is only ever assigned,
    // never computed.
    if (m_fElapsed == -1) {
        // The first frame only starts the clock.
        m_fElapsed = 0;
        m_uTimesExecuted = 0;
        return;
    }

    // Example: interval 0.5 with dt 0.2 gives elapsed 0.2, 0.4, then 0.6, which fires with 0.6 and
    // restarts at 0; the 0.1 surplus is dropped.
    if (m_bRunForever && !m_bUseDelay) {
        m_fElapsed += dt;
        if (m_fElapsed >= m_fInterval) {
            if (m_pTarget && m_pfnSelector) {
                (m_pTarget->*m_pfnSelector)(m_fElapsed);
            }
            m_fElapsed = 0;
        }
        return;
    }

    m_fElapsed += dt;
    if (m_bUseDelay) {
        if (m_fElapsed >= m_fDelay) {
            if (m_pTarget && m_pfnSelector) {
                (m_pTarget->*m_pfnSelector)(m_fElapsed);
            }
            // The surplus over the delay counts towards the first interval.
            m_fElapsed -= m_fDelay;
            m_uTimesExecuted += 1;
            m_bUseDelay = false;
        }
    } else if (m_fElapsed >= m_fInterval) {
        if (m_pTarget && m_pfnSelector) {
            (m_pTarget->*m_pfnSelector)(m_fElapsed);
        }
        // Restarting at 0 drops the surplus here too, unlike after the delay.
        m_fElapsed = 0;
        m_uTimesExecuted += 1;
    }

    // Example: repeat 1 without a delay fires twice; after the second call, 2 > 1 removes the
    // timer.
    if (!m_bRunForever && m_uTimesExecuted > m_uRepeat && m_pScheduler) {
        // By identity: a callback that unscheduled this timer and scheduled the
        // selector anew must keep the new timer.
        m_pScheduler->unscheduleTimer(this);
    }
}

// CCScheduler

CCScheduler::CCScheduler()
    : m_fTimeScale(1.0f),
      m_pUpdatesNegList(NULL),
      m_pUpdates0List(NULL),
      m_pUpdatesPosList(NULL),
      m_pUpdateEntries(new UpdateEntryPool()),
      m_pHashForUpdates(NULL),
      m_pHashForTimers(NULL),
      m_pCurrentTarget(NULL),
      m_bCurrentTargetSalvaged(false),
      m_bUpdateHashLocked(false),
      m_bUpdatesMarked(false) {}

CCScheduler::~CCScheduler() {
    // Releases every timer and update target still held.
    unscheduleAll();
}

void CCScheduler::removeHashElement(TimerElement* element) {
    // Released from the back. The vector is cleared afterwards, so removal does not shift it
    // element by element.
    for (size_t i = element->timers.size(); i > 0; --i) {
        element->timers[i - 1]->release();
    }
    element->timers.clear();
    HASH_DEL(m_pHashForTimers, element);
    CCObject* target = element->target;
    delete element;
    // Last, since the target's destructor may call back into the scheduler.
    target->release();
}

void CCScheduler::scheduleSelector(ccScheduleSelector selector, CCObject* target, float interval,
                                   bool paused) {
    scheduleSelector(selector, target, interval, kCCRepeatForever, 0.0f, paused);
}

void CCScheduler::scheduleSelector(ccScheduleSelector selector, CCObject* target, float interval,
                                   unsigned int repeat, float delay, bool paused) {
    // A target seen for the first time gets a new element and is retained once, however many
    // timers it has.
    TimerElement* element = findByTarget(m_pHashForTimers, target);
    if (!element) {
        element = new TimerElement();
        element->target = target;
        element->timerIndex = 0;
        element->currentTimer = NULL;
        element->currentTimerSalvaged = false;
        // paused applies only when the element is made; an existing element keeps its state.
        element->paused = paused;
        element->timers.reserve(10);
        target->retain();
        HASH_ADD(hh, m_pHashForTimers, target, sizeof(element->target), element);
    } else {
        // When the selector is already scheduled on the target, only its interval changes. Repeat,
        // delay and paused are ignored, and no second timer is made.
        for (CCTimer* timer : element->timers) {
            if (timer->getSelector() == selector) {
                timer->setInterval(interval);
                return;
            }
        }
    }

    // The array keeps the creation reference.
    CCTimer* timer = new CCTimer();
    timer->initWithTarget(this, target, selector, interval, repeat, delay);
    element->timers.push_back(timer);
}

void CCScheduler::unscheduleSelector(ccScheduleSelector selector, CCObject* target) {
    if (!target || !selector) {
        return;
    }
    TimerElement* element = findByTarget(m_pHashForTimers, target);
    if (!element) {
        return;
    }
    // Since scheduleSelector keeps one timer per selector, the first match is the only one.
    for (size_t i = 0; i < element->timers.size(); ++i) {
        if (element->timers[i]->getSelector() == selector) {
            removeTimerAt(element, i);
            return;
        }
    }
}

void CCScheduler::unscheduleTimer(CCTimer* timer) {
    // Matching is by pointer identity, so another timer for the same selector on the target is
    // left alone.
    CCObject* target = timer->m_pTarget;
    TimerElement* element = findByTarget(m_pHashForTimers, target);
    if (!element) {
        return;
    }
    for (size_t i = 0; i < element->timers.size(); ++i) {
        if (element->timers[i] == timer) {
            removeTimerAt(element, i);
            return;
        }
    }
}

void CCScheduler::removeTimerAt(TimerElement* element, size_t index) {
    CCTimer* timer = element->timers[index];
    // A timer removed from inside its own callback stays alive until the call returns.
    if (timer == element->currentTimer && !element->currentTimerSalvaged) {
        timer->retain();
        element->currentTimerSalvaged = true;
    }
    element->timers.erase(element->timers.begin() + static_cast<std::ptrdiff_t>(index));
    timer->release();
    // Example: with the walk at index 2, removing index 1 or 2 sets it to 1, and the loop's
    // increment then reaches the timer that was at index 3.
    if (element->timerIndex >= static_cast<int>(index)) {
        element->timerIndex--;
    }
    // An emptied element is removed now, unless update() is walking it; in that case the walk
    // removes it after moving on to the next element.
    if (element->timers.empty()) {
        if (m_pCurrentTarget == element) {
            m_bCurrentTargetSalvaged = true;
        } else {
            removeHashElement(element);
        }
    }
}

void CCScheduler::priorityIn(UpdateEntry** list, CCObject* target, int priority, bool paused) {
    UpdateEntry* entry = m_pUpdateEntries->make(target, priority, paused);
    // After every entry of equal priority, so equal priorities run in scheduling order.
    UpdateEntry* at = *list;
    // Example: with priorities 1, 3, 3, 5 in the list, a new 3 goes between the second 3 and the
    // 5.
    while (at && at->priority <= priority) {
        at = at->next;
    }
    if (at) {
        DL_PREPEND_ELEM(*list, at, entry);
    } else {
        DL_APPEND(*list, entry);
    }
    addUpdateRecord(list, entry);
}

void CCScheduler::appendIn(UpdateEntry** list, CCObject* target, bool paused) {
    // The priority-0 list needs no search: appending keeps scheduling order.
    UpdateEntry* entry = m_pUpdateEntries->make(target, 0, paused);
    DL_APPEND(*list, entry);
    addUpdateRecord(list, entry);
}

void CCScheduler::addUpdateRecord(UpdateEntry** list, UpdateEntry* entry) {
    UpdateRecord* record = new UpdateRecord();
    record->list = list;
    record->entry = entry;
    record->target = entry->target;
    // Retained once per record; removeUpdateFromHash releases it.
    entry->target->retain();
    HASH_ADD(hh, m_pHashForUpdates, target, sizeof(record->target), record);
}

void CCScheduler::scheduleUpdateForTarget(CCObject* target, int priority, bool paused) {
    UpdateRecord* record = findByTarget(m_pHashForUpdates, target);
    // A target that is already scheduled keeps its priority and list. Only paused is set, and any
    // pending removal mark is cleared.
    if (record) {
        record->entry->paused = paused;
        record->entry->markedForDeletion = false;
        return;
    }
    if (priority == 0) {
        appendIn(&m_pUpdates0List, target, paused);
    } else if (priority < 0) {
        priorityIn(&m_pUpdatesNegList, target, priority, paused);
    } else {
        priorityIn(&m_pUpdatesPosList, target, priority, paused);
    }
}

void CCScheduler::removeUpdateFromHash(UpdateEntry* entry) {
    UpdateRecord* record = findByTarget(m_pHashForUpdates, entry->target);
    if (!record) {
        return;
    }
    // Checks that the entry is linked before unlinking it.
    if (record->entry->prev == NULL)
        ccFailAssertion("(element->entry)->prev != NULL", "removeUpdateFromHash");
    DL_DELETE(*record->list, record->entry);
    // The entry goes back to the pool and the record is deleted before the target is released
    // last, as in removeHashElement.
    m_pUpdateEntries->free(record->entry);
    CCObject* target = record->target;
    HASH_DEL(m_pHashForUpdates, record);
    delete record;
    target->release();
}

void CCScheduler::unscheduleUpdateForTarget(const CCObject* target) {
    if (!target) {
        return;
    }
    UpdateRecord* record = findByTarget(m_pHashForUpdates, target);
    if (!record) {
        return;
    }
    // While update() walks the lists, unlinking would invalidate its saved next pointer, so the
    // removal is only marked.
    if (m_bUpdateHashLocked) {
        record->entry->markedForDeletion = true;
        m_bUpdatesMarked = true;
    } else {
        removeUpdateFromHash(record->entry);
    }
}

void CCScheduler::unscheduleAllForTarget(CCObject* target) {
    if (!target) {
        return;
    }
    TimerElement* element = findByTarget(m_pHashForTimers, target);
    if (element) {
        bool currentInArray = false;
        for (CCTimer* timer : element->timers) {
            if (timer == element->currentTimer) {
                currentInArray = true;
                break;
            }
        }
        // The running timer is retained once so it outlives its own callback; update() releases it
        // after the call.
        if (currentInArray && !element->currentTimerSalvaged) {
            element->currentTimer->retain();
            element->currentTimerSalvaged = true;
        }
        // Popping from the back avoids shifting the vector. timerIndex is not adjusted, because
        // the walk's bound check against the now empty vector ends its loop.
        while (!element->timers.empty()) {
            CCTimer* timer = element->timers.back();
            element->timers.pop_back();
            timer->release();
        }
        if (m_pCurrentTarget == element) {
            m_bCurrentTargetSalvaged = true;
        } else {
            removeHashElement(element);
        }
    }
    // Only the address is used from here on: the target may be gone already.
    unscheduleUpdateForTarget(target);
}

void CCScheduler::unscheduleAll() {
    // INT_MIN takes in every priority.
    unscheduleAllWithMinPriority(INT_MIN);
}

void CCScheduler::unscheduleAllWithMinPriority(int minPriority) {
    for (TimerElement* element = m_pHashForTimers; element != NULL;) {
        // The next element is read first, because unscheduling can free this one.
        TimerElement* next = static_cast<TimerElement*>(element->hh.next);
        unscheduleAllForTarget(element->target);
        element = next;
    }

    UpdateEntry* entry = NULL;
    UpdateEntry* tmp = NULL;
    // The negative list is swept only for a negative minPriority; the zero list whenever
    // minPriority is at most 0.
    if (minPriority < 0) {
        DL_FOREACH_SAFE(m_pUpdatesNegList, entry, tmp) {
            if (entry->priority >= minPriority) {
                unscheduleUpdateForTarget(entry->target);
            }
        }
    }
    if (minPriority <= 0) {
        DL_FOREACH_SAFE(m_pUpdates0List, entry, tmp) {
            unscheduleUpdateForTarget(entry->target);
        }
    }
    // Example: minPriority 1 keeps every negative and zero update and removes the positives of 1
    // and up.
    DL_FOREACH_SAFE(m_pUpdatesPosList, entry, tmp) {
        if (entry->priority >= minPriority) {
            unscheduleUpdateForTarget(entry->target);
        }
    }
}

void CCScheduler::pauseTarget(CCObject* target) { setTargetPaused(target, true); }

void CCScheduler::resumeTarget(CCObject* target) { setTargetPaused(target, false); }

// Applies to both timers and updates. A target with neither is ignored, and nothing new is made
// for it.
void CCScheduler::setTargetPaused(CCObject* target, bool paused) {
    TimerElement* element = findByTarget(m_pHashForTimers, target);
    if (element) {
        element->paused = paused;
    }
    UpdateRecord* record = findByTarget(m_pHashForUpdates, target);
    if (record) {
        record->entry->paused = paused;
    }
}

void CCScheduler::update(float dt) {
    m_bUpdateHashLocked = true;

    // Example: a time scale of 0.5 turns a 0.016 s frame into 0.008 s for every update and timer.
    if (m_fTimeScale != 1.0f) {
        dt *= m_fTimeScale;
    }

    // Removals are only marked while locked, so the saved next entry stays valid.
    UpdateEntry* entry = NULL;
    UpdateEntry* tmp = NULL;
    // Negative priorities run first, then zero, then positive.
    UpdateEntry** lists[] = {&m_pUpdatesNegList, &m_pUpdates0List, &m_pUpdatesPosList};
    for (UpdateEntry** list : lists) {
        // An update scheduled during the walk is linked at once, so it may run in this same tick
        // if it lands after the saved next entry.
        DL_FOREACH_SAFE(*list, entry, tmp) {
            if (!entry->paused && !entry->markedForDeletion) {
                entry->target->update(dt);
            }
        }
    }

    // The timer walk takes no lock; removals during it go through the salvaged flags.
    for (TimerElement* element = m_pHashForTimers; element != NULL;) {
        m_pCurrentTarget = element;
        m_bCurrentTargetSalvaged = false;

        if (!element->paused) {
            // The count is read again on every step: callbacks may add or remove timers.
            for (element->timerIndex = 0; element->timerIndex < static_cast<int>(element->timers.size());
                 ++element->timerIndex) {
                element->currentTimer = element->timers[static_cast<size_t>(element->timerIndex)];
                element->currentTimerSalvaged = false;
                element->currentTimer->update(dt);
                if (element->currentTimerSalvaged) {
                    element->currentTimer->release();
                }
                element->currentTimer = NULL;
            }
        }

        // The next element is fetched before the current one can be removed.
        element = static_cast<TimerElement*>(element->hh.next);

        // Only an element emptied during its own walk is removed here; one refilled by a callback
        // stays.
        if (m_bCurrentTargetSalvaged && m_pCurrentTarget->timers.empty()) {
            removeHashElement(m_pCurrentTarget);
        }
    }
    // The last current element may have been freed; nothing may match it any more.
    m_pCurrentTarget = NULL;

    // One walk, as ever: a mark made while it runs, behind it, waits for the next tick.
    if (m_bUpdatesMarked) {
        m_bUpdatesMarked = false;
        for (UpdateEntry** list : lists) {
            DL_FOREACH_SAFE(*list, entry, tmp) {
                if (entry->markedForDeletion) {
                    removeUpdateFromHash(entry);
                }
            }
        }
    }

    // Unlocked last, so removals after the tick unlink at once.
    m_bUpdateHashLocked = false;
    m_pCurrentTarget = NULL;
}

} // namespace cc
