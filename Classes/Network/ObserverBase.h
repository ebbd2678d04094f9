#pragma once

#include <map>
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

protected:
    std::map<int, std::vector<TargetBase*>> m_observers;
};
