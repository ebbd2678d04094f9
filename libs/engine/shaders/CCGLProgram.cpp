/*
 * Compiles and links a GLSL ES program, putting a precision line and the engine's built-in uniform
 * declarations in front of each source. It then looks up the built-in uniform locations and passes
 * every uniform write through a per-location byte cache, so an unchanged value skips the GL call.
 * A program can instead be given a builder, which runs at its first use(),
 * setUniformsForBuiltins() or getProgram(), after which the program current before is made current
 * again. Each draw, setUniformsForBuiltins reads the kmGL projection and modelview matrices; time
 * and random values are made only for programs that have those uniforms.
 */
#include "shaders/CCGLProgram.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CCDirector.h"
#include "math/kmGL.h"
#include "platform/CCCommon.h"
#include "shaders/ccGLStateCache.h"

namespace cc {

namespace {

const GLchar* const kUniformHeader =
    "uniform mat4 CC_PMatrix;\n"
    "uniform mat4 CC_MVMatrix;\n"
    "uniform mat4 CC_MVPMatrix;\n"
    "uniform vec4 CC_Time;\n"
    "uniform vec4 CC_SinTime;\n"
    "uniform vec4 CC_CosTime;\n"
    "uniform vec4 CC_Random01;\n"
    "//CC INCLUDES END\n\n";

// A length of 0 or 1 (only the terminator) gives an empty string; otherwise the buffer holds the
// terminator as well, and the resize drops it.
std::string shaderLog(GLuint shader)
{
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1)
        return std::string();
    std::string text(static_cast<size_t>(length), '\0');
    glGetShaderInfoLog(shader, length, nullptr, &text[0]);
    text.resize(std::strlen(text.c_str()));
    return text;
}

// Works the same way as shaderLog, on the program's link log.
std::string programLog(GLuint program)
{
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1)
        return std::string();
    std::string text(static_cast<size_t>(length), '\0');
    glGetProgramInfoLog(program, length, nullptr, &text[0]);
    text.resize(std::strlen(text.c_str()));
    return text;
}

} // namespace

CCGLProgram::~CCGLProgram()
{
    // Shaders are normally gone after link; this covers a program destroyed before it was linked.
    deleteShaders();
    if (m_uProgram)
        ccGLDeleteProgram(m_uProgram);
}

void CCGLProgram::deleteShaders()
{
    if (m_uVertShader)
        glDeleteShader(m_uVertShader);
    if (m_uFragShader)
        glDeleteShader(m_uFragShader);
    // Zeroing lets a later init, link or the destructor see no shader, so none is deleted twice.
    m_uVertShader = m_uFragShader = 0;
}

// Only stores the builder; nothing is built until use(), setUniformsForBuiltins() or getProgram()
// finds m_pfnBuilder set.
void CCGLProgram::buildWhenFirstNeeded(ccGLProgramBuilder builder, int argument)
{
    m_pfnBuilder = builder;
    m_nBuilderArgument = argument;
}

void CCGLProgram::buildNow()
{
    ccGLProgramBuilder builder = m_pfnBuilder;
    // Cleared before the builder runs, so the builder's own calls to use() or getProgram() do not
    // start buildNow again.
    m_pfnBuilder = nullptr;
    // Building makes the program current, and whoever needed it may be between its
    // own use() and its uniforms.
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    builder(this, m_nBuilderArgument);
    // A program freed while current lived on only until the build replaced it.
    if (current != 0 && !glIsProgram(static_cast<GLuint>(current)))
        current = 0;
    ccGLUseProgram(static_cast<GLuint>(current));
}

bool CCGLProgram::initWithVertexShaderByteArray(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray)
{
    m_pfnBuilder = nullptr;
    // A second init starts over instead of leaking the first program.
    deleteShaders();
    if (m_uProgram)
        ccGLDeleteProgram(m_uProgram);
    // Cached bytes belong to the old program's locations; kept, they would suppress the first
    // writes to the new program where location numbers repeat.
    m_uniformCache.clear();

    m_uProgram = glCreateProgram();

    // A null source is skipped: its shader stays 0 and nothing is attached for that stage.
    if (vShaderByteArray && !compileShader(&m_uVertShader, GL_VERTEX_SHADER, vShaderByteArray))
        return false;
    if (fShaderByteArray && !compileShader(&m_uFragShader, GL_FRAGMENT_SHADER, fShaderByteArray))
        return false;

    if (m_uVertShader)
        glAttachShader(m_uProgram, m_uVertShader);
    if (m_uFragShader)
        glAttachShader(m_uProgram, m_uFragShader);
    return true;
}

