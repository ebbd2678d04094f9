#pragma once

#include <string>

#include "label_nodes/CCLabelTTF.h"

// Writes the text into a layout label that may be missing.
inline void setLabelText(cc::CCLabelTTF* label, const std::string& text)
{
    if (label)
        label->setString(text.c_str());
}
