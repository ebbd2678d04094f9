#pragma once

#include <GLES2/gl2.h>

#include "ccTypes.h"
#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"

namespace cc {

class CCTexture2D;

// Quads of one texture kept in memory and in a GL vertex buffer, with a fixed index
// buffer that makes two triangles of every quad; any leading run of quads is drawn
// with one call. The quads in use are always the first `getTotalQuads()` ones.
//
// Indices are 16-bit, so an atlas holds at most kMaxQuads quads. Requests that would
// write outside the array (an index past the capacity, an insertion into a full
// atlas or past the quads in use, a removal past them) are refused with a log line.
class CCTextureAtlas : public CCObject {
public:
    // Four vertices per quad must stay addressable by 16-bit indices.
    static constexpr unsigned int kMaxQuads = 65536 / 4;

    CCTextureAtlas();
    ~CCTextureAtlas() override;

    // An autoreleased atlas, or null when it cannot be made.
    static CCTextureAtlas* createWithTexture(CCTexture2D* texture, unsigned int capacity);

    // Retains the texture (null allowed) and makes room for `capacity` zeroed quads; the
    // GL buffers follow at the first draw. False, holding nothing, when the capacity is
    // beyond kMaxQuads or the memory cannot be had.
    bool initWithTexture(CCTexture2D* texture, unsigned int capacity);

    // Copies the quad to `index`; the quads in use grow to cover it.
    void updateQuad(const ccV3F_C4B_T2F_Quad* quad, unsigned int index)
    {
        if (ccV3F_C4B_T2F_Quad* target = quadForWriting(index))
            *target = *quad;
    }
    // The quad at `index` for the caller to write, as updateQuad would (taken into use,
    // atlas dirty); null past the capacity. Inline: batched sprites write a quad each.
    ccV3F_C4B_T2F_Quad* quadForWriting(unsigned int index)
    {
        if (index >= m_uCapacity) {
            refuseQuad(index);
            return NULL;
        }
        if (index + 1 > m_uTotalQuads)
            m_uTotalQuads = index + 1;
        m_bDirty = true;
        return m_pQuads + index;
    }
    // Moves the quads from `index` up one place and copies the quad in.
    void insertQuad(const ccV3F_C4B_T2F_Quad* quad, unsigned int index);
    // Moves the quads after `index` down one place.
    void removeQuadAtIndex(unsigned int index);
    void removeAllQuads();
    // Takes the next `amount` quads into use as they are.
    void increaseTotalQuadsWith(unsigned int amount);

    // Keeps the existing quads up to the new capacity and zeroes the new ones. On
    // failure (beyond kMaxQuads, no memory, no GL buffer) the atlas is left exactly as
    // it was and false is returned.
    bool resizeCapacity(unsigned int newCapacity);

    void drawQuads();
    // Draws n quads from `start`, uploading the quads first when they changed.
    void drawNumberOfQuads(unsigned int n, unsigned int start);

    virtual unsigned int getTotalQuads();
    virtual unsigned int getCapacity();
    virtual CCTexture2D* getTexture();
    // Retains the new texture, releases the old.
    virtual void setTexture(CCTexture2D* texture);
    // The quad array; marks the atlas dirty, since the caller may write through it.
    virtual ccV3F_C4B_T2F_Quad* getQuads();
    // Replaces the array pointer only. The array must hold `getCapacity()` quads and be
    // allocated with malloc; the atlas frees it. The previous array is the caller's.
    virtual void setQuads(ccV3F_C4B_T2F_Quad* quads);

    bool isDirty() const { return m_bDirty; }
    void setDirty(bool dirty) { m_bDirty = dirty; }
    // Read-only view that leaves the dirty flag alone.
    const ccV3F_C4B_T2F_Quad* quads() const { return m_pQuads; }
    const GLushort* indices() const { return m_pIndices; }

private:
    CCTextureAtlas(const CCTextureAtlas&) = delete;
    CCTextureAtlas& operator=(const CCTextureAtlas&) = delete;

    void refuseQuad(unsigned int index);
    void setupIndices();
    // Creates the buffers (and vertex array object) and fills them from memory; false
    // when GL runs out of memory.
    bool setupVBOandVAO();
    bool hasGL() const { return m_pBuffersVBO[0] != 0; }
    // Re-specifies both buffers at the current capacity; false when GL runs out of memory.
    bool mapBuffers();
    void freeGL();
    // Vertex attribute pointers into the bound vertex buffer.
    void bindAttributes();
    // Copies quads [0, count) into the vertex buffer.
    void upload(unsigned int count);

    GLushort* m_pIndices;
    GLuint m_uVAOname;
    GLuint m_pBuffersVBO[2];  // vertex buffer, index buffer
    bool m_bDirty;
    unsigned int m_uTotalQuads;
    unsigned int m_uCapacity;
    // How many leading quads the vertex buffer holds since the last upload.
    unsigned int m_uUploadedQuads;
    CCRefPtr<CCTexture2D> m_pTexture;
    ccV3F_C4B_T2F_Quad* m_pQuads;
};

} // namespace cc
