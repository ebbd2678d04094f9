/*
 * A four-component vector with fill and matrix-transform helpers, such as the homogeneous points
 * of kmVec3TransformCoord.
 */
#pragma once

namespace cc {

struct kmMat4;

struct kmVec4 {
    float x;
    float y;
    float z;
    float w;
};

kmVec4* kmVec4Fill(kmVec4* out, float x, float y, float z, float w);
// m x v.
kmVec4* kmVec4Transform(kmVec4* out, const kmVec4* v, const kmMat4* m);

} // namespace cc
