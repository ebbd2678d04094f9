/*
 * Draws equal cells of one atlas texture as quads tinted by a single uniform colour.
 * initWithTexture builds the node's own CCTextureAtlas, derives the blend function and opacity
 * handling from the texture's premultiplied alpha, counts the cells that fit per row and column,
 * and picks the uniform-colour shader. draw sends the displayed colour and opacity as u_color and
 * draws the first m_uQuadsToDraw quads. The colour setters keep the colour as given in
 * m_tColorUnmodified and pass the base class a copy scaled by opacity when opacity modifies RGB,
 * so every opacity change re-applies the stored colour.
 */
#include "base_nodes/CCAtlasNode.h"

#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"

namespace cc {

CCAtlasNode::CCAtlasNode()
    : m_uItemsPerRow(0),
      m_uItemsPerColumn(0),
      m_uItemWidth(0),
      m_uItemHeight(0),
      m_tColorUnmodified(ccWHITE),
      m_bIsOpacityModifyRGB(false),
      m_tBlendFunc(kCCBlendFuncDefault),
      m_uQuadsToDraw(0),
      m_nUniformColor(0),
      m_bUniformColorKnown(false),
      m_bIgnoreContentScaleFactor(false)
{
}

CCAtlasNode::~CCAtlasNode() {}

bool CCAtlasNode::initWithTexture(CCTexture2D* texture, unsigned int tileWidth, unsigned int tileHeight,
                                  unsigned int itemsToRender)
{
    m_uItemWidth = tileWidth;
    m_uItemHeight = tileHeight;
    m_tColorUnmodified = ccWHITE;
    m_bIsOpacityModifyRGB = true;
    m_tBlendFunc = kCCBlendFuncDefault;

    CCRefPtr<CCTextureAtlas> atlas = CCRefPtr<CCTextureAtlas>::adopt(new CCTextureAtlas());
    const bool atlasReady = atlas->initWithTexture(texture, itemsToRender);
    // Stored even when its init fails, so getTexture and draw still see this atlas.
    m_pTextureAtlas = atlas;
    // An atlas without its quads would leave a node that can never draw its text.
    if (!atlasReady)
        return false;

    updateBlendFunc();
    updateOpacityModifyRGB();
    // Runs after the atlas is stored: getTexture, which it reads, goes through m_pTextureAtlas.
    calculateMaxItems();
    m_uQuadsToDraw = itemsToRender;

    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture_uColor));
    // Forces draw to look u_color up again in the program chosen here.
    m_bUniformColorKnown = false;
    return true;
}

void CCAtlasNode::calculateMaxItems()
{
    CCTexture2D* texture = getTexture();
    CCSize size;
    // With no texture the size stays zero and both counts come out 0.
    if (texture)
        size = m_bIgnoreContentScaleFactor ? texture->getContentSizeInPixels() : texture->getContentSize();
    // A cell of no size fits nowhere; dividing by it would not give a count.
    m_uItemsPerColumn = m_uItemHeight ? static_cast<unsigned int>(static_cast<int>(size.height / m_uItemHeight)) : 0;
    // Example: a 256 x 128 texture cut into 32 x 16 cells gives 8 per row and 8 per column; a
    // width of 100 with 32-wide cells gives 3, the fraction dropped.
    m_uItemsPerRow = m_uItemWidth ? static_cast<unsigned int>(static_cast<int>(size.width / m_uItemWidth)) : 0;
}

void CCAtlasNode::updateAtlasValues() {}

void CCAtlasNode::draw()
{
    if (!m_pTextureAtlas)
        return;
    ccGLEnable(m_eGLServerState);
    CCGLProgram* program = getShaderProgram();
    program->use();
    program->setUniformsForBuiltins();
    // The location is read once per program and reused on every later draw.
    if (!m_bUniformColorKnown) {
        m_nUniformColor = glGetUniformLocation(program->getProgram(), "u_color");
        m_bUniformColorKnown = true;
    }
    ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
    GLfloat colors[4] = {_displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f,
                         _displayedOpacity / 255.0f};
    // Bytes become 0..1 floats, e.g. colour (255, 128, 0) at opacity 128 gives about (1.0, 0.502,
    // 0.0, 0.502).
    program->setUniformLocationWith4fv(m_nUniformColor, colors, 1);
    m_pTextureAtlas->drawNumberOfQuads(m_uQuadsToDraw, 0);
}

