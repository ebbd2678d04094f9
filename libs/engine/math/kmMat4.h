#pragma once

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

} // namespace cc
