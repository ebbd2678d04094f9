#pragma once

#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"

namespace cc {

class CCArray;
class CCNotificationObserver;

// Named events delivered synchronously to registered observers, in registration order.
// Main thread only.
class CCNotificationCenter : public CCObject {
public:
    CCNotificationCenter();
    virtual ~CCNotificationCenter();

    // The one program-wide center, created on first use.
    static CCNotificationCenter* sharedNotificationCenter();
    static void purgeNotificationCenter();

    // One registration per (target, name): a repeated call changes nothing, whatever the
    // selector and object. A non-null obj filters the posts this observer receives.
    void addObserver(CCObject* target, ccObjectSelector selector, const char* name, CCObject* obj);
    void removeObserver(CCObject* target, const char* name);
    // Returns how many observers were removed.
    int removeAllObservers(CCObject* target);

    // Observers added during a post first hear the next one; observers removed during a
    // post still hear this one if they come later in the order.
    void postNotification(const char* name);
    void postNotification(const char* name, CCObject* obj);

private:
    CCNotificationCenter(const CCNotificationCenter&) = delete;
    CCNotificationCenter& operator=(const CCNotificationCenter&) = delete;

    bool observerExisted(CCObject* target, const char* name) const;

    CCRefPtr<CCArray> m_observers;
};

} // namespace cc
