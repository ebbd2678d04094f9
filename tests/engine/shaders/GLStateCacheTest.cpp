/*
 * Checks that the ccGL state cache sends a GL call only when the requested state differs from what
 * it last sent. It records every call through the wrapped GL entry points into one shared list,
 * and each test compares that list with the expected sequence after each step. The __wrap_
 * functions append a formatted line to g_calls and then forward to the __real_ functions.
 * eglGetProcAddress is intercepted so that binding a vertex array object is recorded the same way.
 * Each test resets GL through the real entry points, so the reset itself is never logged, then
 * invalidates the cache and empties the list.
 */
#include <gtest/gtest.h>

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <cstring>
#include <string>
#include <vector>

#include "GLTest.h"
#include "shaders/ccGLStateCache.h"

using namespace cc;

// The GL entry points the cache uses are wrapped at link time for this test program
// only (see tests/CMakeLists.txt): each call is recorded, then passed on to GL.
namespace {

// Shared log of recorded GL calls, one formatted line per call, in the order they were issued.
// Tests drain it through calls() or clear it directly before leaving, so each test compares only
// its own calls.
std::vector<std::string> g_calls;

// Formats an enum as 0x followed by at least four upper-case hex digits, so 1 becomes "0x0001" and
// 771 becomes "0x0303". The 16-byte buffer also fits the longest unsigned form, "0x" plus eight
// digits plus the terminator.
std::string hex(unsigned v) {
    char buf[16];
    snprintf(buf, sizeof buf, "0x%04X", v);
    return buf;
}

// Joins the arguments with ", " between them only, so name glBlendFunc with "0x0001" and "0x0303"
// gives "glBlendFunc(0x0001, 0x0303)", and no arguments would give "name()".
void record(const char* name, std::initializer_list<std::string> args) {
    std::string line = std::string(name) + "(";
    bool first = true;
    for (const std::string& a : args) {
        line += (first ? "" : ", ") + a;
        first = false;
    }
    g_calls.push_back(line + ")");
}

// Decimal form for object names, counts and indices, so expected strings can be built from
// whatever names GL hands out.
std::string num(unsigned v) { return std::to_string(v); }

// The driver's own bind function, captured the first time glBindVertexArrayOES is looked up
// through eglGetProcAddress. It stays null until that lookup, and countingBindVertexArrayOES calls
// through it.
PFNGLBINDVERTEXARRAYOESPROC s_realBindVertexArrayOES = NULL;

void GL_APIENTRY countingBindVertexArrayOES(GLuint array) {
    record("glBindVertexArrayOES", {num(array)});
    s_realBindVertexArrayOES(array);
}

} // namespace

