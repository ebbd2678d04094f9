/*
 * Empty construction and destruction; the owning pointer deletes the attribute record with the
 * object.
 */
#include "Battle/GameObject.h"

GameObject::GameObject() {}

GameObject::~GameObject() {}
