#pragma once

// The two-phase creation every screen and widget class shares: construct, init, and
// autorelease; null (the object deleted) when init fails.
template <class T>
T* createNode()
{
    T* node = new T();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}
