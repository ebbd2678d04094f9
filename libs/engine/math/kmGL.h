#pragma once

#include "math/kmMat4.h"

namespace cc {

using kmGLEnum = unsigned int;

// The same numbers as the GL constants GL_MODELVIEW, GL_PROJECTION and GL_TEXTURE.
constexpr kmGLEnum KM_GL_MODELVIEW = 0x1700;
constexpr kmGLEnum KM_GL_PROJECTION = 0x1701;
constexpr kmGLEnum KM_GL_TEXTURE = 0x1702;

// The model-view, projection and texture stacks are built on first use, each holding one
// identity matrix at the bottom that is never popped. Main (GL) thread only.

// Any other mode is a programming error and aborts.
void kmGLMatrixMode(kmGLEnum mode);
// Pushes a copy of the current top.
void kmGLPushMatrix();
// Aborts when nothing was initialised yet or the current stack is empty.
void kmGLPopMatrix();
void kmGLLoadIdentity();
// top = top x m.
void kmGLMultMatrix(const kmMat4* m);
// top = top x the 2D affine transform (a, b, c, d, tx, ty) lifted to 3D with z as its
// depth: what kmGLMultMatrix gives for that matrix, at half the multiplications.
void kmGLMultAffine(float a, float b, float c, float d, float tx, float ty, float z);
// Pushes top x that same affine transform: a node's step down in a visit.
void kmGLPushMultAffine(float a, float b, float c, float d, float tx, float ty, float z);
// top = top x translation(x, y, z).
void kmGLTranslatef(float x, float y, float z);
// Copies the top of the mode's stack; an unknown mode leaves out unchanged.
void kmGLGetMatrix(kmGLEnum mode, kmMat4* out);
// Frees the stacks; the next call that needs them rebuilds them.
void kmGLFreeAll();

} // namespace cc
