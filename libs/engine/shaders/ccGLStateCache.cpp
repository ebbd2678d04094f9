/*
 * Mirrors a few pieces of GL state in file-level variables: the current program, the 2D texture on
 * each of the first 16 units, the blend factors, the bound vertex array object, and the enable
 * flags of attribute arrays 0 to 2. A request is forwarded to GL only when it differs from the
 * mirror. The delete functions clear any mirror entry that names the deleted object before
 * deleting it. ccGLInvalidateStateCache resets the mirror without touching GL. The vertex array
 * object calls go through extension entry points that are looked up once, and they make no GL call
 * when the entry point is missing.
 */
#include "shaders/ccGLStateCache.h"

#include <EGL/egl.h>
#include <GLES2/gl2ext.h>

#include "math/kmGL.h"

namespace cc {

namespace {

// Marks a value as unknown. It differs from 0, so even a first request for program 0 or texture 0
// reaches GL.
constexpr GLuint kNone = static_cast<GLuint>(-1);

GLuint s_uCurrentShaderProgram = kNone;
GLuint s_uCurrentBoundTexture[kCCMaxActiveTexture] = {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
                                                     kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone};
GLenum s_eBlendingSource = kNone;
GLenum s_eBlendingDest = kNone;
GLuint s_uVAO = 0;
// These start false because GL starts with every generic attribute array disabled.
bool s_bVertexAttribPosition = false;
bool s_bVertexAttribColor = false;
bool s_bVertexAttribTexCoords = false;

// The vertex array object entry point is an extension: looked up once, on first use.
PFNGLBINDVERTEXARRAYOESPROC bindVertexArrayOES() {
    // A function-local static: the lookup runs on the first call only, and its result, null
    // included, is kept for every later call.
    static PFNGLBINDVERTEXARRAYOESPROC fn =
        reinterpret_cast<PFNGLBINDVERTEXARRAYOESPROC>(eglGetProcAddress("glBindVertexArrayOES"));
    return fn;
}

PFNGLGENVERTEXARRAYSOESPROC genVertexArraysOES() {
    static PFNGLGENVERTEXARRAYSOESPROC fn =
        reinterpret_cast<PFNGLGENVERTEXARRAYSOESPROC>(eglGetProcAddress("glGenVertexArraysOES"));
    return fn;
}

PFNGLDELETEVERTEXARRAYSOESPROC deleteVertexArraysOES() {
    static PFNGLDELETEVERTEXARRAYSOESPROC fn =
        reinterpret_cast<PFNGLDELETEVERTEXARRAYSOESPROC>(eglGetProcAddress("glDeleteVertexArraysOES"));
    return fn;
}

void SetBlending(GLenum sfactor, GLenum dfactor) {
    // The factors (GL_ONE, GL_ZERO) give source x 1 + destination x 0, which is the source pixel
    // unchanged, so turning blending off draws the same result.
    if (sfactor == GL_ONE && dfactor == GL_ZERO) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(sfactor, dfactor);
    }
}

// `cached` is the mirror for array `index`. GL is called only when the wanted state differs from
// it, and the mirror is updated afterwards.
void setVertexAttrib(bool& cached, bool enabled, GLuint index) {
    if (enabled == cached) {
        return;
    }
    if (enabled) {
        glEnableVertexAttribArray(index);
    } else {
        glDisableVertexAttribArray(index);
    }
    cached = enabled;
}

} // namespace

// kmGLFreeAll frees the matrix stacks; the rest only resets the mirrors, so GL keeps its state
// while the cache forgets it.
void ccGLInvalidateStateCache() {
    kmGLFreeAll();
    s_uCurrentShaderProgram = kNone;
    for (GLuint& texture : s_uCurrentBoundTexture) {
        texture = kNone;
    }
    s_eBlendingSource = kNone;
    s_eBlendingDest = kNone;
    s_uVAO = 0;
    s_bVertexAttribPosition = false;
    s_bVertexAttribColor = false;
    s_bVertexAttribTexCoords = false;
}

