#pragma once

#include <string>

#include "cocoa/CCObject.h"

namespace cc {

// One registration with the notification center. Neither the target nor the object is
// retained: a target removes its observers before it is destroyed.
class CCNotificationObserver : public CCObject {
public:
    CCNotificationObserver(CCObject* target, ccObjectSelector selector, const char* name, CCObject* obj);
    virtual ~CCNotificationObserver();

    // Calls the selector on the target with obj, or with the registered object when obj is null.
    void performSelector(CCObject* obj);

    virtual CCObject* getTarget();
    virtual ccObjectSelector getSelector();
    virtual const char* getName();
    virtual CCObject* getObject();
    // Script handler id; 0 means none.
    virtual int getHandler();
    virtual void setHandler(int handler);

private:
    CCNotificationObserver(const CCNotificationObserver&) = delete;
    CCNotificationObserver& operator=(const CCNotificationObserver&) = delete;

    CCObject* m_target;
    ccObjectSelector m_selector;
    std::string m_name;
    CCObject* m_object;
    int m_nHandler;
};

} // namespace cc
