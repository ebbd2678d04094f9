#pragma once

#include <GLES2/gl2.h>
#include <unordered_map>
#include <vector>

#include "cocoa/CCObject.h"

namespace cc {

// The fixed vertex attribute indices of every program and draw call.
enum {
    kCCVertexAttrib_Position,
    kCCVertexAttrib_Color,
    kCCVertexAttrib_TexCoords,
    kCCVertexAttrib_MAX,
};

// The built-in uniforms, in the order their locations are kept.
enum {
    kCCUniformPMatrix,
    kCCUniformMVMatrix,
    kCCUniformMVPMatrix,
    kCCUniformTime,
    kCCUniformSinTime,
    kCCUniformCosTime,
    kCCUniformRandom01,
    kCCUniformSampler,
    kCCUniform_MAX,
};

// Keys of the built-in programs in the shader cache.
#define kCCShader_PositionTextureColor "ShaderPositionTextureColor"
#define kCCShader_PositionTextureColorAlphaTest "ShaderPositionTextureColorAlphaTest"
#define kCCShader_PositionColor "ShaderPositionColor"
#define kCCShader_PositionTexture "ShaderPositionTexture"
#define kCCShader_PositionTexture_uColor "ShaderPositionTexture_uColor"
#define kCCShader_PositionTextureA8Color "ShaderPositionTextureA8Color"
#define kCCShader_Position_uColor "ShaderPosition_uColor"
#define kCCShader_PositionLengthTextureColor "ShaderPositionLengthTextureColor"
#define kCCShader_ControlSwitch "Shader_ControlSwitch"

// Uniform names.
#define kCCUniformPMatrix_s "CC_PMatrix"
#define kCCUniformMVMatrix_s "CC_MVMatrix"
#define kCCUniformMVPMatrix_s "CC_MVPMatrix"
#define kCCUniformTime_s "CC_Time"
#define kCCUniformSinTime_s "CC_SinTime"
#define kCCUniformCosTime_s "CC_CosTime"
#define kCCUniformRandom01_s "CC_Random01"
#define kCCUniformSampler_s "CC_Texture0"
#define kCCUniformAlphaTestValue "CC_alpha_value"

// Attribute names.
#define kCCAttributeNameColor "a_color"
#define kCCAttributeNamePosition "a_position"
#define kCCAttributeNameTexCoord "a_texCoord"

class CCGLProgram;

// Builds a program put off until it is first needed; argument is the one given with it.
typedef void (*ccGLProgramBuilder)(CCGLProgram* program, int argument);

// One GLSL program. Built by initWithVertexShaderByteArray, addAttribute (any
// number), link and updateUniforms, in this order. Remembers the bytes last sent
// to each uniform location, so that a repeated value never reaches GL again.
class CCGLProgram : public CCObject {
public:
    CCGLProgram() = default;
    virtual ~CCGLProgram();

    // Puts the build off until the program is first needed: builder runs once, at the
    // first use(), setUniformsForBuiltins() or getProgram(), and leaves the current GL
    // program as it was. An initWithVertexShaderByteArray before that cancels it.
    void buildWhenFirstNeeded(ccGLProgramBuilder builder, int argument);

    // Compiles each non-null source behind the engine's uniform header. A source
    // that does not compile is logged with GL's message and ends the process.
    bool initWithVertexShaderByteArray(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray);
    // Between init and link.
    void addAttribute(const char* attributeName, GLuint index);
    // False, with GL's message logged, when the program does not link.
    bool link();
    void use();
    void updateUniforms();

    // Each sends its value only when it differs from the last one sent to the location.
    void setUniformLocationWith1i(GLint location, GLint i1);
    void setUniformLocationWith1f(GLint location, GLfloat f1);
    void setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4);
    void setUniformLocationWith4fv(GLint location, GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWithMatrix4fv(GLint location, GLfloat* matrixArray, unsigned int numberOfMatrices);

    // The current matrices (and, for programs that use them, time and random values).
    void setUniformsForBuiltins();

    // True when the bytes differ from those last recorded for the location (and
    // records them); false for a negative location or an unchanged value.
    bool updateUniformLocation(GLint location, const GLvoid* data, unsigned int bytes);

    // A program whose build was put off is built first.
    GLuint getProgram()
    {
        if (m_pfnBuilder)
            buildNow();
        return m_uProgram;
    }

private:
    CCGLProgram(const CCGLProgram&) = delete;
    CCGLProgram& operator=(const CCGLProgram&) = delete;

    bool compileShader(GLuint* shader, GLenum type, const GLchar* source);
    void deleteShaders();
    void buildNow();

    GLuint m_uProgram = 0;
    GLuint m_uVertShader = 0;
    GLuint m_uFragShader = 0;
    GLint m_uUniforms[kCCUniform_MAX] = {};
    std::unordered_map<GLint, std::vector<unsigned char>> m_uniformCache;
    bool m_bUsesTime = false;
    ccGLProgramBuilder m_pfnBuilder = nullptr;
    int m_nBuilderArgument = 0;
};

} // namespace cc
