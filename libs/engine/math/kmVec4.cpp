#include "math/kmVec4.h"

#include "math/kmMat4.h"

namespace cc {

kmVec4* kmVec4Fill(kmVec4* out, float x, float y, float z, float w)
{
    out->x = x;
    out->y = y;
    out->z = z;
    out->w = w;
    return out;
}

kmVec4* kmVec4Transform(kmVec4* out, const kmVec4* v, const kmMat4* m)
{
    const float* e = m->mat;
    // Built in locals, so an aliased out cannot feed partial results back in.
    const float x = v->x * e[0] + v->y * e[4] + v->z * e[8] + v->w * e[12];
    const float y = v->x * e[1] + v->y * e[5] + v->z * e[9] + v->w * e[13];
    const float z = v->x * e[2] + v->y * e[6] + v->z * e[10] + v->w * e[14];
    const float w = v->x * e[3] + v->y * e[7] + v->z * e[11] + v->w * e[15];
    return kmVec4Fill(out, x, y, z, w);
}

} // namespace cc
