/*
 * Keeps a node's components in a dictionary keyed by component name, created on the first add, and
 * drives their attach, detach and per-frame update. add sets the owner and then calls onEnter.
 * Each removal path holds its own reference and goes through detach, which calls onExit and then
 * clears the owner. visit updates only the components whose owner is still this container's node.
 */
#include "support/component/CCComponentContainer.h"

#include <vector>

#include "base_nodes/CCNode.h"
#include "cocoa/CCDictionary.h"
#include "support/component/CCComponent.h"

namespace cc {

CCComponentContainer::CCComponentContainer(CCNode* owner) : m_pOwner(owner) {}

CCComponentContainer::~CCComponentContainer() {}

CCComponent* CCComponentContainer::get(const char* name) const
{
    // Before the first add there is no dictionary, so the lookup answers null; dynamic_cast also
    // turns a stored non-component into null.
    if (!m_pComponents || !name)
        return NULL;
    return dynamic_cast<CCComponent*>(m_pComponents->objectForKey(std::string(name)));
}

bool CCComponentContainer::add(CCComponent* component)
{
    if (!m_pComponents)
        m_pComponents = CCRefPtr<CCDictionary>::adopt(new CCDictionary());
    const std::string name = component->getName();
    // A taken name is refused before the component is touched, so its owner stays as it was.
    if (m_pComponents->objectForKey(name))
        return false;
    // The owner is set before onEnter, so onEnter already sees its node.
    component->setOwner(m_pOwner);
    m_pComponents->setObject(component, name);
    component->onEnter();
    return true;
}

void CCComponentContainer::detach(CCComponent* component)
{
    // onExit runs while the owner is still set; the cleared owner is what lets visit skip a
    // component removed mid-pass.
    component->onExit();
    component->setOwner(NULL);
}

bool CCComponentContainer::remove(const char* name)
{
    if (!m_pComponents || !name)
        return false;
    const std::string key = name;
    CCComponent* component = dynamic_cast<CCComponent*>(m_pComponents->objectForKey(key));
    if (!component)
        return false;
    // Held across onExit so the dictionary's release cannot free it under the call.
    CCRefPtr<CCComponent> keep(component);
    detach(component);
    m_pComponents->removeObjectForKey(key);
    return true;
}

bool CCComponentContainer::remove(CCComponent* component)
{
    if (!m_pComponents || !component)
        return false;
    CCDictElement* element = NULL;
    // The match is by identity, not name, so a different component that only shares the name gives
    // false.
    CCDICT_FOREACH(m_pComponents.get(), element)
    {
        if (element->getObject() == component) {
            CCRefPtr<CCComponent> keep(component);
            detach(component);
            m_pComponents->removeObjectForElememt(element);
            return true;
        }
    }
    return false;
}

void CCComponentContainer::removeAll()
{
    if (!m_pComponents)
        return;
    CCDictElement* element = NULL;
    CCDICT_FOREACH(m_pComponents.get(), element)
    {
        // Unlike in remove, the entry leaves the dictionary before onExit, so a get from inside
        // onExit no longer finds it.
        CCRefPtr<CCObject> keep(element->getObject());
        m_pComponents->removeObjectForElememt(element);
        if (CCComponent* component = dynamic_cast<CCComponent*>(keep.get()))
            detach(component);
    }
    if (m_pOwner)
        m_pOwner->unscheduleUpdate();
}

void CCComponentContainer::visit(float dt)
{
    if (!m_pComponents)
        return;
    // A component's update may add or remove components: walk a retained snapshot and
    // skip those detached meanwhile.
    std::vector<CCRefPtr<CCComponent>> components;
    components.reserve(m_pComponents->count());
    CCDictElement* element = NULL;
    CCDICT_FOREACH(m_pComponents.get(), element)
    {
        if (CCComponent* component = dynamic_cast<CCComponent*>(element->getObject()))
            components.emplace_back(component);
    }
    for (const CCRefPtr<CCComponent>& component : components) {
        // A component removed earlier in this pass has a null owner and is skipped; the snapshot
        // still keeps it alive until the loop ends.
        if (component->getOwner() == m_pOwner)
            component->update(dt);
    }
}

bool CCComponentContainer::isEmpty() const
{
    // A container whose dictionary was never created counts as empty.
    return !m_pComponents || m_pComponents->count() == 0;
}

} // namespace cc
