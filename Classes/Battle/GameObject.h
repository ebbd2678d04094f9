#pragma once

#include <memory>
#include <string>

#include "base_nodes/CCNode.h"
#include "Data/ObjectAttribute.h"

// Everything that lives on the battle field: a node that may own one attribute record.
// It carries a colour and an opacity, so that fading a health bar fades what it holds.
class GameObject : public cc::CCNodeRGBA {
public:
    GameObject();
    ~GameObject() override;

    virtual std::string getClassName() { return "GameObject"; }
    virtual void handleCollision() {}
    void update(float) override {}

    ObjectAttribute* getAttribute() const { return m_Attribute.get(); }
    // Takes ownership; the previous record is deleted.
    void setAttribute(ObjectAttribute* attribute) { m_Attribute.reset(attribute); }

private:
    std::unique_ptr<ObjectAttribute> m_Attribute;
};
