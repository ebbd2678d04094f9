/*
 * Collects coloured triangles in a growable client buffer and draws them all from one vertex array
 * object and buffer. init allocates the first 512 vertices, creates the VAO and VBO, and records
 * the ccV2F_C4B_T2F attribute layout once. drawPolygon grows the buffer through ensureCapacity,
 * appends fill and edge triangles, and sets m_bDirty. draw sets server state, program and blend
 * function and then calls render, which re-uploads the whole buffer only when dirty and draws
 * every vertex added so far. The VAO and VBO exist only after a successful init, so drawing needs
 * init first.
 */
#include "draw_nodes/CCDrawNode.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "CCDirector.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "support/CCPointExtension.h"

namespace cc {

namespace {

// Counted in vertices, not triangles or bytes.
constexpr unsigned int kInitialCapacity = 512;

ccVertex2F v2f(const CCPoint& p) { return ccVertex2F{p.x, p.y}; }

ccTex2F t2f(const CCPoint& p) { return ccTex2F{p.x, p.y}; }

// Turns a vector a quarter turn counter-clockwise: (1, 0) becomes (0, 1).
CCPoint perp(const CCPoint& p) { return CCPoint(-p.y, p.x); }

float dot(const CCPoint& a, const CCPoint& b) { return a.x * b.x + a.y * b.y; }

} // namespace

CCDrawNode::CCDrawNode()
    : m_uVao(0),
      m_uVbo(0),
      m_uBufferCapacity(0),
      m_nBufferCount(0),
      m_pBuffer(NULL),
      m_sBlendFunc(kCCBlendFuncDefault),
      m_bDirty(false)
{
}

CCDrawNode::~CCDrawNode()
{
    // The client copy goes first, then the GL buffer and the vertex array.
    free(m_pBuffer);
    m_pBuffer = NULL;
    glDeleteBuffers(1, &m_uVbo);
    m_uVbo = 0;
    ccGLDeleteVertexArrays(1, &m_uVao);
    ccGLBindVAO(0);
    m_uVao = 0;
}

// On a failed init the node is deleted at once, before it is ever autoreleased.
CCDrawNode* CCDrawNode::create()
{
    CCDrawNode* node = new CCDrawNode();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return NULL;
}

bool CCDrawNode::init()
{
    m_sBlendFunc = kCCBlendFuncDefault;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionLengthTextureColor));
    // With nothing buffered and no capacity, the growth rule gives 0 + max(0, 512) = 512 vertices.
    if (!ensureCapacity(kInitialCapacity))
        return false;

    ccGLGenVertexArrays(1, &m_uVao);
    ccGLBindVAO(m_uVao);

    glGenBuffers(1, &m_uVbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_uVbo);
    // GL gets storage for the whole capacity, not only the used part.
    glBufferData(GL_ARRAY_BUFFER, sizeof(ccV2F_C4B_T2F) * m_uBufferCapacity, m_pBuffer, GL_STREAM_DRAW);

    const GLsizei stride = sizeof(ccV2F_C4B_T2F);
    // These pointers are set while the VAO and VBO are bound, so the VAO keeps them for render.
    glEnableVertexAttribArray(kCCVertexAttrib_Position);
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const GLvoid*>(offsetof(ccV2F_C4B_T2F, vertices)));
    glEnableVertexAttribArray(kCCVertexAttrib_Color);
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const GLvoid*>(offsetof(ccV2F_C4B_T2F, colors)));
    glEnableVertexAttribArray(kCCVertexAttrib_TexCoords);
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const GLvoid*>(offsetof(ccV2F_C4B_T2F, texCoords)));

    glBindBuffer(GL_ARRAY_BUFFER, 0);
    ccGLBindVAO(0);

    // The first render uploads the buffer even before any polygon is added.
    m_bDirty = true;
    return true;
}

bool CCDrawNode::ensureCapacity(unsigned int n)
{
    // Summed in size_t so that a large n cannot wrap the unsigned count.
    const size_t needed = size_t(m_nBufferCount) + n;
    if (needed <= m_uBufferCapacity)
        return true;
    // At least doubles: holding 500 of 512, asking for 30 gives 512 + max(512, 30) = 1024; asking
    // for 2000 gives 2512.
    const size_t capacity = size_t(m_uBufferCapacity) + std::max<size_t>(m_uBufferCapacity, n);
    // The count is a GLsizei: beyond it GL could not draw the triangles anyway.
    if (capacity > size_t(INT32_MAX) / sizeof(ccV2F_C4B_T2F))
        return false;
    // realloc leaves the old block in place when it fails, so m_pBuffer and the capacity stay
    // valid on a false return.
    void* grown = realloc(m_pBuffer, capacity * sizeof(ccV2F_C4B_T2F));
    if (!grown)
        return false;
    m_pBuffer = static_cast<ccV2F_C4B_T2F*>(grown);
    // The limit checked above keeps the new capacity within an int.
    m_uBufferCapacity = static_cast<unsigned int>(capacity);
    return true;
}

