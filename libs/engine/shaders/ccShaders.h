#pragma once

#include <GLES2/gl2.h>

namespace cc {

// GLSL ES 1.00 sources of the built-in programs. CCGLProgram puts a precision line
// and the engine's uniform header (CC_PMatrix ... CC_Random01) in front of each.
extern const GLchar* ccPosition_uColor_frag;
extern const GLchar* ccPosition_uColor_vert;

extern const GLchar* ccPositionColor_frag;
extern const GLchar* ccPositionColor_vert;

extern const GLchar* ccPositionTexture_frag;
extern const GLchar* ccPositionTexture_vert;

extern const GLchar* ccPositionTextureA8Color_frag;
extern const GLchar* ccPositionTextureA8Color_vert;

extern const GLchar* ccPositionTextureColor_frag;
extern const GLchar* ccPositionTextureColor_vert;

extern const GLchar* ccPositionTextureColorAlphaTest_frag;

extern const GLchar* ccPositionTexture_uColor_frag;
extern const GLchar* ccPositionTexture_uColor_vert;

extern const GLchar* ccPositionColorLengthTexture_frag;
extern const GLchar* ccPositionColorLengthTexture_vert;

extern const GLchar* ccExSwitchMask_frag;

} // namespace cc