void ccGLUseProgram(GLuint program) {
    if (program != s_uCurrentShaderProgram) {
        s_uCurrentShaderProgram = program;
        glUseProgram(program);
    }
}

void ccGLDeleteProgram(GLuint program) {
    // GL may give a deleted name to a new program. Forgetting the name here makes a later
    // ccGLUseProgram with that name reach GL.
    if (program == s_uCurrentShaderProgram) {
        s_uCurrentShaderProgram = kNone;
    }
    glDeleteProgram(program);
}

void ccGLBlendFunc(GLenum sfactor, GLenum dfactor) {
    // A change in either factor is enough: (SRC_ALPHA, ONE) after (SRC_ALPHA, ONE_MINUS_SRC_ALPHA)
    // reaches GL.
    if (sfactor != s_eBlendingSource || dfactor != s_eBlendingDest) {
        s_eBlendingSource = sfactor;
        s_eBlendingDest = dfactor;
        SetBlending(sfactor, dfactor);
    }
}

void ccGLBindTexture2D(GLuint textureId) {
    ccGLBindTexture2DN(0, textureId);
}

void ccGLBindTexture2DN(GLuint textureUnit, GLuint textureId) {
    // Units from 16 up have no mirror entry, so every bind on them reaches GL. When a bind is
    // skipped, the active unit stays wherever the last bind left it.
    if (textureUnit < kCCMaxActiveTexture) {
        if (s_uCurrentBoundTexture[textureUnit] == textureId) {
            return;
        }
        s_uCurrentBoundTexture[textureUnit] = textureId;
    }
    glActiveTexture(GL_TEXTURE0 + textureUnit);
    glBindTexture(GL_TEXTURE_2D, textureId);
}

void ccGLDeleteTexture(GLuint textureId) {
    // GL unbinds a deleted texture from every unit, so every unit's entry goes.
    for (GLuint& bound : s_uCurrentBoundTexture) {
        if (bound == textureId) {
            bound = kNone;
        }
    }
    glDeleteTextures(1, &textureId);
}

void ccGLBindVAO(GLuint vaoId) {
    if (s_uVAO != vaoId) {
        s_uVAO = vaoId;
        // The mirror changes even when the extension is missing, so repeated binds stay free.
        if (PFNGLBINDVERTEXARRAYOESPROC bind = bindVertexArrayOES()) {
            bind(vaoId);
        }
    }
}

void ccGLGenVertexArrays(GLsizei n, GLuint* arrays) {
    if (PFNGLGENVERTEXARRAYSOESPROC gen = genVertexArraysOES()) {
        gen(n, arrays);
    } else {
        // Without the extension, every name handed back is 0, the default array state.
        for (GLsizei i = 0; i < n; ++i) {
            arrays[i] = 0;
        }
    }
}

void ccGLDeleteVertexArrays(GLsizei n, const GLuint* arrays) {
    for (GLsizei i = 0; i < n; ++i) {
        // Only the array that is currently bound resets the mirror.
        if (arrays[i] != 0 && arrays[i] == s_uVAO) {
            s_uVAO = 0;
        }
    }
    if (PFNGLDELETEVERTEXARRAYSOESPROC del = deleteVertexArraysOES()) {
        del(n, arrays);
    }
}

void ccGLEnableVertexAttribs(unsigned int flags) {
    // Attribute array enables belong to the bound vertex array object, and these flags mirror the
    // default one, so the default is bound first.
    ccGLBindVAO(0);
    // Example: flags 5 (position and texture coordinates) enables arrays 0 and 2, and disables
    // array 1 if it was on.
    setVertexAttrib(s_bVertexAttribPosition, (flags & kCCVertexAttribFlag_Position) != 0, 0);
    setVertexAttrib(s_bVertexAttribColor, (flags & kCCVertexAttribFlag_Color) != 0, 1);
    setVertexAttrib(s_bVertexAttribTexCoords, (flags & kCCVertexAttribFlag_TexCoords) != 0, 2);
}

void ccGLEnable(ccGLServerState flags) {
    (void)flags;
}

void ccSetProjectionMatrixDirty() {}

} // namespace cc
