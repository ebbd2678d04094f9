/*
 * Exercises CCGLProgram and CCShaderCache against a real GL context. Built-in programs are fetched
 * by key, made current with their built-in uniforms set, and used to draw a 200 x 200 square whose
 * pixels are read back and compared. The fixture sets a pixel-exact projection with blending off,
 * creates textures that it deletes through the state cache at teardown, and offers helpers to
 * fetch a built-in program, build a fresh reference-counted one and read uniforms back from GL.
 * Further tests cover the per-location uniform value cache, repeated setters, time and random
 * uniforms, link and compile failures, purging of the shared cache and put-off building.
 */
#include <GLES2/gl2.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "EngineDrawing.h"
#include "GLTest.h"
#include "cocoa/CCRefPtr.h"
#include "host/Log.h"
#include "math/kmGL.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"

namespace {

using cc::CCGLProgram;
using cc::CCRefPtr;
using cc::CCShaderCache;
using testsupport::Pixel;
using testsupport::readPixel;

// Interleaved layout that matches the three attribute pointers in drawSquare: two position floats,
// four colour floats and two texture coordinate floats, with a stride of sizeof(Vertex).
struct Vertex {
    float x, y;
    float r, g, b, a;
    float u, v;
};

// Pixel coordinates: the projection maps the 640 x 960 window one to one.
class GLProgram : public testsupport::GLTest {
protected:
    // Every test starts with a cleared framebuffer, blending off and the pixel projection loaded.
    void SetUp() override
    {
        GLTest::SetUp();
        // The viewport matches the window, so one unit of the projection is one pixel.
        glViewport(0, 0, 640, 960);
        // With no array buffer bound, glVertexAttribPointer treats the pointers in drawSquare as
        // client memory addresses rather than buffer offsets.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        cc::ccGLBlendFunc(GL_ONE, GL_ZERO);  // blending off: pixels show the fragment as written
        loadPixelProjection();
        glClearColor(0, 0, 0, 0);
        // Cleared to transparent black, so pixels that nothing draws on read back as (0, 0, 0, 0).
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Deletes through the cache so that its per-unit entries forget the names, then requires that
    // the test left no GL error behind.
    void TearDown() override
    {
        for (GLuint texture : textures)
            cc::ccGLDeleteTexture(texture);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    static void loadPixelProjection() { testsupport::loadOrthographicProjection(); }

    // A w x h RGBA (or alpha-only) texture, sampled without filtering.
    GLuint texture(int w, int h, const std::vector<unsigned char>& texels, GLenum format = GL_RGBA)
    {
        // Recorded in textures so that teardown deletes it.
        GLuint name = 0;
        glGenTextures(1, &name);
        textures.push_back(name);
        // Binding through the cache keeps its unit 0 entry in step with GL and leaves the texture
        // bound on unit 0 for the next draw.
        cc::ccGLBindTexture2D(name);
        // Rows are tightly packed: a 2-wide alpha texture has 2-byte rows, which the default
        // alignment of 4 would misread.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, format, w, h, 0, format, GL_UNSIGNED_BYTE, texels.data());
        // Nearest filtering and edge clamping make each quadrant of the square show exactly one
        // texel, unblended.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return name;
    }

    // The square (100, 100)-(300, 300) in one colour, texture coordinates from
    // (u0, v0) at the bottom left to (u1, v1) at the top right.
    static void drawSquare(float r, float g, float b, float a, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1)
    {
        // Triangle-strip order (bottom left, bottom right, top left, top right) gives two
        // triangles that cover the square.
        const Vertex quad[4] = {
            {100, 100, r, g, b, a, u0, v0},
            {300, 100, r, g, b, a, u1, v0},
            {100, 300, r, g, b, a, u0, v1},
            {300, 300, r, g, b, a, u1, v1},
        };
        // The attribute arrays are enabled through the cache and pointed at the stack array; the
        // draw uses them at once, so the array need not outlive the call.
        cc::ccGLEnableVertexAttribs(cc::kCCVertexAttribFlag_PosColorTex);
        glVertexAttribPointer(cc::kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), &quad[0].x);
        glVertexAttribPointer(cc::kCCVertexAttrib_Color, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), &quad[0].r);
        glVertexAttribPointer(cc::kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), &quad[0].u);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }

