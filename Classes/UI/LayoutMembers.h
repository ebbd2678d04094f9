#pragma once

#include <map>
#include <string>

#include "base_nodes/CCNode.h"

// The nodes a layout offers a screen, kept by member name until the screen takes its
// members out once loaded: each as its class, or null when the name is missing or the
// node is of another class. Not retained: the nodes belong to the screen's own tree.
class LayoutMembers {
public:
    void offer(const char* name, cc::CCNode* node) { m_Nodes[name] = node; }

    template <class T>
    T* take(const char* name) const
    {
        auto found = m_Nodes.find(name);
        return found == m_Nodes.end() ? nullptr : dynamic_cast<T*>(found->second);
    }

private:
    std::map<std::string, cc::CCNode*> m_Nodes;
};