bool CCGLProgram::compileShader(GLuint* shader, GLenum type, const GLchar* source)
{
    if (!source)
        return false;

    // Joined in this order. Vertex shaders get highp and fragment shaders mediump, and the null
    // length array means each string ends at its NUL.
    const GLchar* sources[] = {
        type == GL_VERTEX_SHADER ? "precision highp float;\n" : "precision mediump float;\n",
        kUniformHeader,
        source,
    };
    *shader = glCreateShader(type);
    glShaderSource(*shader, 3, sources, nullptr);
    glCompileShader(*shader);

    GLint status = 0;
    glGetShaderiv(*shader, GL_COMPILE_STATUS, &status);
    if (!status) {
        // A source of the engine that does not compile is a broken build: say why
        // and stop.
        GLint length = 0;
        // The reported length counts the terminator; the buffer has at least one byte, so &text[0]
        // is valid even when GL reports 0.
        glGetShaderiv(*shader, GL_SHADER_SOURCE_LENGTH, &length);
        std::string text(length > 0 ? static_cast<size_t>(length) : 1u, '\0');
        glGetShaderSource(*shader, static_cast<GLsizei>(text.size()), nullptr, &text[0]);
        text.resize(std::strlen(text.c_str()));
        CCLog("ERROR: Failed to compile %s shader: %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
              shaderLog(*shader).c_str());
        // A line of the log each, as a log line is never broken.
        for (size_t start = 0; start < text.size();) {
            // A last line without a newline makes find return npos, which min clamps to the size.
            // For "a\nb", "a" and then "b" are printed, and start becomes 4, which ends the loop.
            const size_t end = std::min(text.find('\n', start), text.size());
            CCLog("%.*s", static_cast<int>(end - start), text.c_str() + start);
            start = end + 1;
        }
        std::abort();
    }
    return status == GL_TRUE;
}

void CCGLProgram::addAttribute(const char* attributeName, GLuint index)
{
    // GL applies a bound location only at the next link.
    glBindAttribLocation(m_uProgram, index, attributeName);
}

bool CCGLProgram::link()
{
    glLinkProgram(m_uProgram);
    // The linked program keeps working without its shaders, and zeroing them lets a later init or
    // the destructor skip them.
    deleteShaders();

    GLint status = GL_FALSE;
    glGetProgramiv(m_uProgram, GL_LINK_STATUS, &status);
    // The failed program is kept, so updateUniforms later finds it unlinked and sets every
    // location to -1.
    if (status != GL_TRUE) {
        CCLog("ERROR: Failed to link program %u: %s", m_uProgram, programLog(m_uProgram).c_str());
        return false;
    }
    return true;
}

void CCGLProgram::use()
{
    // buildNow makes the earlier program current again, and the next line then makes this one
    // current.
    if (m_pfnBuilder)
        buildNow();
    ccGLUseProgram(m_uProgram);
}

void CCGLProgram::updateUniforms()
{
    // Must follow the enum order, so that names[i] pairs with m_uUniforms[i].
    static const char* const names[kCCUniform_MAX] = {
        kCCUniformPMatrix_s,  kCCUniformMVMatrix_s, kCCUniformMVPMatrix_s, kCCUniformTime_s,
        kCCUniformSinTime_s,  kCCUniformCosTime_s,  kCCUniformRandom01_s,  kCCUniformSampler_s,
    };
    // A program that did not link has no uniforms; asking GL would only leave an
    // error pending for whoever checks next.
    GLint linked = GL_FALSE;
    // With no program, linked stays GL_FALSE and every location becomes -1.
    if (m_uProgram)
        glGetProgramiv(m_uProgram, GL_LINK_STATUS, &linked);
    for (int i = 0; i < kCCUniform_MAX; ++i)
        m_uUniforms[i] = linked ? glGetUniformLocation(m_uProgram, names[i]) : -1;
    if (!linked) {
        m_bUsesTime = false;
        return;
    }

    m_bUsesTime = m_uUniforms[kCCUniformTime] != -1 || m_uUniforms[kCCUniformSinTime] != -1 ||
                  m_uUniforms[kCCUniformCosTime] != -1;

    // glUniform writes go to the current program, so this one must be current first; it is still
    // current after the call. A missing sampler (-1) sends nothing.
    use();
    // The sampler reads texture unit 0.
    setUniformLocationWith1i(m_uUniforms[kCCUniformSampler], 0);
}

