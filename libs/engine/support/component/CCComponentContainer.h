#pragma once

#include "cocoa/CCRefPtr.h"

namespace cc {

class CCComponent;
class CCDictionary;
class CCNode;

// The components of one node, keyed by name. Owned by the node, not reference counted.
class CCComponentContainer {
public:
    explicit CCComponentContainer(CCNode* owner);
    virtual ~CCComponentContainer();

    // Null when no component has that name.
    virtual CCComponent* get(const char* name) const;
    // False, changing nothing, when the name is taken; otherwise attaches the component
    // (owner set, onEnter). The owner must schedule its update for components to run.
    virtual bool add(CCComponent* component);
    // False when nothing was removed.
    virtual bool remove(const char* name);
    virtual bool remove(CCComponent* component);
    // Detaches every component, then unschedules the owner's update.
    virtual void removeAll();
    // Updates every component, in the order they were added.
    virtual void visit(float dt);

    bool isEmpty() const;

private:
    CCComponentContainer(const CCComponentContainer&) = delete;
    CCComponentContainer& operator=(const CCComponentContainer&) = delete;

    void detach(CCComponent* component);

    CCRefPtr<CCDictionary> m_pComponents;
    CCNode* m_pOwner;
};

} // namespace cc