    // Fetches a shared program, makes it current and sends its built-in matrices. EXPECT_NE is
    // used instead of ASSERT because gtest asserts cannot return a value, so null is returned to
    // callers that check for it.
    static CCGLProgram* builtin(const char* key)
    {
        CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(key);
        EXPECT_NE(program, nullptr) << key;
        if (program) {
            program->use();
            program->setUniformsForBuiltins();
        }
        return program;
    }

    // Builds a new program of a default type that is not shared with the cache, held through
    // CCRefPtr so that it is released when the last pointer goes.
    static CCRefPtr<CCGLProgram> fresh(int type)
    {
        auto program = CCRefPtr<CCGLProgram>::adopt(new CCGLProgram());
        CCShaderCache::sharedShaderCache()->loadDefaultShader(program.get(), type);
        return program;
    }

    // Pre-fills 16 slots with -99 so that any component GL did not write stands out, reads the
    // uniform, then trims to count; a 4 x 4 matrix fills all 16.
    static std::vector<float> uniform(GLuint program, const char* name, int count)
    {
        std::vector<float> values(16, -99.0f);
        GLint location = glGetUniformLocation(program, name);
        EXPECT_NE(location, -1) << name;
        glGetUniformfv(program, location, values.data());
        values.resize(count);
        return values;
    }

    std::vector<GLuint> textures;
};

// Allows 2 per channel either way, because products such as 0.5 x 255 = 127.5 may round to 127 or
// 128.
void expectNear(const Pixel& actual, const Pixel& expected, const char* what)
{
    EXPECT_NEAR(actual.r, expected.r, 2) << what << " " << actual;
    EXPECT_NEAR(actual.g, expected.g, 2) << what << " " << actual;
    EXPECT_NEAR(actual.b, expected.b, 2) << what << " " << actual;
    EXPECT_NEAR(actual.a, expected.a, 2) << what << " " << actual;
}

// For each key, checks that the program links, has exactly the listed active attributes at the
// engine's indices (position 0, colour 1, texture coordinate 2), uses CC_MVPMatrix, and has
// CC_Texture0 only where sampler is set.
TEST_F(GLProgram, BuiltinProgramsLinkWithTheEngineAttributeIndices)
{
    const struct {
        const char* key;
        std::vector<std::pair<const char*, GLint>> attributes;
        bool sampler;
    } cases[] = {
        {kCCShader_PositionTextureColor, {{"a_position", 0}, {"a_color", 1}, {"a_texCoord", 2}}, true},
        {kCCShader_PositionTextureColorAlphaTest, {{"a_position", 0}, {"a_color", 1}, {"a_texCoord", 2}}, true},
        {kCCShader_PositionColor, {{"a_position", 0}, {"a_color", 1}}, false},
        {kCCShader_PositionTexture, {{"a_position", 0}, {"a_texCoord", 2}}, true},
        {kCCShader_PositionTexture_uColor, {{"a_position", 0}, {"a_texCoord", 2}}, true},
        {kCCShader_PositionTextureA8Color, {{"a_position", 0}, {"a_color", 1}, {"a_texCoord", 2}}, true},
        {kCCShader_Position_uColor, {{"a_position", 0}}, false},
        {kCCShader_PositionLengthTextureColor, {{"a_position", 0}, {"a_texcoord", 2}, {"a_color", 1}}, false},
        {kCCShader_ControlSwitch, {{"a_position", 0}, {"a_color", 1}, {"a_texCoord", 2}}, false},
    };
    // The shared cache builds these programs; the loop only queries GL about them.
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    for (const auto& c : cases) {
        CCGLProgram* program = cache->programForKey(c.key);
        ASSERT_NE(program, nullptr) << c.key;
        GLuint name = program->getProgram();
        ASSERT_TRUE(glIsProgram(name)) << c.key;
        GLint linked = GL_FALSE, attributes = 0;
        glGetProgramiv(name, GL_LINK_STATUS, &linked);
        glGetProgramiv(name, GL_ACTIVE_ATTRIBUTES, &attributes);
        EXPECT_EQ(linked, GL_TRUE) << c.key;
        EXPECT_EQ(attributes, static_cast<GLint>(c.attributes.size())) << c.key;
        for (const auto& attribute : c.attributes)
            EXPECT_EQ(glGetAttribLocation(name, attribute.first), attribute.second) << c.key << " " << attribute.first;
        // Of the engine's uniforms, the built-in sources use the MVP matrix only.
        EXPECT_NE(glGetUniformLocation(name, "CC_MVPMatrix"), -1) << c.key;
        for (const char* unused : {"CC_PMatrix", "CC_MVMatrix", "CC_Time", "CC_SinTime", "CC_CosTime", "CC_Random01"})
            EXPECT_EQ(glGetUniformLocation(name, unused), -1) << c.key << " " << unused;
        EXPECT_EQ(glGetUniformLocation(name, "CC_Texture0") != -1, c.sampler) << c.key;
    }
    // Unknown and null keys both give null rather than a program.
    EXPECT_EQ(cache->programForKey("ShaderNoSuchThing"), nullptr);
    EXPECT_EQ(cache->programForKey(nullptr), nullptr);
}