bool CCGLProgram::updateUniformLocation(GLint location, const GLvoid* data, unsigned int bytes)
{
    // -1 is GL's location for a uniform that does not exist, so such writes are neither cached nor
    // sent.
    if (location < 0)
        return false;
    const unsigned char* begin = static_cast<const unsigned char*>(data);
    auto found = m_uniformCache.find(location);
    if (found == m_uniformCache.end()) {
        // The first write to a location is always sent.
        m_uniformCache.emplace(location, std::vector<unsigned char>(begin, begin + bytes));
        return true;
    }
    std::vector<unsigned char>& cached = found->second;
    // Compared byte for byte: -0.0 differs from 0.0. A value of another size is a
    // change, never a read past the cached copy.
    if (cached.size() == bytes && std::memcmp(cached.data(), data, bytes) == 0)
        return false;
    cached.assign(begin, begin + bytes);
    return true;
}

void CCGLProgram::setUniformLocationWith1i(GLint location, GLint i1)
{
    if (updateUniformLocation(location, &i1, sizeof(i1)))
        glUniform1i(location, i1);
}

void CCGLProgram::setUniformLocationWith1f(GLint location, GLfloat f1)
{
    if (updateUniformLocation(location, &f1, sizeof(f1)))
        glUniform1f(location, f1);
}

void CCGLProgram::setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4)
{
    GLfloat floats[4] = {f1, f2, f3, f4};
    if (updateUniformLocation(location, floats, sizeof(floats)))
        glUniform4f(location, f1, f2, f3, f4);
}

void CCGLProgram::setUniformLocationWith4fv(GLint location, GLfloat* floats, unsigned int numberOfArrays)
{
    // Four floats of four bytes per vec4, so two arrays compare 32 bytes.
    if (updateUniformLocation(location, floats, sizeof(GLfloat) * 4 * numberOfArrays))
        glUniform4fv(location, static_cast<GLsizei>(numberOfArrays), floats);
}

void CCGLProgram::setUniformLocationWithMatrix4fv(GLint location, GLfloat* matrixArray, unsigned int numberOfMatrices)
{
    // Sixteen floats per matrix, so one matrix compares 64 bytes.
    if (updateUniformLocation(location, matrixArray, sizeof(GLfloat) * 16 * numberOfMatrices))
        glUniformMatrix4fv(location, static_cast<GLsizei>(numberOfMatrices), GL_FALSE, matrixArray);
}

void CCGLProgram::setUniformsForBuiltins()
{
    if (m_pfnBuilder)
        buildNow();
    kmMat4 matrixP;
    kmMat4 matrixMV;
    kmMat4 matrixMVP;
    kmGLGetMatrix(KM_GL_PROJECTION, &matrixP);
    kmGLGetMatrix(KM_GL_MODELVIEW, &matrixMV);
    // MVP = P × MV, so the modelview transform applies to a vertex before the projection does.
    kmMat4Multiply(&matrixMVP, &matrixP, &matrixMV);

    setUniformLocationWithMatrix4fv(m_uUniforms[kCCUniformPMatrix], matrixP.mat, 1);
    setUniformLocationWithMatrix4fv(m_uUniforms[kCCUniformMVMatrix], matrixMV.mat, 1);
    setUniformLocationWithMatrix4fv(m_uUniforms[kCCUniformMVPMatrix], matrixMVP.mat, 1);

    if (m_bUsesTime) {
        CCDirector* director = CCDirector::sharedDirector();
        // Computed in double, then narrowed: 120 frames at an interval of 1/60 give 2.0, so
        // CC_Time is (0.2, 2, 4, 8) and CC_SinTime is (0.25, 0.5, 1, sin 2).
        float time = static_cast<float>(static_cast<double>(director->getTotalFrames()) *
                                        director->getAnimationInterval());
        setUniformLocationWith4f(m_uUniforms[kCCUniformTime], time / 10.0f, time, time * 2, time * 4);
        setUniformLocationWith4f(m_uUniforms[kCCUniformSinTime], time / 8.0f, time / 4.0f, time / 2.0f,
                                 std::sin(time));
        setUniformLocationWith4f(m_uUniforms[kCCUniformCosTime], time / 8.0f, time / 4.0f, time / 2.0f,
                                 std::cos(time));
    }

    // Fresh values on every call mean the cache almost never skips this write.
    if (m_uUniforms[kCCUniformRandom01] != -1) {
        // rand() x 2^-31, drawn in the order x, y, z, w.
        float values[4];
        for (float& value : values) {
            value = static_cast<float>(std::rand() / 2147483648.0);
            if (value >= 1.0f)  // the largest draws round up to 1 in float
                value = std::nextafter(1.0f, 0.0f);
        }
        setUniformLocationWith4f(m_uUniforms[kCCUniformRandom01], values[0], values[1], values[2], values[3]);
    }
}

} // namespace cc
