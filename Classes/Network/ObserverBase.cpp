/*
 * Keeps a map in each registry from an int type to the targets observing it, plus one process-wide
 * list of every live registry so a target can be dropped from all of them at once. Construction
 * and destruction keep that list current. addObserver skips null targets, type -1 and duplicates.
 * removeObserver erases lists left empty, so the map only ever holds non-empty lists.
 */
#include "Network/ObserverBase.h"

#include <algorithm>

#include "Network/TargetBase.h"

namespace {

// Never destroyed, so targets that outlive static destruction can still leave it.
std::vector<ObserverBase*>& liveRegistries()
{
    static std::vector<ObserverBase*>* s_registries = new std::vector<ObserverBase*>();
    return *s_registries;
}

} // namespace

ObserverBase::ObserverBase() { liveRegistries().push_back(this); }

ObserverBase::~ObserverBase()
{
    std::vector<ObserverBase*>& live = liveRegistries();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void ObserverBase::addObserver(TargetBase* target, int type)
{
    if (!target || type == -1)
        return;
    std::vector<TargetBase*>& list = m_observers[type];
    if (std::find(list.begin(), list.end(), target) == list.end())
        list.push_back(target);
}

void ObserverBase::removeObserver(TargetBase* target)
{
    for (auto it = m_observers.begin(); it != m_observers.end();) {
        std::vector<TargetBase*>& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), target), list.end());
        // erase returns the next iterator; advancing from an erased position would be undefined.
        it = list.empty() ? m_observers.erase(it) : std::next(it);
    }
}

bool ObserverBase::isObserving(const TargetBase* target, int type) const
{
    auto found = m_observers.find(type);
    return found != m_observers.end() &&
           std::find(found->second.begin(), found->second.end(), target) != found->second.end();
}

std::vector<TargetBase*> ObserverBase::observersOf(int type) const
{
    auto found = m_observers.find(type);
    // Returns a copy, so a caller can walk it while targets are added or removed.
    return found == m_observers.end() ? std::vector<TargetBase*>() : found->second;
}

void ObserverBase::forgetTargetEverywhere(TargetBase* target)
{
    for (ObserverBase* registry : liveRegistries())
        registry->ObserverBase::removeObserver(target);
}

uint64_t ObserverBase::serialOf(const TargetBase* target) { return target->targetSerial(); }
