#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class TargetBase;

// Targets by message type, each list in registration order without duplicates.
// Main thread only.
class ObserverBase {
public:
    ObserverBase();
    ObserverBase(const ObserverBase&) = delete;
    ObserverBase& operator=(const ObserverBase&) = delete;
    virtual ~ObserverBase();

    // Appends the target to the type's list unless it is there already; type -1 and a
    // null target are ignored.
    virtual void addObserver(TargetBase* target, int type);
    // Removes the target from every list.
    virtual void removeObserver(TargetBase* target);

    bool isObserving(const TargetBase* target, int type) const;
    // A copy of the type's list (empty when there is none).
    std::vector<TargetBase*> observersOf(int type) const;

    // Called by a target's destructor: removes it from every live registry.
    static void forgetTargetEverywhere(TargetBase* target);

    // Calls `call` on every observer of the message that is an Interface, in list order,
    // over a copy of the list: each only while it is still registered, since one
    // observer's callback may finish (and free) another.
    template <class Interface, class Call>
    void relayToObservers(int message, Call call)
    {
        std::vector<std::pair<TargetBase*, uint64_t>> targets;
        for (TargetBase* target : observersOf(message))
            targets.emplace_back(target, serialOf(target));
        for (const auto& entry : targets) {
            if (!isObserving(entry.first, message) || serialOf(entry.first) != entry.second)
                continue;
            if (Interface* observer = dynamic_cast<Interface*>(entry.first))
                call(observer);
        }
    }

protected:
    static uint64_t serialOf(const TargetBase* target);

    std::map<int, std::vector<TargetBase*>> m_observers;
};
