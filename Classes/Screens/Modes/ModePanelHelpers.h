#pragma once

// What the mode screens share: the home menu's panel stack and label texts.

#include <map>
#include <string>

#include "label_nodes/CCLabelTTF.h"

class TransitionDelegate;

namespace modescreens {

// Pushed at the middle of the home menu; nothing without a home menu or a panel.
void pushPanel(TransitionDelegate* panel);
void popPanel();

inline void setText(cc::CCLabelTTF* label, const std::string& text)
{
    if (label)
        label->setString(text.c_str());
}

// A layout member kept by name, when it is of the class; null otherwise.
template <class T>
T* memberOf(const std::map<std::string, cc::CCNode*>& members, const char* name)
{
    auto found = members.find(name);
    return found == members.end() ? nullptr : dynamic_cast<T*>(found->second);
}

} // namespace modescreens
