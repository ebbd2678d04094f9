/*
 * Keeps a CPU array of quads and a matching index array for one texture and draws ranges of them
 * as indexed triangles. The GL buffers are made lazily at the first draw; after that the quad
 * buffer is refreshed only when an edit set the dirty flag or a draw reaches past what was last
 * uploaded. Inserting, removing and handing out the quad pointer mark the atlas dirty.
 * resizeCapacity reallocates both arrays and, once GL buffers exist, resizes them too, restoring
 * the old arrays if GL runs out of memory. Without vertex array objects each draw binds the
 * buffers and attributes itself.
 */
#include "textures/CCTextureAtlas.h"

#include <EGL/egl.h>
#include <GLES2/gl2ext.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "CCDirector.h"
#include "platform/CCCommon.h"
#include "shaders/CCGLProgram.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTexture2D.h"

namespace cc {

namespace {

// Buffer mapping is an extension, looked up once; without it the atlas uploads with
// glBufferData.
struct MapBufferEntryPoints {
    // Null when the lookup failed; upload maps only when both are found.
    PFNGLMAPBUFFEROESPROC map;
    PFNGLUNMAPBUFFEROESPROC unmap;
};

const MapBufferEntryPoints& mapBufferEntryPoints()
{
    // Looked up once, on the first upload, and kept for the life of the process.
    static const MapBufferEntryPoints entryPoints = {
        reinterpret_cast<PFNGLMAPBUFFEROESPROC>(eglGetProcAddress("glMapBufferOES")),
        reinterpret_cast<PFNGLUNMAPBUFFEROESPROC>(eglGetProcAddress("glUnmapBufferOES")),
    };
    return entryPoints;
}

constexpr size_t kQuadBytes = sizeof(ccV3F_C4B_T2F_Quad);
// Six indices per quad: two triangles sharing a diagonal.
constexpr size_t kIndexBytesPerQuad = 6 * sizeof(GLushort);

// True when GL reports that a buffer could not be given its storage.
bool glRanOutOfMemory() { return glGetError() == GL_OUT_OF_MEMORY; }

} // namespace

CCTextureAtlas::CCTextureAtlas()
    : m_pIndices(NULL),
      m_uVAOname(0),
      m_pBuffersVBO{0, 0},
      m_bDirty(false),
      m_uTotalQuads(0),
      m_uCapacity(0),
      m_uUploadedQuads(0),
      m_pQuads(NULL)
{
}

CCTextureAtlas::~CCTextureAtlas()
{
    std::free(m_pQuads);
    std::free(m_pIndices);
    freeGL();
}

void CCTextureAtlas::freeGL()
{
    if (m_pBuffersVBO[0] || m_pBuffersVBO[1])
        glDeleteBuffers(2, m_pBuffersVBO);
    m_pBuffersVBO[0] = m_pBuffersVBO[1] = 0;
    if (m_uVAOname) {
        ccGLDeleteVertexArrays(1, &m_uVAOname);
        m_uVAOname = 0;
    }
}

CCTextureAtlas* CCTextureAtlas::createWithTexture(CCTexture2D* texture, unsigned int capacity)
{
    CCTextureAtlas* atlas = new CCTextureAtlas();
    // On success the caller gets an autoreleased atlas; on failure it is released and NULL
    // returned.
    if (atlas->initWithTexture(texture, capacity)) {
        atlas->autorelease();
        return atlas;
    }
    atlas->release();
    return NULL;
}

bool CCTextureAtlas::initWithTexture(CCTexture2D* texture, unsigned int capacity)
{
    if (capacity > kMaxQuads) {
        CCLogRefusal("texture atlas", "capacity %u is beyond the %u quads 16-bit indices reach", capacity, kMaxQuads);
        return false;
    }
    m_uTotalQuads = 0;
    m_uCapacity = capacity;
    m_pTexture.reset(texture);

    // An atlas of no quads (a label before its text) holds no memory until it grows.
    if (capacity > 0) {
        // calloc zeroes the quads and refuses a count times size that would overflow.
        m_pQuads = static_cast<ccV3F_C4B_T2F_Quad*>(std::calloc(capacity, kQuadBytes));
        m_pIndices = static_cast<GLushort*>(std::calloc(capacity, kIndexBytesPerQuad));
    }
    if (capacity > 0 && (!m_pQuads || !m_pIndices)) {
        CCLogRefusal("texture atlas", "no memory for %u quads", capacity);
    } else {
        setupIndices();
        // The GL buffers are made at the first draw: a layout makes many atlases (every
        // label) whose quads change before anything is drawn, or that are never drawn.
        m_uUploadedQuads = 0;
        m_bDirty = true;
        return true;
    }
    // The failure path leaves an atlas of capacity 0 with no texture, freeing whichever array did
    // get allocated.
    std::free(m_pQuads);
    std::free(m_pIndices);
    m_pQuads = NULL;
    m_pIndices = NULL;
    m_uCapacity = 0;
    m_pTexture = nullptr;
    return false;
}

void CCTextureAtlas::setupIndices()
{
    ccFillQuadIndices(m_pIndices, m_uCapacity);
}

void CCTextureAtlas::bindAttributes()
{
    // Stride is one vertex; with a buffer bound, the last argument is a byte offset into that
    // buffer, not a pointer.
    glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, sizeof(ccV3F_C4B_T2F),
                          reinterpret_cast<const GLvoid*>(offsetof(ccV3F_C4B_T2F, vertices)));
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ccV3F_C4B_T2F),
                          reinterpret_cast<const GLvoid*>(offsetof(ccV3F_C4B_T2F, colors)));
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, sizeof(ccV3F_C4B_T2F),
                          reinterpret_cast<const GLvoid*>(offsetof(ccV3F_C4B_T2F, texCoords)));
}

