#pragma once

#include <GLES2/gl2.h>

namespace cc {

// Bits of ccGLEnableVertexAttribs: attribute arrays 0 (position), 1 (colour), 2 (texture
// coordinates).
enum {
    kCCVertexAttribFlag_None = 0,
    kCCVertexAttribFlag_Position = 1 << 0,
    kCCVertexAttribFlag_Color = 1 << 1,
    kCCVertexAttribFlag_TexCoords = 1 << 2,
    kCCVertexAttribFlag_PosColorTex = kCCVertexAttribFlag_Position | kCCVertexAttribFlag_Color |
                                      kCCVertexAttribFlag_TexCoords
};

// Server state a node records for its draws.
enum ccGLServerState {
    CC_GL_ALL = 0
};

// Texture units whose binding is cached; binds on higher units always reach GL.
inline constexpr GLuint kCCMaxActiveTexture = 16;

// The engine changes these GL states only through the functions below, which remember
// the last value given to GL and skip the GL call when a request repeats it. Main (GL)
// thread only.

// Frees the matrix stacks and forgets every cached value, without any GL call.
void ccGLInvalidateStateCache();

void ccGLUseProgram(GLuint program);
// Forgets the program if it is the current one, then deletes it.
void ccGLDeleteProgram(GLuint program);

// (GL_ONE, GL_ZERO) switches blending off instead of setting the factors.
void ccGLBlendFunc(GLenum sfactor, GLenum dfactor);

// Binds on unit 0.
void ccGLBindTexture2D(GLuint textureId);
// Leaves the active texture unit at textureUnit when it binds.
void ccGLBindTexture2DN(GLuint textureUnit, GLuint textureId);
// Forgets the texture on every unit that has it bound, then deletes it.
void ccGLDeleteTexture(GLuint textureId);

void ccGLBindVAO(GLuint vaoId);
// Vertex array objects are an extension in GLES 2: without it, generated names are 0.
void ccGLGenVertexArrays(GLsizei n, GLuint* arrays);
// Forgets a deleted array that is bound (GL falls back to the default array state).
void ccGLDeleteVertexArrays(GLsizei n, const GLuint* arrays);

// Leaves any bound vertex array object first: the cache tracks the default array state.
void ccGLEnableVertexAttribs(unsigned int flags);

// Kept for callers; has no effect.
void ccGLEnable(ccGLServerState flags);
void ccSetProjectionMatrixDirty();

} // namespace cc
