#pragma once

#include "CCProtocols.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCRefPtr.h"

namespace cc {

class CCTexture2D;
class CCTextureAtlas;

// A node drawn as equal cells cut from one atlas texture, all tinted with one uniform
// colour. Subclasses fill the quads in updateAtlasValues; the node draws the first
// `getQuadsToDraw()` of them.
class CCAtlasNode : public CCNodeRGBA, public CCTextureProtocol {
public:
    CCAtlasNode();
    ~CCAtlasNode() override;

    // Cells of tileWidth x tileHeight pixels; room for itemsToRender quads. False when
    // the atlas cannot hold that many.
    bool initWithTexture(CCTexture2D* texture, unsigned int tileWidth, unsigned int tileHeight,
                         unsigned int itemsToRender);

    void draw() override;

    const ccColor3B& getColor() override;
    void setColor(const ccColor3B& color) override;
    void setOpacity(GLubyte opacity) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override;

    virtual CCTextureAtlas* getTextureAtlas();
    virtual void setTextureAtlas(CCTextureAtlas* textureAtlas);
    ccBlendFunc getBlendFunc() override;
    void setBlendFunc(ccBlendFunc blendFunc) override;
    virtual unsigned int getQuadsToDraw();
    virtual void setQuadsToDraw(unsigned int quadsToDraw);
    // Rebuilds the quads; nothing here.
    virtual void updateAtlasValues();
    CCTexture2D* getTexture() override;
    // Re-derives the blend function and opacity handling from the texture's alpha.
    void setTexture(CCTexture2D* texture) override;

    // Measure the texture in pixels instead of points when counting cells.
    void setIgnoreContentScaleFactor(bool ignore) { m_bIgnoreContentScaleFactor = ignore; }

    unsigned int getItemsPerRow() const { return m_uItemsPerRow; }
    unsigned int getItemsPerColumn() const { return m_uItemsPerColumn; }

protected:
    void calculateMaxItems();
    // Blend function and opacity handling that suit the texture's alpha.
    void updateBlendFunc();
    void updateOpacityModifyRGB();

    unsigned int m_uItemsPerRow;
    unsigned int m_uItemsPerColumn;
    unsigned int m_uItemWidth;
    unsigned int m_uItemHeight;
    ccColor3B m_tColorUnmodified;
    CCRefPtr<CCTextureAtlas> m_pTextureAtlas;
    bool m_bIsOpacityModifyRGB;
    ccBlendFunc m_tBlendFunc;
    unsigned int m_uQuadsToDraw;
    // Looked up at the first draw: making the node does not build its program.
    GLint m_nUniformColor;
    bool m_bUniformColorKnown;
    bool m_bIgnoreContentScaleFactor;
};

} // namespace cc