extern "C" {
// With the link-time wrapping these names reach the library's own functions, so SetUp and the
// tests can change GL state through them without it appearing in g_calls.
void __real_glUseProgram(GLuint);
void __real_glDeleteProgram(GLuint);
void __real_glEnable(GLenum);
void __real_glDisable(GLenum);
void __real_glBlendFunc(GLenum, GLenum);
void __real_glActiveTexture(GLenum);
void __real_glBindTexture(GLenum, GLuint);
void __real_glDeleteTextures(GLsizei, const GLuint*);
void __real_glEnableVertexAttribArray(GLuint);
void __real_glDisableVertexAttribArray(GLuint);
__eglMustCastToProperFunctionPointerType __real_eglGetProcAddress(const char*);

// Every wrapper logs before forwarding, so the logged order is the order in which the cache issued
// the calls. Enums are logged in hex and names and indices in decimal.
void __wrap_glUseProgram(GLuint p) { record("glUseProgram", {num(p)}); __real_glUseProgram(p); }
void __wrap_glDeleteProgram(GLuint p) { record("glDeleteProgram", {num(p)}); __real_glDeleteProgram(p); }
void __wrap_glEnable(GLenum cap) { record("glEnable", {hex(cap)}); __real_glEnable(cap); }
void __wrap_glDisable(GLenum cap) { record("glDisable", {hex(cap)}); __real_glDisable(cap); }
void __wrap_glBlendFunc(GLenum s, GLenum d) { record("glBlendFunc", {hex(s), hex(d)}); __real_glBlendFunc(s, d); }
void __wrap_glActiveTexture(GLenum unit) { record("glActiveTexture", {hex(unit)}); __real_glActiveTexture(unit); }
void __wrap_glBindTexture(GLenum target, GLuint t) {
    record("glBindTexture", {hex(target), num(t)});
    __real_glBindTexture(target, t);
}
void __wrap_glDeleteTextures(GLsizei n, const GLuint* t) {
    // Only the count and the first name are logged; each deletion made through the cache in these
    // tests passes a single name.
    record("glDeleteTextures", {num(static_cast<unsigned>(n)), num(t[0])});
    __real_glDeleteTextures(n, t);
}
void __wrap_glEnableVertexAttribArray(GLuint i) {
    record("glEnableVertexAttribArray", {num(i)});
    __real_glEnableVertexAttribArray(i);
}
void __wrap_glDisableVertexAttribArray(GLuint i) {
    record("glDisableVertexAttribArray", {num(i)});
    __real_glDisableVertexAttribArray(i);
}
// The real EGL lookup runs first. Only a successful lookup of glBindVertexArrayOES is swapped for
// the recording function, so a missing extension still yields null and every other name passes
// through unchanged.
__eglMustCastToProperFunctionPointerType __wrap_eglGetProcAddress(const char* name) {
    __eglMustCastToProperFunctionPointerType fn = __real_eglGetProcAddress(name);
    if (fn && std::strcmp(name, "glBindVertexArrayOES") == 0) {
        s_realBindVertexArrayOES = reinterpret_cast<PFNGLBINDVERTEXARRAYOESPROC>(fn);
        return reinterpret_cast<__eglMustCastToProperFunctionPointerType>(&countingBindVertexArrayOES);
    }
    return fn;
}
}

