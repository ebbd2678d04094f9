#pragma once

namespace cc {

struct kmMat4;

struct kmVec3 {
    float x;
    float y;
    float z;
};

kmVec3* kmVec3Fill(kmVec3* out, float x, float y, float z);
float kmVec3Length(const kmVec3* v);
// A zero vector gives non-finite components.
kmVec3* kmVec3Normalize(kmVec3* out, const kmVec3* v);
kmVec3* kmVec3Cross(kmVec3* out, const kmVec3* a, const kmVec3* b);
kmVec3* kmVec3Subtract(kmVec3* out, const kmVec3* a, const kmVec3* b);
kmVec3* kmVec3Assign(kmVec3* out, const kmVec3* in);
// m x (v, 1), divided by its w; out may be v.
kmVec3* kmVec3TransformCoord(kmVec3* out, const kmVec3* v, const kmMat4* m);

} // namespace cc
