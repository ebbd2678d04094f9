#pragma once

#include <string>

#include "label_nodes/CCLabelTTF.h"

// Writes a label the layout may lack (a null label is skipped).
inline void setLabelText(cc::CCLabelTTF* label, const std::string& text)
{
    if (label)
        label->setString(text.c_str());
}

// Shows or hides a node the layout may lack.
inline void setNodeShown(cc::CCNode* node, bool visible)
{
    if (node)
        node->setVisible(visible);
}