bool CCTextureAtlas::setupVBOandVAO()
{
    glGetError();  // a stale error must not read as ours
    // Without the vertex array extension the name stays 0 and draws set the attributes.
    ccGLGenVertexArrays(1, &m_uVAOname);
    if (m_uVAOname)
        ccGLBindVAO(m_uVAOname);
    glGenBuffers(2, m_pBuffersVBO);

    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    // The whole capacity is uploaded, unused quads included.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_uCapacity * kQuadBytes), m_pQuads, GL_DYNAMIC_DRAW);
    // Attribute state is recorded in the vertex array when one exists; otherwise drawNumberOfQuads
    // sets it at each draw.
    if (m_uVAOname) {
        glEnableVertexAttribArray(kCCVertexAttrib_Position);
        glEnableVertexAttribArray(kCCVertexAttrib_Color);
        glEnableVertexAttribArray(kCCVertexAttrib_TexCoords);
        bindAttributes();
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
    // Indices change only with capacity, hence static.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m_uCapacity * kIndexBytesPerQuad), m_pIndices, GL_STATIC_DRAW);

    // The vertex array is unbound before the element buffer, because the element binding is vertex
    // array state and unbinding it first would clear what was just recorded.
    if (m_uVAOname)
        ccGLBindVAO(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_uUploadedQuads = m_uCapacity;
    // Only GL_OUT_OF_MEMORY counts as failure; any other error is read and discarded here.
    return !glRanOutOfMemory();
}

bool CCTextureAtlas::mapBuffers()
{
    glGetError();
    // Unbound first so the element buffer binds below do not change the vertex array; the buffer
    // names stay the same, so the vertex array still points at them.
    ccGLBindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_uCapacity * kQuadBytes), m_pQuads, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m_uCapacity * kIndexBytesPerQuad), m_pIndices, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    m_uUploadedQuads = m_uCapacity;
    return !glRanOutOfMemory();
}

void CCTextureAtlas::refuseQuad(unsigned int index)
{
    CCLogRefusal("texture atlas", "quad %u refused, the capacity is %u", index, m_uCapacity);
}

