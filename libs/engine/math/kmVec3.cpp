/*
 * Three-component vector helpers; all but kmVec3Length and kmVec3Assign write their result through
 * kmVec3Fill, and all but kmVec3Length return out. kmVec3TransformCoord lifts the point to four
 * components with w = 1 and applies kmVec4Transform.
 */
#include "math/kmVec3.h"

#include <cmath>

#include "math/kmMat4.h"
#include "math/kmUtility.h"
#include "math/kmVec4.h"

namespace cc {

kmVec3* kmVec3Fill(kmVec3* out, float x, float y, float z)
{
    out->x = x;
    out->y = y;
    out->z = z;
    return out;
}

float kmVec3Length(const kmVec3* v)
{
    return std::sqrt(kmSQR(v->x) + kmSQR(v->y) + kmSQR(v->z));
}

kmVec3* kmVec3Normalize(kmVec3* out, const kmVec3* v)
{
    // One division gives the reciprocal, which then scales all three components.
    const float inverse = 1.0f / kmVec3Length(v);
    return kmVec3Fill(out, v->x * inverse, v->y * inverse, v->z * inverse);
}

kmVec3* kmVec3Cross(kmVec3* out, const kmVec3* a, const kmVec3* b)
{
    // Read everything first: out may be a or b.
    const float x = a->y * b->z - a->z * b->y;
    const float y = a->z * b->x - a->x * b->z;
    const float z = a->x * b->y - a->y * b->x;
    return kmVec3Fill(out, x, y, z);
}

kmVec3* kmVec3Subtract(kmVec3* out, const kmVec3* a, const kmVec3* b)
{
    return kmVec3Fill(out, a->x - b->x, a->y - b->y, a->z - b->z);
}

kmVec3* kmVec3Assign(kmVec3* out, const kmVec3* in)
{
    // Self-assignment is a no-op here, whereas kmMat4Assign aborts on it.
    if (out != in) {
        *out = *in;
    }
    return out;
}

kmVec3* kmVec3TransformCoord(kmVec3* out, const kmVec3* v, const kmMat4* m)
{
    kmVec4 in;
    kmVec4 result;
    kmVec4Fill(&in, v->x, v->y, v->z, 1.0f);
    kmVec4Transform(&result, &in, m);
    // The perspective divide; a w of 0 gives non-finite components.
    return kmVec3Fill(out, result.x / result.w, result.y / result.w, result.z / result.w);
}

} // namespace cc