const ccColor3B& CCAtlasNode::getColor()
{
    // The base colour is the opacity-scaled copy here, so the colour as last set is returned
    // instead.
    if (m_bIsOpacityModifyRGB)
        return m_tColorUnmodified;
    return CCNodeRGBA::getColor();
}

void CCAtlasNode::setColor(const ccColor3B& color)
{
    ccColor3B tmp = color;
    m_tColorUnmodified = color;
    if (m_bIsOpacityModifyRGB) {
        // Example: red 200 at displayed opacity 128 becomes 200 * 128 / 255 = 100 in integer
        // arithmetic.
        tmp.r = static_cast<GLubyte>(tmp.r * _displayedOpacity / 255);
        tmp.g = static_cast<GLubyte>(tmp.g * _displayedOpacity / 255);
        tmp.b = static_cast<GLubyte>(tmp.b * _displayedOpacity / 255);
    }
    CCNodeRGBA::setColor(tmp);
}

void CCAtlasNode::setOpacity(GLubyte opacity)
{
    CCNodeRGBA::setOpacity(opacity);
    // The base call comes first because setColor scales by _displayedOpacity, which it has just
    // written.
    if (m_bIsOpacityModifyRGB)
        setColor(m_tColorUnmodified);
}

void CCAtlasNode::setOpacityModifyRGB(bool value)
{
    // Read before the flag changes, so it comes from the store that matches the old mode.
    const ccColor3B oldColor = getColor();
    m_bIsOpacityModifyRGB = value;
    setColor(oldColor);
}

bool CCAtlasNode::isOpacityModifyRGB() { return m_bIsOpacityModifyRGB; }

void CCAtlasNode::updateOpacityModifyRGB()
{
    CCTexture2D* texture = getTexture();
    // No texture counts as straight alpha, so opacity then leaves RGB alone.
    m_bIsOpacityModifyRGB = texture && texture->hasPremultipliedAlpha();
}

void CCAtlasNode::updateBlendFunc()
{
    CCTexture2D* texture = getTexture();
    // Premultiplied textures keep the default blend; straight alpha, or no texture, gets
    // kCCBlendFuncStraightAlpha.
    m_tBlendFunc = texture && texture->hasPremultipliedAlpha() ? kCCBlendFuncDefault : kCCBlendFuncStraightAlpha;
}

CCTextureAtlas* CCAtlasNode::getTextureAtlas() { return m_pTextureAtlas.get(); }
void CCAtlasNode::setTextureAtlas(CCTextureAtlas* textureAtlas) { m_pTextureAtlas.reset(textureAtlas); }

ccBlendFunc CCAtlasNode::getBlendFunc() { return m_tBlendFunc; }
void CCAtlasNode::setBlendFunc(ccBlendFunc blendFunc) { m_tBlendFunc = blendFunc; }

unsigned int CCAtlasNode::getQuadsToDraw() { return m_uQuadsToDraw; }
void CCAtlasNode::setQuadsToDraw(unsigned int quadsToDraw) { m_uQuadsToDraw = quadsToDraw; }

CCTexture2D* CCAtlasNode::getTexture() { return m_pTextureAtlas ? m_pTextureAtlas->getTexture() : NULL; }

void CCAtlasNode::setTexture(CCTexture2D* texture)
{
    // Without an atlas there is nothing to hold the texture, and the call changes nothing.
    if (!m_pTextureAtlas)
        return;
    m_pTextureAtlas->setTexture(texture);
    updateBlendFunc();
    updateOpacityModifyRGB();
}

} // namespace cc