void CCTextureAtlas::insertQuad(const ccV3F_C4B_T2F_Quad* quad, unsigned int index)
{
    // A full atlas or a gap is refused; index equal to the total appends.
    if (m_uTotalQuads >= m_uCapacity || index > m_uTotalQuads) {
        CCLogRefusal("texture atlas", "insertion at %u refused, %u of %u quads in use", index, m_uTotalQuads,
                     m_uCapacity);
        return;
    }
    // With 5 quads, inserting at 2 moves quads 2 to 4 up to 3 to 5.
    std::memmove(m_pQuads + index + 1, m_pQuads + index, (m_uTotalQuads - index) * kQuadBytes);
    m_pQuads[index] = *quad;
    ++m_uTotalQuads;
    m_bDirty = true;
}

void CCTextureAtlas::removeQuadAtIndex(unsigned int index)
{
    if (index >= m_uTotalQuads) {
        CCLogRefusal("texture atlas", "removal of quad %u refused, %u quads in use", index, m_uTotalQuads);
        return;
    }
    // With 5 quads, removing 1 moves quads 2 to 4 down to 1 to 3.
    std::memmove(m_pQuads + index, m_pQuads + index + 1, (m_uTotalQuads - index - 1) * kQuadBytes);
    --m_uTotalQuads;
    m_bDirty = true;
}

// Only the count is reset; memory, buffers and the dirty flag are left as they are.
void CCTextureAtlas::removeAllQuads() { m_uTotalQuads = 0; }

void CCTextureAtlas::increaseTotalQuadsWith(unsigned int amount)
{
    // Written as a subtraction, which cannot overflow since the total never exceeds the capacity:
    // capacity 10, total 8, amount 3 is refused because 3 > 2.
    if (amount > m_uCapacity - m_uTotalQuads) {
        CCLogRefusal("texture atlas", "%u more quads refused, %u of %u in use", amount, m_uTotalQuads, m_uCapacity);
        return;
    }
    m_uTotalQuads += amount;
}

bool CCTextureAtlas::resizeCapacity(unsigned int newCapacity)
{
    if (newCapacity == m_uCapacity)
        return true;
    if (newCapacity > kMaxQuads) {
        CCLogRefusal("texture atlas", "capacity %u is beyond the %u quads 16-bit indices reach", newCapacity,
                     kMaxQuads);
        return false;
    }
    ccV3F_C4B_T2F_Quad* quads = static_cast<ccV3F_C4B_T2F_Quad*>(std::calloc(newCapacity, kQuadBytes));
    GLushort* indices = static_cast<GLushort*>(std::calloc(newCapacity, kIndexBytesPerQuad));
    // A new capacity of 0 may give null arrays, which is accepted.
    if (newCapacity > 0 && (!quads || !indices)) {
        std::free(quads);
        std::free(indices);
        CCLogRefusal("texture atlas", "no memory to grow from %u to %u quads", m_uCapacity, newCapacity);
        return false;
    }
    // Shrinking keeps only the first newCapacity quads.
    const unsigned int kept = newCapacity < m_uCapacity ? newCapacity : m_uCapacity;
    if (kept > 0)
        std::memcpy(quads, m_pQuads, kept * kQuadBytes);

    ccV3F_C4B_T2F_Quad* oldQuads = m_pQuads;
    GLushort* oldIndices = m_pIndices;
    const unsigned int oldCapacity = m_uCapacity;
    m_pQuads = quads;
    m_pIndices = indices;
    m_uCapacity = newCapacity;
    setupIndices();
    // Once GL buffers exist they are resized to match; on failure the old arrays, still untouched,
    // are restored and uploaded again so the buffers match the old capacity.
    if (hasGL() && !mapBuffers()) {
        CCLogRefusal("texture atlas", "GL has no memory to grow from %u to %u quads", oldCapacity, newCapacity);
        std::free(m_pQuads);
        std::free(m_pIndices);
        m_pQuads = oldQuads;
        m_pIndices = oldIndices;
        m_uCapacity = oldCapacity;
        mapBuffers();
        m_bDirty = true;
        return false;
    }
    std::free(oldQuads);
    std::free(oldIndices);
    // Shrinking clamps the total: 8 quads in use and a new capacity of 5 leaves 5.
    if (m_uTotalQuads > newCapacity)
        m_uTotalQuads = newCapacity;
    m_bDirty = true;
    return true;
}