namespace {

using Calls = std::vector<std::string>;

// Fixture that gives each test a known GL state, an invalidated cache and an empty call log.
class GLStateCacheTest : public testsupport::GLTest {
protected:
    // Resets the program, blending, the 2D binding on units 0 and 1, and attribute arrays 0 to 2,
    // ending with unit 0 active. Invalidating afterwards makes the cache agree with GL, and
    // clearing the log means each test starts from nothing recorded.
    void SetUp() override {
        testsupport::GLTest::SetUp();
        // Start from GL's defaults and an empty cache.
        __real_glUseProgram(0);
        __real_glDisable(GL_BLEND);
        for (GLuint unit = 0; unit < 2; ++unit) {
            __real_glActiveTexture(GL_TEXTURE0 + unit);
            __real_glBindTexture(GL_TEXTURE_2D, 0);
        }
        __real_glActiveTexture(GL_TEXTURE0);
        for (GLuint i = 0; i < 3; ++i) __real_glDisableVertexAttribArray(i);
        ccGLInvalidateStateCache();
        g_calls.clear();
    }
    void TearDown() override {
        // Leave no error behind for the next test.
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    // What the cache sent to GL since the last look.
    Calls calls() {
        // Copy then clear, so each call to calls() reports only what happened since the previous
        // one.
        Calls c = g_calls;
        g_calls.clear();
        return c;
    }

    // Builds a minimal linked program; the tests only need a name that glUseProgram accepts and
    // that can be deleted.
    static GLuint makeProgram() {
        const char* vs = "attribute vec4 a_position; void main() { gl_Position = a_position; }";
        const char* fs = "precision mediump float; void main() { gl_FragColor = vec4(1.0); }";
        GLuint program = glCreateProgram();
        for (GLenum type : {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER}) {
            GLuint shader = glCreateShader(type);
            const char* src = type == GL_VERTEX_SHADER ? vs : fs;
            glShaderSource(shader, 1, &src, NULL);
            glCompileShader(shader);
            glAttachShader(program, shader);
            // Deleting an attached shader only marks it for deletion; it lives on while the
            // program holds it.
            glDeleteShader(shader);
        }
        glLinkProgram(program);
        return program;
    }

    // Reads GL state directly, to confirm that what the cache sent actually took effect.
    static GLint getInt(GLenum name) {
        GLint v = 0;
        glGetIntegerv(name, &v);
        return v;
    }
};

// The second ccGLUseProgram(p) matches the cached program, so only one call reaches GL.
TEST_F(GLStateCacheTest, ProgramIsSetOnlyWhenItChanges) {
    GLuint p = makeProgram();
    GLuint q = makeProgram();
    ccGLUseProgram(p);
    ccGLUseProgram(p);
    EXPECT_EQ(calls(), (Calls{"glUseProgram(" + num(p) + ")"}));
    EXPECT_EQ(getInt(GL_CURRENT_PROGRAM), static_cast<GLint>(p));

    // Deleting another program keeps the cache; deleting the current one forgets it.
    ccGLDeleteProgram(q);
    // p is still the cached program, so this use sends nothing; only the deletion of q is logged.
    ccGLUseProgram(p);
    EXPECT_EQ(calls(), (Calls{"glDeleteProgram(" + num(q) + ")"}));
    ccGLDeleteProgram(p);
    // After the current program is deleted the cache no longer holds p, so the same name is sent
    // again.
    ccGLUseProgram(p);
    EXPECT_EQ(calls(), (Calls{"glDeleteProgram(" + num(p) + ")", "glUseProgram(" + num(p) + ")"}));
    // Zero is a real change from p and is sent like any other program.
    ccGLUseProgram(0);
    EXPECT_EQ(calls(), (Calls{"glUseProgram(0)"}));
}

// GL_ONE with GL_ZERO is treated as blending off: only glDisable is sent, no factors are sent, and
// the repeated request sends nothing.
TEST_F(GLStateCacheTest, OneZeroBlendingSwitchesBlendingOff) {
    ccGLBlendFunc(GL_ONE, GL_ZERO);
    ccGLBlendFunc(GL_ONE, GL_ZERO);
    EXPECT_EQ(calls(), (Calls{"glDisable(0x0BE2)"}));

    // Leaving GL_ONE, GL_ZERO sends glEnable and then the factors, in that order; the repeated
    // request is absorbed.
    ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(calls(), (Calls{"glEnable(0x0BE2)", "glBlendFunc(0x0302, 0x0303)"}));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(getInt(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
    EXPECT_EQ(getInt(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);

    // A change of one factor alone is a change.
    ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // glEnable is sent again with the changed factors even though blending was already on.
    EXPECT_EQ(calls(), (Calls{"glEnable(0x0BE2)", "glBlendFunc(0x0001, 0x0303)"}));
    // Returning to GL_ONE, GL_ZERO switches blending off again without sending factors.
    ccGLBlendFunc(GL_ONE, GL_ZERO);
    EXPECT_EQ(calls(), (Calls{"glDisable(0x0BE2)"}));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

// The cache keeps one bound texture per unit; a repeated bind on the same unit sends nothing, not
// even a unit selection.
TEST_F(GLStateCacheTest, TexturesAreCachedPerUnit) {
    GLuint t[2];
    glGenTextures(2, t);
    ccGLBindTexture2D(t[0]);
    ccGLBindTexture2D(t[0]);
    EXPECT_EQ(calls(), (Calls{"glActiveTexture(0x84C0)", "glBindTexture(0x0DE1, " + num(t[0]) + ")"}));

    // The same texture on unit 1 is new for that unit's entry, so the unit is selected and the
    // bind is sent.
    ccGLBindTexture2DN(1, t[0]);
    EXPECT_EQ(calls(), (Calls{"glActiveTexture(0x84C1)", "glBindTexture(0x0DE1, " + num(t[0]) + ")"}));
    EXPECT_EQ(getInt(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
    EXPECT_EQ(getInt(GL_TEXTURE_BINDING_2D), static_cast<GLint>(t[0]));

    // Unit 0 already holds it: nothing is sent and the active unit stays 1.
    ccGLBindTexture2D(t[0]);
    EXPECT_EQ(calls(), Calls{});
    EXPECT_EQ(getInt(GL_ACTIVE_TEXTURE), GL_TEXTURE1);

    // glActiveTexture is sent with the bind even though unit 1 is already active, so each sent
    // bind reselects its unit.
    ccGLBindTexture2DN(1, t[1]);
    EXPECT_EQ(calls(), (Calls{"glActiveTexture(0x84C1)", "glBindTexture(0x0DE1, " + num(t[1]) + ")"}));
    // Deleted through plain GL, so the cache is not involved.
    glDeleteTextures(1, &t[1]);
    g_calls.clear();
}

// After ccGLDeleteTexture, every unit entry that held the name is cleared, so a later bind of that
// name is sent on each unit.
TEST_F(GLStateCacheTest, DeletedTextureIsForgottenOnEveryUnit) {
    GLuint t = 0;
    glGenTextures(1, &t);
    ccGLBindTexture2DN(0, t);
    ccGLBindTexture2DN(1, t);
    // Drains the two binds so that only the deletion is compared next.
    calls();

    // GL unbinds a deleted texture from every unit; binding the same name again (a new
    // texture in ES 2.0) must reach GL on both.
    ccGLDeleteTexture(t);
    EXPECT_EQ(calls(), (Calls{"glDeleteTextures(1, " + num(t) + ")"}));
    // The same name as the texture just deleted.
    GLuint again = t;
    ccGLBindTexture2DN(1, again);
    ccGLBindTexture2DN(0, again);
    EXPECT_EQ(calls(), (Calls{"glActiveTexture(0x84C1)", "glBindTexture(0x0DE1, " + num(again) + ")",
                              "glActiveTexture(0x84C0)", "glBindTexture(0x0DE1, " + num(again) + ")"}));
    // Selects unit 1 through the real entry point, so the binding check reads unit 1 without
    // adding to the log.
    __real_glActiveTexture(GL_TEXTURE1);
    EXPECT_EQ(getInt(GL_TEXTURE_BINDING_2D), static_cast<GLint>(again));
    EXPECT_TRUE(glIsTexture(again));

    // Deleting a texture nobody has bound changes no entry.
    GLuint other = 0;
    glGenTextures(1, &other);
    // other was never bound through the cache, so no unit entry changes. The following bind of
    // again on unit 0 still matches its entry and sends nothing.
    ccGLDeleteTexture(other);
    ccGLBindTexture2D(again);
    EXPECT_EQ(calls(), (Calls{"glDeleteTextures(1, " + num(other) + ")"}));
    // Cleanup: deletes the texture and clears its cache entries.
    ccGLDeleteTexture(again);
    g_calls.clear();
}

// Unit 16 lies outside the cache, so each of two identical requests sends both the unit selection
// and the bind.
TEST_F(GLStateCacheTest, UnitsBeyondTheCacheAlwaysReachGL) {
    // Skipped where the GL offers 16 or fewer units in total, numbered 0 to 15.
    if (getInt(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS) <= 16) {
        GTEST_SKIP() << "this GL has no unit 16";
    }
    ccGLBindTexture2DN(16, 0);
    ccGLBindTexture2DN(16, 0);
    EXPECT_EQ(calls(), (Calls{"glActiveTexture(0x84D0)", "glBindTexture(0x0DE1, 0)", "glActiveTexture(0x84D0)",
                              "glBindTexture(0x0DE1, 0)"}));
    // Restores unit 0 through the real entry point, without logging.
    __real_glActiveTexture(GL_TEXTURE0);
}

// The requested flag set is compared with the enabled set: newly set bits are enabled, cleared
// bits are disabled, and unchanged bits send nothing. PosColorTex followed by Position alone
// disables 1 and 2, and adding TexCoords then enables only 2.
TEST_F(GLStateCacheTest, VertexAttribsAreEnabledAndDisabledOnlyOnChange) {
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    EXPECT_EQ(calls(), (Calls{"glEnableVertexAttribArray(0)", "glEnableVertexAttribArray(1)",
                              "glEnableVertexAttribArray(2)"}));
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);
    EXPECT_EQ(calls(), (Calls{"glDisableVertexAttribArray(1)", "glDisableVertexAttribArray(2)"}));
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords);
    EXPECT_EQ(calls(), (Calls{"glEnableVertexAttribArray(2)"}));

    // Checks GL itself rather than the log.
    GLint enabled = 0;
    glGetVertexAttribiv(2, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(enabled, GL_TRUE);
    glGetVertexAttribiv(1, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(enabled, GL_FALSE);
}

// A bound array object owns its attribute enables, so the cache unbinds it before changing them;
// otherwise the changes would land in that object.
TEST_F(GLStateCacheTest, VertexArrayObjectIsLeftBeforeAttribsChange) {
    // Generation and deletion go through unwrapped pointers and are not logged; only binding is
    // recorded.
    auto gen = reinterpret_cast<PFNGLGENVERTEXARRAYSOESPROC>(eglGetProcAddress("glGenVertexArraysOES"));
    auto del = reinterpret_cast<PFNGLDELETEVERTEXARRAYSOESPROC>(eglGetProcAddress("glDeleteVertexArraysOES"));
    ASSERT_TRUE(gen && del);
    GLuint vao = 0;
    gen(1, &vao);

    ccGLBindVAO(vao);
    ccGLBindVAO(vao);
    EXPECT_EQ(calls(), (Calls{"glBindVertexArrayOES(" + num(vao) + ")"}));
    EXPECT_EQ(getInt(GL_VERTEX_ARRAY_BINDING_OES), static_cast<GLint>(vao));

    // The bound object is left with a bind of 0, and only then is index 1 enabled.
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Color);
    EXPECT_EQ(calls(), (Calls{"glBindVertexArrayOES(0)", "glEnableVertexAttribArray(1)"}));
    EXPECT_EQ(getInt(GL_VERTEX_ARRAY_BINDING_OES), 0);

    // With no array object bound, nothing is unbound.
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Color);
    EXPECT_EQ(calls(), Calls{});
    del(1, &vao);
}

// Deleting the bound array object through the cache resets its cached binding, matching GL's fall
// back to 0.
TEST_F(GLStateCacheTest, DeletedVertexArrayObjectIsForgotten) {
    GLuint first = 0;
    ccGLGenVertexArrays(1, &first);
    ASSERT_NE(first, 0u);
    ccGLBindVAO(first);
    ccGLDeleteVertexArrays(1, &first);
    EXPECT_EQ(getInt(GL_VERTEX_ARRAY_BINDING_OES), 0);

    // GL may hand the freed name out again; binding it must still reach GL.
    GLuint second = 0;
    ccGLGenVertexArrays(1, &second);
    // Drains the calls from creating and deleting first, so the bind of second is compared alone.
    calls();
    // Even if GL reuses first's name for second, the delete reset the cached binding, so this bind
    // is sent.
    ccGLBindVAO(second);
    EXPECT_EQ(calls(), (Calls{"glBindVertexArrayOES(" + num(second) + ")"}));
    EXPECT_EQ(getInt(GL_VERTEX_ARRAY_BINDING_OES), static_cast<GLint>(second));
    ccGLDeleteVertexArrays(1, &second);
}

// After invalidation, the first request of each kind is sent again even though GL already holds
// those values.
TEST_F(GLStateCacheTest, InvalidatedCacheSendsTheNextRequestOfEachKind) {
    GLuint p = makeProgram();
    ccGLUseProgram(p);
    ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ccGLBindTexture2D(0);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);
    calls();

    ccGLInvalidateStateCache();
    // Invalidation itself sends nothing to GL.
    EXPECT_EQ(calls(), Calls{});
    ccGLUseProgram(p);
    ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ccGLBindTexture2D(0);
    // The cache now believes every attribute array is off.
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);
    // The blend request sends glEnable before glBlendFunc, and the texture bind selects unit 0
    // before binding.
    EXPECT_EQ(calls(), (Calls{"glUseProgram(" + num(p) + ")", "glEnable(0x0BE2)", "glBlendFunc(0x0001, 0x0303)",
                              "glActiveTexture(0x84C0)", "glBindTexture(0x0DE1, 0)",
                              "glEnableVertexAttribArray(0)"}));
    // Leaves no program current before the program is deleted; the log is cleared so that these
    // calls are not compared.
    ccGLUseProgram(0);
    ccGLDeleteProgram(p);
    g_calls.clear();
}

} // namespace
