/*
 * Component defaults: no owner until attached, init succeeds, and enter and exit do nothing.
 */
#include "support/component/CCComponent.h"

namespace cc {

CCComponent::CCComponent() : m_pOwner(NULL) {}

CCComponent::~CCComponent() {}

bool CCComponent::init() { return true; }

void CCComponent::onEnter() {}

void CCComponent::onExit() {}

} // namespace cc
