#pragma once

#include <string>

#include "cocoa/CCObject.h"

namespace cc {

class CCNode;

// Base of the named parts a node can carry; the node's container forwards its
// per-frame update to them.
class CCComponent : public CCObject {
public:
    CCComponent();
    ~CCComponent() override;

    virtual bool init();
    // Called when the component is attached to a node, and when it is detached.
    virtual void onEnter();
    virtual void onExit();

    const char* getName() const { return m_strName.c_str(); }
    void setName(const char* name) { m_strName = name ? name : ""; }

    // The node the component is attached to; not retained.
    CCNode* getOwner() const { return m_pOwner; }
    void setOwner(CCNode* owner) { m_pOwner = owner; }

protected:
    CCNode* m_pOwner;
    std::string m_strName;
};

} // namespace cc
