#pragma once

#include "base_nodes/CCNode.h"
#include "ccTypes.h"

namespace cc {

// Filled convex polygons with optional outlines, kept as coloured triangles in one
// vertex buffer and drawn with one call. Edges are drawn as strips whose texture
// coordinates carry the edge normal, so the length-texture program keeps them crisp.
class CCDrawNode : public CCNode {
public:
    // An autoreleased node, or null when init fails.
    static CCDrawNode* create();
    CCDrawNode();
    ~CCDrawNode() override;
    bool init() override;

    // Appends a polygon: the fill as a fan from the first point (so only convex
    // polygons fill correctly) and a strip along every edge, in the border colour
    // when the border is visible (width and alpha above 0), else half a unit wide in
    // the fill colour. Fewer than 3 points are refused and add nothing.
    void drawPolygon(CCPoint* verts, unsigned int count, const ccColor4F& fillColor, float borderWidth,
                     const ccColor4F& borderColor);

    void draw() override;

    ccBlendFunc getBlendFunc() const { return m_sBlendFunc; }
    void setBlendFunc(const ccBlendFunc& blendFunc) { m_sBlendFunc = blendFunc; }

protected:
    // Room for n more vertices: grows by at least the current capacity. False, with
    // nothing changed, when the memory cannot be had.
    bool ensureCapacity(unsigned int n);
    // Uploads a changed buffer and draws every triangle.
    void render();

    GLuint m_uVao;
    GLuint m_uVbo;
    unsigned int m_uBufferCapacity;
    GLsizei m_nBufferCount;
    ccV2F_C4B_T2F* m_pBuffer;
    ccBlendFunc m_sBlendFunc;
    bool m_bDirty;

private:
    CCDrawNode(const CCDrawNode&) = delete;
    CCDrawNode& operator=(const CCDrawNode&) = delete;
};

} // namespace cc
