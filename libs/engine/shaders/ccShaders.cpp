/*
 * Holds the GLSL ES source text of the built-in programs as raw string literals, one global per
 * stage, exported through ccShaders.h. Every vertex stage multiplies a_position by CC_MVPMatrix,
 * which no source declares because CCGLProgram puts the engine's uniform header in front of it.
 * The attributes are named a_position, a_color and a_texCoord, except in the length-texture pair,
 * which reads a_texcoord. Most fragment stages set a default float precision only under GL_ES. The
 * switch mask's fragment stage reads two textures, u_texture and u_mask: it keeps the texture's
 * colour and multiplies the two alphas, then tints the result by the vertex colour.
 */
#include "shaders/ccShaders.h"

namespace cc {

// Type 0 and the programs sharing its vertex stage: colour and texture coordinates
// pass straight through. Constant-initialised, so other globals may point at it.
static const GLchar kPositionTextureColorVert[] = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;

varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;

void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";
// Points at the array above; ccPositionTextureA8Color_vert holds the same address.
const GLchar* ccPositionTextureColor_vert = kPositionTextureColorVert;

// The vertex colour times the texel, so white vertices show the texture as it is.
const GLchar* ccPositionTextureColor_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D CC_Texture0;

void main()
{
    gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
}
)";

// Texels with alpha at or below CC_alpha_value are dropped. With a threshold of 0.5, alpha 0.5 is
// discarded and alpha 0.51 is drawn, tinted by the vertex colour.
const GLchar* ccPositionTextureColorAlphaTest_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D CC_Texture0;
uniform float CC_alpha_value;

void main()
{
    vec4 texColor = texture2D(CC_Texture0, v_texCoord);
    if (texColor.a <= CC_alpha_value)
        discard;
    gl_FragColor = texColor * v_fragmentColor;
}
)";

// A flat or interpolated vertex colour, with no texture.
const GLchar* ccPositionColor_vert = R"(
attribute vec4 a_position;
attribute vec4 a_color;

varying lowp vec4 v_fragmentColor;

void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

const GLchar* ccPositionColor_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying lowp vec4 v_fragmentColor;

void main()
{
    gl_FragColor = v_fragmentColor;
}
)";

// Texture coordinates only, so the texel is drawn untinted.
const GLchar* ccPositionTexture_vert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;

varying mediump vec2 v_texCoord;

void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

const GLchar* ccPositionTexture_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying mediump vec2 v_texCoord;
uniform sampler2D CC_Texture0;

void main()
{
    gl_FragColor = texture2D(CC_Texture0, v_texCoord);
}
)";

// The tint here is a single uniform colour for the whole draw, u_color, applied in the fragment
// stage.
const GLchar* ccPositionTexture_uColor_vert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;

varying mediump vec2 v_texCoord;

void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

// Example: a texel of (1, 1, 1, 1) with u_color (1, 0, 0, 0.5) gives (1, 0, 0, 0.5).
const GLchar* ccPositionTexture_uColor_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif

uniform vec4 u_color;
varying mediump vec2 v_texCoord;
uniform sampler2D CC_Texture0;

void main()
{
    gl_FragColor = texture2D(CC_Texture0, v_texCoord) * u_color;
}
)";

// This is the same vertex stage as type 0. With the fragment stage below, a vertex colour of (1,
// 0, 0, 0.5) over a texel of alpha 0.8 gives (1, 0, 0, 0.4).
const GLchar* ccPositionTextureA8Color_vert = kPositionTextureColorVert;

// The texture gives coverage only: alpha-only glyph images tinted by the vertex colour.
const GLchar* ccPositionTextureA8Color_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D CC_Texture0;

void main()
{
    gl_FragColor = vec4(v_fragmentColor.rgb, v_fragmentColor.a * texture2D(CC_Texture0, v_texCoord).a);
}
)";

// The colour and point size are uniforms, so every vertex of a draw gets u_color. gl_PointSize,
// taken from u_pointSize, matters only when points are drawn.
const GLchar* ccPosition_uColor_vert = R"(
attribute vec4 a_position;
uniform vec4 u_color;
uniform float u_pointSize;

varying lowp vec4 v_fragmentColor;

void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    gl_PointSize = u_pointSize;
    v_fragmentColor = u_color;
}
)";

// Passes the uniform colour through unchanged.
const GLchar* ccPosition_uColor_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying lowp vec4 v_fragmentColor;

void main()
{
    gl_FragColor = v_fragmentColor;
}
)";

// Round dots and line caps: the colour inside the unit circle of the texture
// coordinates, premultiplied, and nothing outside it.
const GLchar* ccPositionColorLengthTexture_vert = R"(
attribute mediump vec4 a_position;
attribute mediump vec2 a_texcoord;
attribute mediump vec4 a_color;

varying mediump vec4 v_color;
varying mediump vec2 v_texcoord;

void main()
{
    v_color = vec4(a_color.rgb * a_color.a, a_color.a);
    v_texcoord = a_texcoord;
    gl_Position = CC_MVPMatrix * a_position;
}
)";

// step(0.0, 1.0 - length) is 1 up to radius 1 and 0 beyond it. A v_texcoord of (0.6, 0.8) has
// length 1 and is drawn; (0.8, 0.8) has length about 1.13 and is not. The colour arrives
// premultiplied from the vertex stage: a_color (1, 0.5, 0, 0.5) arrives as (0.5, 0.25, 0, 0.5).
const GLchar* ccPositionColorLengthTexture_frag = R"(
varying mediump vec4 v_color;
varying mediump vec2 v_texcoord;

void main()
{
    gl_FragColor = v_color * step(0.0, 1.0 - length(v_texcoord));
}
)";

// The switch control's mask: the texture's colour, the mask's alpha.
const GLchar* ccExSwitchMask_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D u_mask;

void main()
{
    vec4 texColor = texture2D(u_texture, v_texCoord);
    vec4 maskColor = texture2D(u_mask, v_texCoord);
    gl_FragColor = v_fragmentColor * vec4(texColor.rgb, maskColor.a * texColor.a);
}
)";

} // namespace cc
