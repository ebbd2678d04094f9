/*
 * Keeps an ordered list of observers and delivers named posts to them synchronously. Each observer
 * is a (target, name) pair with a selector and an optional object filter. addObserver refuses a
 * second registration of the same pair, and the remove methods find entries by target and name.
 * postNotification walks a copy of the list, so callbacks can change it. The shared center is made
 * lazily and destroyed only through purgeNotificationCenter.
 */
#include "support/CCNotificationCenter.h"

#include <cstring>

#include "cocoa/CCArray.h"
#include "support/CCNotificationObserver.h"

namespace cc {

namespace {

CCNotificationCenter* s_sharedNotificationCenter = nullptr;

CCNotificationObserver* observerAt(CCArray* observers, unsigned int index)
{
    return static_cast<CCNotificationObserver*>(observers->objectAtIndex(index));
}

} // namespace

CCNotificationCenter::CCNotificationCenter() : m_observers(CCRefPtr<CCArray>::adopt(new CCArray(3))) {}

CCNotificationCenter::~CCNotificationCenter() {}

CCNotificationCenter* CCNotificationCenter::sharedNotificationCenter()
{
    if (s_sharedNotificationCenter == nullptr) {
        s_sharedNotificationCenter = new CCNotificationCenter();
    }
    return s_sharedNotificationCenter;
}

void CCNotificationCenter::purgeNotificationCenter()
{
    // The static is cleared before the release, so a later sharedNotificationCenter call makes a
    // new center and never returns the released one.
    CCNotificationCenter* center = s_sharedNotificationCenter;
    s_sharedNotificationCenter = nullptr;
    if (center != nullptr) {
        center->release();
    }
}

bool CCNotificationCenter::observerExisted(CCObject* target, const char* name) const
{
    const unsigned int count = m_observers->count();
    for (unsigned int i = 0; i < count; ++i) {
        CCNotificationObserver* observer = observerAt(m_observers.get(), i);
        // Names compare by content and targets by address.
        if (observer->getTarget() == target && std::strcmp(observer->getName(), name) == 0) {
            return true;
        }
    }
    return false;
}

void CCNotificationCenter::addObserver(CCObject* target, ccObjectSelector selector, const char* name, CCObject* obj)
{
    if (observerExisted(target, name)) {
        return;
    }
    CCRefPtr<CCNotificationObserver> observer =
        CCRefPtr<CCNotificationObserver>::adopt(new CCNotificationObserver(target, selector, name, obj));
    m_observers->addObject(observer.get());
}

void CCNotificationCenter::removeObserver(CCObject* target, const char* name)
{
    const unsigned int count = m_observers->count();
    for (unsigned int i = 0; i < count; ++i) {
        CCNotificationObserver* observer = observerAt(m_observers.get(), i);
        if (observer->getTarget() == target && std::strcmp(observer->getName(), name) == 0) {
            // addObserver keeps each (target, name) pair unique, so the first match is the only
            // one and the walk can stop.
            m_observers->removeObjectAtIndex(i);
            return;
        }
    }
}

int CCNotificationCenter::removeAllObservers(CCObject* target)
{
    int removed = 0;
    unsigned int i = 0;
    while (i < m_observers->count()) {
        // On removal the later entries shift down one, so i stays put. Targets [A, A, B] with A
        // removed check index 0 three times and return 2.
        if (observerAt(m_observers.get(), i)->getTarget() == target) {
            m_observers->removeObjectAtIndex(i);
            ++removed;
        } else {
            ++i;
        }
    }
    return removed;
}

void CCNotificationCenter::postNotification(const char* name)
{
    postNotification(name, nullptr);
}

void CCNotificationCenter::postNotification(const char* name, CCObject* obj)
{
    // Deliver from a snapshot that retains every observer, so callbacks may add or remove
    // observers (even this center's last one) without disturbing the walk.
    CCRefPtr<CCArray> snapshot = CCRefPtr<CCArray>::adopt(new CCArray(m_observers->count()));
    snapshot->addObjectsFromArray(m_observers.get());

    const unsigned int count = snapshot->count();
    for (unsigned int i = 0; i < count; ++i) {
        CCNotificationObserver* observer = observerAt(snapshot.get(), i);
        if (std::strcmp(observer->getName(), name) != 0) {
            continue;
        }
        CCObject* filter = observer->getObject();
        // A post is delivered when its object matches the filter or either one is null. An
        // observer filtering on X skips a post with Y, but it hears a post with null and then
        // receives X.
        if (obj != filter && filter != nullptr && obj != nullptr) {
            continue;
        }
        // Script handlers would go to a script engine; none exists, and nothing sets one.
        if (observer->getHandler() != 0) {
            continue;
        }
        observer->performSelector(obj);
    }
}

} // namespace cc
