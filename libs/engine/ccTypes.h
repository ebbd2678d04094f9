#pragma once

// Plain value types shared by everything that draws: colours, vertices, quads and
// blend factors. Vertex records are packed exactly as they go to GL.

#include <GLES2/gl2.h>

#include <cstddef>

namespace cc {

// A colour of three unsigned bytes.
struct _ccColor3B {
    GLubyte r;
    GLubyte g;
    GLubyte b;
};
typedef _ccColor3B ccColor3B;

inline constexpr ccColor3B ccc3(GLubyte r, GLubyte g, GLubyte b) { return ccColor3B{r, g, b}; }
inline bool ccc3BEqual(const ccColor3B& a, const ccColor3B& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

inline constexpr ccColor3B ccWHITE{255, 255, 255};

// A colour of four unsigned bytes.
struct _ccColor4B {
    GLubyte r;
    GLubyte g;
    GLubyte b;
    GLubyte a;
};
typedef _ccColor4B ccColor4B;

inline constexpr ccColor4B ccc4(GLubyte r, GLubyte g, GLubyte b, GLubyte a) { return ccColor4B{r, g, b, a}; }

// A colour of four floats, each 0..1.
struct _ccColor4F {
    GLfloat r;
    GLfloat g;
    GLfloat b;
    GLfloat a;
};
typedef _ccColor4F ccColor4F;

inline constexpr ccColor4F ccc4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { return ccColor4F{r, g, b, a}; }
inline ccColor4F ccc4FFromccc3B(ccColor3B c) { return ccColor4F{c.r / 255.f, c.g / 255.f, c.b / 255.f, 1.f}; }
inline ccColor4F ccc4FFromccc4B(ccColor4B c) { return ccColor4F{c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f}; }
// A colour channel as a byte: x 255, truncated toward zero, low 8 bits. Values far out
// of range (and NaN) are clamped first instead of converting undefinedly.
inline GLubyte ccColorByte(GLfloat channel)
{
    // Clamped (NaN to the low end) without branches: particles convert four a vertex.
    GLfloat scaled = channel * 255.0f;
    scaled = scaled > -2147483520.0f ? scaled : -2147483520.0f;
    scaled = scaled < 2147483520.0f ? scaled : 2147483520.0f;
    return static_cast<GLubyte>(static_cast<unsigned int>(static_cast<int>(scaled)) & 0xFFu);
}
inline ccColor4B ccc4BFromccc4F(ccColor4F c)
{
    return ccColor4B{ccColorByte(c.r), ccColorByte(c.g), ccColorByte(c.b), ccColorByte(c.a)};
}
inline bool ccc4FEqual(ccColor4F a, ccColor4F b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

struct _ccVertex2F {
    GLfloat x;
    GLfloat y;
};
typedef _ccVertex2F ccVertex2F;

struct _ccVertex3F {
    GLfloat x;
    GLfloat y;
    GLfloat z;
};
typedef _ccVertex3F ccVertex3F;

// Texture coordinates.
struct _ccTex2F {
    GLfloat u;
    GLfloat v;
};
typedef _ccTex2F ccTex2F;

// A 2D vertex with colour and texture coordinates: 20 bytes.
struct _ccV2F_C4B_T2F {
    ccVertex2F vertices;
    ccColor4B colors;
    ccTex2F texCoords;
};
typedef _ccV2F_C4B_T2F ccV2F_C4B_T2F;

// A triangle of such vertices.
struct _ccV2F_C4B_T2F_Triangle {
    ccV2F_C4B_T2F a;
    ccV2F_C4B_T2F b;
    ccV2F_C4B_T2F c;
};
typedef _ccV2F_C4B_T2F_Triangle ccV2F_C4B_T2F_Triangle;

// A 3D vertex with colour and texture coordinates: 24 bytes.
struct _ccV3F_C4B_T2F {
    ccVertex3F vertices;
    ccColor4B colors;
    ccTex2F texCoords;
};
typedef _ccV3F_C4B_T2F ccV3F_C4B_T2F;

// The unit of atlases, sprites, labels, tile layers and particles: 96 bytes.
struct _ccV3F_C4B_T2F_Quad {
    ccV3F_C4B_T2F tl;
    ccV3F_C4B_T2F bl;
    ccV3F_C4B_T2F tr;
    ccV3F_C4B_T2F br;
};
typedef _ccV3F_C4B_T2F_Quad ccV3F_C4B_T2F_Quad;

// Indices drawing each of `quads` packed quads as two triangles, (top-left,
// bottom-left, top-right) and (bottom-right, top-right, bottom-left): 6 per quad.
inline void ccFillQuadIndices(GLushort* indices, unsigned int quads)
{
    for (unsigned int i = 0; i < quads; ++i) {
        const GLushort first = static_cast<GLushort>(i * 4);
        GLushort* index = indices + static_cast<size_t>(i) * 6;
        index[0] = first;
        index[1] = first + 1;
        index[2] = first + 2;
        index[3] = first + 3;
        index[4] = first + 2;
        index[5] = first + 1;
    }
}

static_assert(sizeof(ccV2F_C4B_T2F) == 20, "vertex records go to GL unchanged");
static_assert(sizeof(ccV3F_C4B_T2F) == 24, "vertex records go to GL unchanged");
static_assert(sizeof(ccV3F_C4B_T2F_Quad) == 96, "quads go to GL unchanged");

// Source and destination factors of GL blending.
struct _ccBlendFunc {
    GLenum src;
    GLenum dst;
};
typedef _ccBlendFunc ccBlendFunc;

// Premultiplied colour over the destination: the default of textured nodes.
inline constexpr ccBlendFunc kCCBlendFuncDefault = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
// Straight (not premultiplied) colour over the destination.
inline constexpr ccBlendFunc kCCBlendFuncStraightAlpha = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};

} // namespace cc