TEST_F(GLProgram, ColourProgramsDrawTheirColour)
{
    CCGLProgram* program = builtin(kCCShader_PositionColor);
    ASSERT_NE(program, nullptr);
    drawSquare(1, 0, 0, 1);
    // The square covers pixel centres 100 to 299, so x 99 and x 300 lie just outside it.
    EXPECT_EQ(readPixel(200, 200), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(readPixel(99, 200), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(readPixel(300, 200), (Pixel{0, 0, 0, 0}));

    // The model-view matrix moves the square.
    cc::kmGLTranslatef(200, 0, 0);
    program->setUniformsForBuiltins();
    drawSquare(0, 1, 0, 1);
    cc::kmGLLoadIdentity();
    // The red square is outside the shifted draw and keeps its colour.
    EXPECT_EQ(readPixel(200, 200), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(readPixel(450, 200), (Pixel{0, 255, 0, 255}));

    program = builtin(kCCShader_Position_uColor);
    ASSERT_NE(program, nullptr);
    GLint color = glGetUniformLocation(program->getProgram(), "u_color");
    // u_color alone sets the colour, so blue replaces the red given as the vertex colour.
    program->setUniformLocationWith4f(color, 0, 0, 1, 1);
    drawSquare(1, 0, 0, 1);  // the vertex colour is ignored
    EXPECT_EQ(readPixel(200, 200), (Pixel{0, 0, 255, 255}));

    // Round dots: premultiplied colour inside the unit circle of the texture
    // coordinates, nothing outside.
    glClear(GL_COLOR_BUFFER_BIT);
    program = builtin(kCCShader_PositionLengthTextureColor);
    ASSERT_NE(program, nullptr);
    // Texture coordinates run from -1 to 1, so the centre is at length 0 and the corners are near
    // length 1.41. The colour (1, 1, 0, 0.5) premultiplied gives (0.5, 0.5, 0, 0.5), about 128 per
    // channel.
    drawSquare(1, 1, 0, 0.5f, -1, -1, 1, 1);
    expectNear(readPixel(200, 200), Pixel{128, 128, 0, 128}, "centre");
    // Pixel (200, 290) has v = -1 + 2 x 190.5 / 200, about 0.905, which is inside the circle.
    expectNear(readPixel(200, 290), Pixel{128, 128, 0, 128}, "inside the edge");
    // Pixel (105, 105) has u = v = -0.945, a length of about 1.34, which is outside the circle.
    EXPECT_EQ(readPixel(105, 105), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(readPixel(295, 295), (Pixel{0, 0, 0, 0}));
}

TEST_F(GLProgram, TextureProgramsSampleUnitZeroAndTint)
{
    // 2 x 2: red, green on the bottom row; blue, white on the top.
    texture(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    // Centres of the four 100 x 100 quadrants, each showing one texel.
    const struct { int x, y; Pixel texel; } quadrants[] = {
        {150, 150, {255, 0, 0, 255}}, {250, 150, {0, 255, 0, 255}},
        {150, 250, {0, 0, 255, 255}}, {250, 250, {255, 255, 255, 255}},
    };

    builtin(kCCShader_PositionTexture);
    drawSquare(0, 0, 0, 0);  // colour ignored
    for (const auto& q : quadrants)
        EXPECT_EQ(readPixel(q.x, q.y), q.texel);

    // Vertex colour (0.5, 1, 1, 1) scales each texel. 255 x 0.5 = 127.5 is expected as 255 / 2 + 1
    // = 128 within tolerance, and zero red stays 0.
    builtin(kCCShader_PositionTextureColor);
    drawSquare(0.5f, 1, 1, 1);
    for (const auto& q : quadrants)
        expectNear(readPixel(q.x, q.y), Pixel{uint8_t(q.texel.r / 2 + (q.texel.r ? 1 : 0)), q.texel.g, q.texel.b, 255},
                   "vertex colour x texel");

    CCGLProgram* program = builtin(kCCShader_PositionTexture_uColor);
    // u_color (1, 0, 1, 0.5) times white gives (255, 0, 255, 127.5) and times green gives (0, 0,
    // 0, 127.5), both checked against 128.
    program->setUniformLocationWith4f(glGetUniformLocation(program->getProgram(), "u_color"), 1, 0, 1, 0.5f);
    drawSquare(0, 0, 0, 0);
    expectNear(readPixel(250, 250), Pixel{255, 0, 255, 128}, "texel x u_color");
    expectNear(readPixel(250, 150), Pixel{0, 0, 0, 128}, "texel x u_color");
}

TEST_F(GLProgram, AlphaTextureProgramsTakeCoverageFromTheTexture)
{
    // A8: one alpha value per texel, the colour from the vertices.
    texture(2, 1, {64, 192}, GL_ALPHA);
    builtin(kCCShader_PositionTextureA8Color);
    drawSquare(1, 0.5f, 0, 1);
    expectNear(readPixel(150, 200), Pixel{255, 128, 0, 64}, "A8 left");
    expectNear(readPixel(250, 200), Pixel{255, 128, 0, 192}, "A8 right");

    // Alpha test: texels at or below the threshold leave the framebuffer as it was.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The left texel alpha of 64, about 0.25, does not exceed the 0.5 threshold and is discarded,
    // so the blue clear shows there; 192, about 0.75, is kept.
    texture(2, 1, {255, 255, 255, 64, 255, 0, 0, 192});
    CCGLProgram* program = builtin(kCCShader_PositionTextureColorAlphaTest);
    program->setUniformLocationWith1f(glGetUniformLocation(program->getProgram(), kCCUniformAlphaTestValue), 0.5f);
    drawSquare(1, 1, 1, 1);
    EXPECT_EQ(readPixel(150, 200), (Pixel{0, 0, 255, 255}));
    expectNear(readPixel(250, 200), Pixel{255, 0, 0, 192}, "kept");

    // The switch mask: colour of the texture on unit 0, alpha from the mask on unit 1.
    glClear(GL_COLOR_BUFFER_BIT);
    GLuint colour = texture(1, 1, {255, 128, 0, 255});
    // The mask's colour channels are zero and its alphas are 0 and 128, so only its alpha can
    // reach the result.
    GLuint mask = texture(2, 1, {0, 0, 0, 0, 0, 0, 0, 128});
    program = builtin(kCCShader_ControlSwitch);
    // The samplers point at units 0 and 1, and the two textures are then bound to those units
    // through the cache.
    program->setUniformLocationWith1i(glGetUniformLocation(program->getProgram(), "u_texture"), 0);
    program->setUniformLocationWith1i(glGetUniformLocation(program->getProgram(), "u_mask"), 1);
    cc::ccGLBindTexture2DN(0, colour);
    cc::ccGLBindTexture2DN(1, mask);
    drawSquare(1, 1, 1, 1);
    cc::ccGLBindTexture2DN(0, 0);
    expectNear(readPixel(150, 200), Pixel{255, 128, 0, 0}, "masked out");
    expectNear(readPixel(250, 200), Pixel{255, 128, 0, 128}, "half mask");
}

// updateUniformLocation stores the bytes per location and returns true when they differ from what
// was stored before. The comparison is bytewise, so 0.0 and -0.0 differ while a NaN matches its
// own bit pattern.
TEST_F(GLProgram, UniformCacheComparesBytesPerLocation)
{
    CCGLProgram program;
    float zero = 0.0f, negativeZero = -0.0f, nan = std::nanf("");
    int one = 1;
    float four[4] = {1, 2, 3, 4};
    float other[4] = {1, 2, 3, 5};
    EXPECT_TRUE(program.updateUniformLocation(3, &zero, 4));  // the first value always goes
    EXPECT_FALSE(program.updateUniformLocation(3, &zero, 4));
    // -0.0 differs from 0.0 only in the sign bit, yet that is a change although the two compare
    // equal as floats.
    EXPECT_TRUE(program.updateUniformLocation(3, &negativeZero, 4));
    EXPECT_FALSE(program.updateUniformLocation(3, &negativeZero, 4));
    EXPECT_TRUE(program.updateUniformLocation(3, &nan, 4));
    EXPECT_FALSE(program.updateUniformLocation(3, &nan, 4));  // same bit pattern
    EXPECT_TRUE(program.updateUniformLocation(4, &zero, 4));  // locations are separate
    // An int 1 and a float 0 at the same location are compared only by their bytes.
    EXPECT_TRUE(program.updateUniformLocation(3, &one, 4));
    // A value of another size replaces the entry instead of reading past it.
    EXPECT_TRUE(program.updateUniformLocation(3, four, 16));
    EXPECT_FALSE(program.updateUniformLocation(3, four, 16));
    EXPECT_TRUE(program.updateUniformLocation(3, other, 16));
    EXPECT_TRUE(program.updateUniformLocation(3, &zero, 4));
    EXPECT_FALSE(program.updateUniformLocation(3, &zero, 4));
    // A uniform the program lacks is never cached, so never reported as a change.
    EXPECT_FALSE(program.updateUniformLocation(-1, &zero, 4));
    EXPECT_FALSE(program.updateUniformLocation(-1, &one, 4));
}

TEST_F(GLProgram, SettersSkipGLWhenTheValueRepeats)
{
    // A fresh program, so its uniform cache holds only what this test sets.
    CCRefPtr<CCGLProgram> program = fresh(cc::kCCShaderType_Position_uColor);
    GLuint name = program->getProgram();
    program->use();
    GLint color = glGetUniformLocation(name, "u_color");
    GLint size = glGetUniformLocation(name, "u_pointSize");
    program->setUniformLocationWith4f(color, 1, 0, 0, 1);
    program->setUniformLocationWith1f(size, 3);
    // GL holds exactly what the cached setters sent.
    EXPECT_EQ(uniform(name, "u_color", 4), (std::vector<float>{1, 0, 0, 1}));
    // Changed behind the cache's back, then set again to the cached value: not sent.
    glUniform4f(color, 0, 1, 0, 1);
    glUniform1f(size, 9);
    program->setUniformLocationWith4f(color, 1, 0, 0, 1);
    float same[4] = {1, 0, 0, 1};
    // The vector form compares against the same stored bytes as the four-float form, so it is
    // skipped too.
    program->setUniformLocationWith4fv(color, same, 1);
    program->setUniformLocationWith1f(size, 3);
    EXPECT_EQ(uniform(name, "u_color", 4), (std::vector<float>{0, 1, 0, 1}));
    EXPECT_EQ(uniform(name, "u_pointSize", 1), (std::vector<float>{9}));
    // The third component's -0.0 differs bytewise from the cached 0.0, so the array is sent.
    // Reading -0.0 back compares equal to 0, so the check holds either way.
    float changed[4] = {0, 0, -0.0f, 1};
    program->setUniformLocationWith4fv(color, changed, 1);
    EXPECT_EQ(uniform(name, "u_color", 4), (std::vector<float>{0, 0, 0, 1}));

    // The sampler was set to unit 0 by updateUniforms: setting 0 again sends nothing.
    CCRefPtr<CCGLProgram> textured = fresh(cc::kCCShaderType_PositionTexture);
    textured->use();
    GLint sampler = glGetUniformLocation(textured->getProgram(), "CC_Texture0");
    // Set behind the cache to unit 3. The repeated 0 is skipped, so GL keeps 3, while the new
    // value 1 reaches GL.
    glUniform1i(sampler, 3);
    textured->setUniformLocationWith1i(sampler, 0);
    GLint unit = -1;
    glGetUniformiv(textured->getProgram(), sampler, &unit);
    EXPECT_EQ(unit, 3);
    textured->setUniformLocationWith1i(sampler, 1);
    glGetUniformiv(textured->getProgram(), sampler, &unit);
    EXPECT_EQ(unit, 1);
}

TEST_F(GLProgram, BuiltinMatricesAreSentOnlyWhenTheyChange)
{
    CCRefPtr<CCGLProgram> program = fresh(cc::kCCShaderType_PositionColor);
    GLuint name = program->getProgram();
    program->use();
    cc::kmGLTranslatef(5, 6, 0);
    program->setUniformsForBuiltins();
    cc::kmMat4 p, mv, mvp;
    cc::kmGLGetMatrix(cc::KM_GL_PROJECTION, &p);
    cc::kmGLGetMatrix(cc::KM_GL_MODELVIEW, &mv);
    // CC_MVPMatrix must equal projection times model-view, computed here from the same matrix
    // stacks.
    cc::kmMat4Multiply(&mvp, &p, &mv);
    EXPECT_EQ(uniform(name, "CC_MVPMatrix", 16), std::vector<float>(mvp.mat, mvp.mat + 16));

    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Overwritten directly in GL. Because the stacks are unchanged, setUniformsForBuiltins sends
    // nothing and the identity stays visible.
    glUniformMatrix4fv(glGetUniformLocation(name, "CC_MVPMatrix"), 1, GL_FALSE, identity);
    program->setUniformsForBuiltins();  // same matrices: nothing sent
    EXPECT_EQ(uniform(name, "CC_MVPMatrix", 16), std::vector<float>(identity, identity + 16));
    // With an identity model-view the MVP matrix becomes the projection alone, which is a change
    // and is sent.
    cc::kmGLLoadIdentity();
    program->setUniformsForBuiltins();
    EXPECT_EQ(uniform(name, "CC_MVPMatrix", 16), std::vector<float>(p.mat, p.mat + 16));
}

// Every engine uniform, kept alive by feeding them all into the output.
const char* kAllUniformsVert = R"(
attribute vec4 a_position;
varying vec4 v_mix;
void main()
{
    gl_Position = CC_PMatrix * CC_MVMatrix * a_position;
    v_mix = CC_Time + CC_SinTime + CC_CosTime + CC_Random01 + CC_MVPMatrix[0];
}
)";
const char* kAllUniformsFrag = R"(
varying vec4 v_mix;
void main()
{
    gl_FragColor = v_mix;
}
)";

TEST_F(GLProgram, ProgramsUsingTimeAndRandomGetThem)
{
    auto program = CCRefPtr<CCGLProgram>::adopt(new CCGLProgram());
    ASSERT_TRUE(program->initWithVertexShaderByteArray(kAllUniformsVert, kAllUniformsFrag));
    program->addAttribute("a_position", cc::kCCVertexAttrib_Position);
    ASSERT_TRUE(program->link());
    program->updateUniforms();
    GLuint name = program->getProgram();

    // The zero-time expectations below hold only while no frame has been drawn, as asserted here.
    ASSERT_EQ(cc::CCDirector::sharedDirector()->getTotalFrames(), 0u);
    // Computes the expected CC_Random01: four rand() results divided by 2^31. Re-seeding with 11
    // before setUniformsForBuiltins makes it draw the same four values.
    std::srand(11);
    float expected[4];
    for (float& value : expected)
        value = static_cast<float>(std::rand() / 2147483648.0);
    std::srand(11);
    // The translation appears in elements 12 to 14 of CC_MVMatrix, as checked below.
    cc::kmGLTranslatef(1, 2, 3);
    program->setUniformsForBuiltins();
    // Restores the identity model-view for later code; the uniforms already sent keep the
    // translation.
    cc::kmGLLoadIdentity();

    // No frame drawn yet: time 0.
    EXPECT_EQ(uniform(name, "CC_Time", 4), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(uniform(name, "CC_SinTime", 4), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(uniform(name, "CC_CosTime", 4), (std::vector<float>{0, 0, 0, 1}));
    std::vector<float> random = uniform(name, "CC_Random01", 4);
    EXPECT_EQ(random, std::vector<float>(expected, expected + 4));
    for (float value : random) {
        EXPECT_GE(value, 0.0f);
        EXPECT_LT(value, 1.0f);
    }
    std::vector<float> mv = uniform(name, "CC_MVMatrix", 16);
    EXPECT_EQ((std::vector<float>{mv[12], mv[13], mv[14]}), (std::vector<float>{1, 2, 3}));
    cc::kmMat4 p;
    cc::kmGLGetMatrix(cc::KM_GL_PROJECTION, &p);
    EXPECT_EQ(uniform(name, "CC_PMatrix", 16), std::vector<float>(p.mat, p.mat + 16));
}

TEST_F(GLProgram, ProgramBuildingEdges)
{
    // Types outside the table leave the program untouched.
    for (int type : {int(cc::kCCShaderType_MAX), 42, -1}) {
        CCGLProgram program;
        CCShaderCache::sharedShaderCache()->loadDefaultShader(&program, type);
        EXPECT_EQ(program.getProgram(), 0u) << type;
    }

    // A program of one stage compiles; it cannot link, and says so.
    std::string logged;
    // The sink captures logged by reference, so it is reset to null before logged goes out of
    // scope.
    host::Log::setSink([&](std::string_view text) { logged.append(text); });
    {
        CCGLProgram program;
        // A null vertex source is accepted and only the fragment stage is compiled.
        EXPECT_TRUE(program.initWithVertexShaderByteArray(nullptr, kAllUniformsFrag));
        EXPECT_FALSE(program.link());
    }
    EXPECT_NE(logged.find("Engine: ERROR: Failed to link program"), std::string::npos) << logged;

    // Stages that disagree about a varying do not link; GL's reason is logged.
    logged.clear();
    auto program = CCRefPtr<CCGLProgram>::adopt(new CCGLProgram());
    ASSERT_TRUE(program->initWithVertexShaderByteArray(
        "attribute vec4 a_position; varying vec4 v_x; void main() { v_x = a_position; gl_Position = a_position; }",
        "varying vec3 v_x; void main() { gl_FragColor = vec4(v_x, 1.0); }"));
    EXPECT_FALSE(program->link());
    host::Log::setSink(nullptr);
    EXPECT_NE(logged.find("Failed to link program"), std::string::npos) << logged;
    // The newline must come more than 10 characters after "program", which shows that GL's own
    // reason follows the engine's message on that line.
    EXPECT_GT(logged.find('\n'), logged.find("program") + 10) << "GL's message follows: " << logged;
    program->updateUniforms();  // an unlinked program has no uniforms, and GL is not asked
    program->setUniformsForBuiltins();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Destroying the current program lets the next program become current.
    CCRefPtr<CCGLProgram> first = fresh(cc::kCCShaderType_PositionTexture);
    first->use();
    // Dropping the only reference destroys the program while it is current. The check below shows
    // that next's use still reaches GL.
    first = nullptr;
    CCRefPtr<CCGLProgram> next = fresh(cc::kCCShaderType_PositionColor);
    next->use();
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), next->getProgram());
}

TEST_F(GLProgram, PurgedCacheIsRebuiltWithNewPrograms)
{
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    // kept holds its own reference, so after the purge it holds the only one.
    CCRefPtr<CCGLProgram> kept(cache->programForKey(kCCShader_PositionColor));
    GLuint forgotten = cache->programForKey(kCCShader_PositionTexture)->getProgram();
    // The purge drops the cache's references; a program that nothing else holds is deleted in GL.
    CCShaderCache::purgeSharedShaderCache();
    // A program a node still holds survives the purge; the others are deleted.
    EXPECT_EQ(kept->retainCount(), 1u);
    EXPECT_TRUE(glIsProgram(kept->getProgram()));
    EXPECT_FALSE(glIsProgram(forgotten));

    CCShaderCache* rebuilt = CCShaderCache::sharedShaderCache();
    CCGLProgram* again = rebuilt->programForKey(kCCShader_PositionColor);
    ASSERT_NE(again, nullptr);
    // The rebuilt cache makes new objects and GL programs rather than reusing survivors.
    EXPECT_NE(again, kept.get());
    EXPECT_NE(again->getProgram(), kept->getProgram());
    EXPECT_EQ(again->retainCount(), 1u);  // the dictionary's reference only
}

// Counts the runs of buildUniformColour so the test can see when, and how often, a put-off build
// runs.
int g_builds = 0;

// Build callback in the form buildWhenFirstNeeded takes: it counts the run and loads the requested
// default shader into the program.
void buildUniformColour(CCGLProgram* program, int type)
{
    ++g_builds;
    CCShaderCache::sharedShaderCache()->loadDefaultShader(program, type);
}

TEST_F(GLProgram, BuildPutOffRunsOnceWhenFirstNeededAndKeepsTheCurrentProgram)
{
    // A caller between its own use() and its uniforms needs a program not built yet.
    CCRefPtr<CCGLProgram> own = fresh(cc::kCCShaderType_Position_uColor);
    const GLint color = glGetUniformLocation(own->getProgram(), "u_color");
    auto current = [] {
        GLint name = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &name);
        return static_cast<GLuint>(name);
    };
    // Three first needs: 0 is getProgram inside the link-status query, 1 is setUniformsForBuiltins
    // and 2 is use. Each runs the build once, and only use changes the current program.
    for (int firstNeed = 0; firstNeed < 3; ++firstNeed) {
        g_builds = 0;
        auto later = CCRefPtr<CCGLProgram>::adopt(new CCGLProgram());
        later->buildWhenFirstNeeded(buildUniformColour, cc::kCCShaderType_PositionTexture_uColor);
        // Registering the build runs nothing yet.
        EXPECT_EQ(g_builds, 0);
        own->use();
        if (firstNeed == 0) {
            GLint linked = GL_FALSE;
            glGetProgramiv(later->getProgram(), GL_LINK_STATUS, &linked);
            EXPECT_EQ(linked, GL_TRUE);
            EXPECT_EQ(current(), own->getProgram());
            // own stays current through the build, so the uniform set afterwards lands in own's
            // program.
            own->setUniformLocationWith4f(color, 0.25f, 0.5f, 0.75f, 1.0f);
            EXPECT_EQ(uniform(own->getProgram(), "u_color", 4), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
        } else if (firstNeed == 1) {
            later->setUniformsForBuiltins();
            EXPECT_EQ(current(), own->getProgram());
        } else {
            later->use();
            EXPECT_EQ(current(), later->getProgram());
        }
        EXPECT_EQ(g_builds, 1) << firstNeed;
        // Later calls of use and getProgram find the program already built and build nothing more.
        later->use();
        later->getProgram();
        EXPECT_EQ(g_builds, 1) << firstNeed;
    }

    // An explicit build before the first need takes the place of the one put off.
    g_builds = 0;
    auto explicitly = CCRefPtr<CCGLProgram>::adopt(new CCGLProgram());
    explicitly->buildWhenFirstNeeded(buildUniformColour, cc::kCCShaderType_PositionTexture_uColor);
    // Loading directly takes the place of the put-off build: the callback never runs, and the
    // program has PositionColor's attributes without a_texCoord.
    CCShaderCache::sharedShaderCache()->loadDefaultShader(explicitly.get(), cc::kCCShaderType_PositionColor);
    explicitly->use();
    EXPECT_EQ(g_builds, 0);
    EXPECT_EQ(glGetAttribLocation(explicitly->getProgram(), "a_texCoord"), -1);

    // Making the cache builds nothing: the current program stays the caller's.
    CCShaderCache::purgeSharedShaderCache();
    own->use();
    // Fetching from the new cache leaves the caller's program current.
    CCGLProgram* cached = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureA8Color);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(current(), own->getProgram());
    GLint linked = GL_FALSE;
    // The link-status query goes through getProgram, where the loop above saw a put-off build run;
    // own must still be current afterwards.
    glGetProgramiv(cached->getProgram(), GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
    EXPECT_EQ(current(), own->getProgram());
}

// GL keeps a program freed while current until another is made current, and building
// one does that: the build must not hand the freed name back to GL.
TEST_F(GLProgram, BuildAfterTheCurrentProgramWasFreedLeavesNoError)
{
    fresh(cc::kCCShaderType_PositionColor)->use();  // freed at once, still current
    // Registered while the freed program is still current in GL.
    auto later = CCRefPtr<CCGLProgram>::adopt(new CCGLProgram());
    later->buildWhenFirstNeeded(buildUniformColour, cc::kCCShaderType_PositionTexture_uColor);
    // Drains earlier errors, so the check after use sees only what the build and use raise.
    while (glGetError() != GL_NO_ERROR) {
    }
    // The first need: the build runs here, then later becomes current.
    later->use();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), later->getProgram());
}

using GLProgramDeathTest = GLProgram;

TEST_F(GLProgramDeathTest, SourceThatDoesNotCompileIsLoggedAndStopsTheProcess)
{
    // The threadsafe style re-runs the test program and runs only this test in the child, rather
    // than forking a process that shares the parent's GL context.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The sink sends log text to stderr, where EXPECT_DEATH matches it. The pattern requires the
    // engine's error text, then GL's mention of undeclared, then the text CC INCLUDES END later
    // on.
    EXPECT_DEATH(
        {
            host::Log::setSink([](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); });
            CCGLProgram program;
            program.initWithVertexShaderByteArray("void main() { gl_Position = undeclared; }", nullptr);
        },
        "Engine: ERROR: Failed to compile vertex shader: .*undeclared.*CC INCLUDES END");
}

} // namespace