unsigned int CCTextureAtlas::getTotalQuads() { return m_uTotalQuads; }
unsigned int CCTextureAtlas::getCapacity() { return m_uCapacity; }
CCTexture2D* CCTextureAtlas::getTexture() { return m_pTexture.get(); }
void CCTextureAtlas::setTexture(CCTexture2D* texture) { m_pTexture.reset(texture); }

ccV3F_C4B_T2F_Quad* CCTextureAtlas::getQuads()
{
    // The caller may write through the pointer, so the atlas is marked dirty before handing it
    // out.
    m_bDirty = true;
    return m_pQuads;
}

void CCTextureAtlas::setQuads(ccV3F_C4B_T2F_Quad* quads)
{
    // The atlas takes the array as its own and frees it with std::free in the destructor, so it
    // must come from malloc or calloc and hold capacity quads.
    m_pQuads = quads;
    m_bDirty = true;
}

void CCTextureAtlas::drawQuads() { drawNumberOfQuads(m_uTotalQuads, 0); }

void CCTextureAtlas::upload(unsigned int count)
{
    const GLsizeiptr bytes = GLsizeiptr(count * kQuadBytes);
    const MapBufferEntryPoints& mapping = mapBufferEntryPoints();
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    if (mapping.map && mapping.unmap) {
        // Orphaning lets GL keep drawing from the old store while we fill a new one.
        glBufferData(GL_ARRAY_BUFFER, bytes, NULL, GL_DYNAMIC_DRAW);
        // When mapping fails the quads are uploaded with glBufferData instead.
        if (void* target = mapping.map(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES)) {
            std::memcpy(target, m_pQuads, size_t(bytes));
            mapping.unmap(GL_ARRAY_BUFFER);
        } else {
            glBufferData(GL_ARRAY_BUFFER, bytes, m_pQuads, GL_DYNAMIC_DRAW);
        }
    } else {
        glBufferData(GL_ARRAY_BUFFER, bytes, m_pQuads, GL_DYNAMIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // drawNumberOfQuads compares this with the quads a draw needs.
    m_uUploadedQuads = count;
}

void CCTextureAtlas::drawNumberOfQuads(unsigned int n, unsigned int start)
{
    // Only quads inside the capacity exist in memory and in the buffers.
    if (start >= m_uCapacity || !m_pTexture)
        return;
    // Capacity 10, start 8 and n 5 draw only 2 quads.
    if (n > m_uCapacity - start)
        n = m_uCapacity - start;
    if (n == 0)
        return;
    // Buffers are made at the first draw; on failure the partly made GL objects are freed and
    // nothing is drawn, so the next draw tries again.
    if (!hasGL() && !setupVBOandVAO()) {
        CCLogRefusal("texture atlas", "GL has no memory for %u quads", m_uCapacity);
        freeGL();
        return;
    }

    ccGLBindTexture2D(m_pTexture->getName());

    // The buffer holds only what was last uploaded: a longer draw uploads again even
    // when nothing changed.
    const unsigned int needed = start + n;
    // The upload covers quads 0 to start plus n, not just the drawn range: 4 uploaded, start 2 and
    // n 5 uploads 7.
    if (m_bDirty || needed > m_uUploadedQuads) {
        upload(needed);
        m_bDirty = false;
    }

    // A byte offset into the index buffer: start 3 is 3 times 12 = 36 bytes.
    const GLvoid* firstIndex = reinterpret_cast<const GLvoid*>(start * kIndexBytesPerQuad);
    if (m_uVAOname) {
        ccGLBindVAO(m_uVAOname);
        glDrawElements(GL_TRIANGLES, GLsizei(n * 6), GL_UNSIGNED_SHORT, firstIndex);
    } else {
        // Without a vertex array the attributes and both buffers are set at each draw and unbound
        // afterwards, so no buffer stays bound for later GL calls.
        ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
        glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
        bindAttributes();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
        glDrawElements(GL_TRIANGLES, GLsizei(n * 6), GL_UNSIGNED_SHORT, firstIndex);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    // Counts one draw call for each glDrawElements.
    ++g_uNumberOfDraws;
}

} // namespace cc