void CCDrawNode::drawPolygon(CCPoint* verts, unsigned int count, const ccColor4F& fillColor, float borderWidth,
                             const ccColor4F& borderColor)
{
    // Fewer points leave no polygon: the triangle counts below would go negative.
    if (!verts || count < 3 || count > (UINT32_MAX - 6) / 9)
        return;

    struct Extrude {
        CCPoint offset;
        CCPoint normal;
    };
    // One corner record per vertex: the miter offset and the normal of the edge leaving that
    // vertex.
    std::vector<Extrude> extrude(count);
    for (unsigned int i = 0; i < count; ++i) {
        // Adding count before subtracting 1 makes i = 0 wrap to the last vertex without going
        // below zero.
        const CCPoint v0 = verts[(count + i - 1) % count];
        const CCPoint v1 = verts[i];
        const CCPoint v2 = verts[(i + 1) % count];
        const CCPoint n1 = ccpNormalize(perp(v1 - v0));
        const CCPoint n2 = ccpNormalize(perp(v2 - v1));
        // The miter moves the corner one unit away from both edges.
        const float k = static_cast<float>(1.0 / (double(dot(n1, n2)) + 1.0));
        // On a straight run n1 == n2, the dot product is 1 and k is 0.5, so the offset is the unit
        // normal; at a right angle the dot product is 0 and the offset is n1 + n2, of length about
        // 1.41.
        extrude[i].offset = (n1 + n2) * k;
        extrude[i].normal = n2;
    }

    const bool outline = borderColor.a > 0.0f && borderWidth > 0.0f;
    // The fan gives count - 2 triangles and each edge gives 2, so 3(count - 2) + 6count = 9count -
    // 6 vertices; a square needs 30. The count limit above keeps this product within unsigned
    // range.
    const unsigned int vertexCount = 3 * (3 * count - 2);
    if (!ensureCapacity(vertexCount))
        return;

    const ccColor4B fill = ccc4BFromccc4F(fillColor);
    const ccColor4B border = ccc4BFromccc4F(borderColor);
    const CCPoint origin;
    // Writing starts after the vertices already buffered; put advances out one vertex per call.
    ccV2F_C4B_T2F* out = m_pBuffer + m_nBufferCount;
    auto put = [&out](const CCPoint& position, const ccColor4B& colour, const CCPoint& texCoord) {
        *out++ = ccV2F_C4B_T2F{v2f(position), colour, t2f(texCoord)};
    };

    // Without an outline the fill is pulled in half a unit so that it meets the half-unit strips
    // that straddle each edge; with one it reaches the corners.
    const float inset = outline ? 0.0f : 0.5f;
    // A fan from verts[0]: triangles (0, 1, 2), (0, 2, 3) and so on.
    for (unsigned int i = 0; i + 2 < count; ++i) {
        put(verts[0] - extrude[0].offset * inset, fill, origin);
        put(verts[i + 1] - extrude[i + 1].offset * inset, fill, origin);
        put(verts[i + 2] - extrude[i + 2].offset * inset, fill, origin);
    }

    const float width = outline ? borderWidth : 0.5f;
    const ccColor4B edgeColour = outline ? border : fill;
    // Edge i runs from vertex i to vertex j, with the last vertex joined back to the first.
    for (unsigned int i = 0; i < count; ++i) {
        const unsigned int j = (i + 1) % count;
        const CCPoint n = extrude[i].normal;
        const CCPoint inner0 = verts[i] - extrude[i].offset * width;
        const CCPoint inner1 = verts[j] - extrude[j].offset * width;
        const CCPoint outer0 = verts[i] + extrude[i].offset * width;
        const CCPoint outer1 = verts[j] + extrude[j].offset * width;
        // Inner points of an outline carry the reversed normal, so the strip is full
        // on both sides of the edge; without one they sit at length 0.
        const CCPoint innerCoord = outline ? CCPoint(-n.x, -n.y) : origin;
        // Two triangles, (inner0, inner1, outer1) and (inner0, outer0, outer1), make the quad
        // along the edge.
        put(inner0, edgeColour, innerCoord);
        put(inner1, edgeColour, innerCoord);
        put(outer1, edgeColour, n);
        put(inner0, edgeColour, innerCoord);
        put(outer0, edgeColour, n);
        put(outer1, edgeColour, n);
    }

    // Counted only after every vertex is written, so a refused polygon leaves the count as it was.
    m_nBufferCount += static_cast<GLsizei>(vertexCount);
    m_bDirty = true;
}

void CCDrawNode::draw()
{
    ccGLEnable(m_eGLServerState);
    CCGLProgram* program = getShaderProgram();
    program->use();
    program->setUniformsForBuiltins();
    ccGLBlendFunc(m_sBlendFunc.src, m_sBlendFunc.dst);
    render();
}

void CCDrawNode::render()
{
    // A full upload of the capacity also resizes the GL buffer after ensureCapacity has grown the
    // client copy.
    if (m_bDirty) {
        glBindBuffer(GL_ARRAY_BUFFER, m_uVbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof(ccV2F_C4B_T2F) * m_uBufferCapacity, m_pBuffer, GL_STREAM_DRAW);
        m_bDirty = false;
    }
    ccGLBindVAO(m_uVao);
    // All buffered polygons go out in one call, from vertex 0 up to the count.
    glDrawArrays(GL_TRIANGLES, 0, m_nBufferCount);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    g_uNumberOfDraws++;
}

} // namespace cc
