#pragma once

#include <cstring>

namespace cc {

struct kmVec3;

// Column-major: element (row r, column c) is mat[4 * c + r]; mat[12..14] hold the translation.
struct kmMat4 {
    float mat[16];
};

kmMat4* kmMat4Identity(kmMat4* out);
// Assigning a matrix onto itself is a programming error and aborts.
kmMat4* kmMat4Assign(kmMat4* out, const kmMat4* in);
// m1 x m2; out may be m1 or m2.
kmMat4* kmMat4Multiply(kmMat4* out, const kmMat4* m1, const kmMat4* m2);
kmMat4* kmMat4Translation(kmMat4* out, float x, float y, float z);
// Null, with out untouched, when zFar == zNear, the half angle's sine is 0 or aspect is 0.
kmMat4* kmMat4PerspectiveProjection(kmMat4* out, float fovY, float aspect, float zNear, float zFar);
kmMat4* kmMat4OrthographicProjection(kmMat4* out, float left, float right, float bottom, float top, float nearVal,
                                     float farVal);
kmMat4* kmMat4LookAt(kmMat4* out, const kmVec3* eye, const kmVec3* center, const kmVec3* up);
// Null, with out untouched, when the elimination meets a zero pivot.
kmMat4* kmMat4Inverse(kmMat4* out, const kmMat4* m);

// out = b x a in column-major terms (portable form of the vectorised product); out may alias a or b.
void NEON_Matrix4Mul(const float* a, const float* b, float* out);

// out = m x the 2D affine transform (a, b, c, d, tx, ty) lifted to 3D with z as its depth,
// whose columns are (a, b, 0, 0), (c, d, 0, 0), (0, 0, 1, 0), (tx, ty, z, 1): what
// kmMat4Multiply gives for it, term for term, without the zero terms. A column of m is one
// four-float vector, so the compiler keeps it in one SIMD register on every target.
// out may be m.
inline void kmMat4MultiplyAffine(float* out, const float* m, float a, float b, float c, float d, float tx, float ty,
                                 float z)
{
    typedef float column __attribute__((vector_size(16)));
    column c0, c1, c2, c3;
    std::memcpy(&c0, m, sizeof c0);
    std::memcpy(&c1, m + 4, sizeof c1);
    std::memcpy(&c2, m + 8, sizeof c2);
    std::memcpy(&c3, m + 12, sizeof c3);
    const column r0 = c0 * column{a, a, a, a} + c1 * column{b, b, b, b};
    const column r1 = c0 * column{c, c, c, c} + c1 * column{d, d, d, d};
    const column r3 = c0 * column{tx, tx, tx, tx} + c1 * column{ty, ty, ty, ty} + c2 * column{z, z, z, z} + c3;
    std::memcpy(out, &r0, sizeof r0);
    std::memcpy(out + 4, &r1, sizeof r1);
    std::memcpy(out + 8, &c2, sizeof c2);
    std::memcpy(out + 12, &r3, sizeof r3);
}

} // namespace cc
