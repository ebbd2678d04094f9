/*
 * Turns a 2D affine transform into a 4x4 matrix. a and b fill column 0, c and d fill column 1, tx
 * and ty go in column 3, and z and w pass through unchanged.
 */
#include "support/TransformUtils.h"

namespace cc {

void CGAffineToGL(const CCAffineTransform* t, float* m)
{
    for (int i = 0; i < 16; ++i) {
        m[i] = 0.0f;
    }
    m[0] = t->a;
    m[1] = t->b;
    m[4] = t->c;
    m[5] = t->d;
    m[10] = 1.0f;
    m[12] = t->tx;
    m[13] = t->ty;
    m[15] = 1.0f;
}

} // namespace cc
