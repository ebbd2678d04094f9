#pragma once

#include <string>

#include "CCProtocols.h"
#include "base_nodes/CCAtlasNode.h"

namespace cc {

// A short text drawn from a character atlas: equal cells laid out row by row, cell 0
// showing the first character code and each next code the next cell. One quad per
// character, all drawn with one call.
class CCLabelAtlas : public CCAtlasNode, public CCLabelProtocol {
public:
    // Empty text; made with new, then initWithString, and owned by its maker.
    CCLabelAtlas();
    ~CCLabelAtlas() override;

    // Cells of itemWidth x itemHeight points; `startCharMap` is the code of cell 0.
    // False when the atlas cannot be made or the texture holds no whole cell.
    bool initWithString(const char* label, CCTexture2D* texture, unsigned int itemWidth, unsigned int itemHeight,
                        unsigned int startCharMap);

    // Rebuilds the quads from the text (also for an equal text).
    void setString(const char* label) override;
    const char* getString() override { return m_sString.c_str(); }

    void updateAtlasValues() override;

protected:
    std::string m_sString;
    unsigned int m_uMapStartChar;
};

} // namespace cc
