/*
 * Builds and refreshes the quads of a character-atlas label. initWithString sets up the atlas node
 * and stores the code of cell 0, then calls setString. setString stores the text, grows the atlas
 * if needed and calls updateAtlasValues, which maps each byte to a cell and writes one quad per
 * character. Content size and the quads-to-draw count follow the text length in bytes.
 */
#include "label_nodes/CCLabelAtlas.h"

#include <cstring>

#include "CCDirector.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"

namespace cc {

CCLabelAtlas::CCLabelAtlas() : m_uMapStartChar(0) {}

CCLabelAtlas::~CCLabelAtlas() {}

bool CCLabelAtlas::initWithString(const char* label, CCTexture2D* texture, unsigned int itemWidth,
                                  unsigned int itemHeight, unsigned int startCharMap)
{
    // A null text is the empty text.
    if (!label)
        label = "";
    const unsigned int length = unsigned(std::strlen(label));
    // The text length in bytes is the first atlas capacity.
    if (!CCAtlasNode::initWithTexture(texture, itemWidth, itemHeight, length))
        return false;
    // Cell numbers are taken modulo the cells per row: a texture narrower than one
    // cell has no cell to show.
    if (m_uItemsPerRow == 0)
        return false;
    m_uMapStartChar = startCharMap;
    setString(label);
    return true;
}

void CCLabelAtlas::setString(const char* label)
{
    if (!label)
        label = "";
    const unsigned int length = unsigned(std::strlen(label));
    CCTextureAtlas* atlas = getTextureAtlas();
    // The atlas only grows; a failed growth draws what fits.
    if (length > atlas->getCapacity())
        atlas->resizeCapacity(length);
    m_sString = label;
    updateAtlasValues();

    // Width is one cell per byte: 5 characters of 12-point cells give a width of 60.
    setContentSize(CCSize(float(length * m_uItemWidth), float(m_uItemHeight)));
    m_uQuadsToDraw = length;
}

void CCLabelAtlas::updateAtlasValues()
{
    CCTextureAtlas* atlas = getTextureAtlas();
    CCTexture2D* texture = atlas->getTexture();
    const unsigned int length = unsigned(m_sString.size());
    // Writes are capped at the atlas capacity, so they stay inside the quad array.
    const unsigned int count = length < atlas->getCapacity() ? length : atlas->getCapacity();
    if (count == 0 || !texture || m_uItemsPerRow == 0)
        return;

    const float textureWide = float(texture->getPixelsWide());
    const float textureHigh = float(texture->getPixelsHigh());
    // Cell sizes are in points; the scale turns them into texture pixels unless the node ignores
    // it.
    const float scale = m_bIgnoreContentScaleFactor ? 1.0f : CCDirector::sharedDirector()->getContentScaleFactor();
    const float cellWide = m_uItemWidth * scale;
    const float cellHigh = m_uItemHeight * scale;
    const ccColor4B color = {_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity};

    ccV3F_C4B_T2F_Quad* quads = atlas->getQuads();
    const unsigned char* text = reinterpret_cast<const unsigned char*>(m_sString.data());
    for (unsigned int i = 0; i < count; ++i) {
        // The subtraction wraps in unsigned char. With cell 0 at code 32 and 10 cells per row, 'A'
        // (65) is cell 33: column 3, row 3.
        const unsigned char code = static_cast<unsigned char>(text[i] - m_uMapStartChar);
        const unsigned int column = code % m_uItemsPerRow;
        const unsigned int row = code / m_uItemsPerRow;

        // Half a texel in from every side, so neighbouring cells never bleed in.
        const float left = (2 * column * cellWide + 1) / (2 * textureWide);
        const float right = left + (2 * cellWide - 2) / (2 * textureWide);
        const float top = (2 * row * cellHigh + 1) / (2 * textureHigh);
        const float bottom = top + (2 * cellHigh - 2) / (2 * textureHigh);

        // Vertices use unscaled point sizes, laid side by side, with y running from 0 at the
        // bottom to the item height at the top.
        const float x0 = float(i * m_uItemWidth);
        const float x1 = float((i + 1) * m_uItemWidth);
        const float y1 = float(m_uItemHeight);
        ccV3F_C4B_T2F_Quad& quad = quads[i];
        quad.tl = {{x0, y1, 0}, color, {left, top}};
        quad.tr = {{x1, y1, 0}, color, {right, top}};
        quad.bl = {{x0, 0, 0}, color, {left, bottom}};
        quad.br = {{x1, 0, 0}, color, {right, bottom}};
    }

    // The total quad count only rises here, never falls.
    atlas->setDirty(true);
    if (count > atlas->getTotalQuads())
        atlas->increaseTotalQuadsWith(count - atlas->getTotalQuads());
}

} // namespace cc
