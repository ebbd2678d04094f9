/*
 * Column-major 4x4 matrix routines for identity, copy, product, translation, projections, look-at
 * and inverse. Every product goes through NEON_Matrix4Mul, which sums into a local buffer so the
 * output may alias either input; kmMat4Multiply passes its operands swapped to get m1 x m2 from
 * it. The inverse runs Gauss-Jordan elimination on a copy and writes out only when that succeeds.
 */
#include "math/kmMat4.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "math/kmUtility.h"
#include "math/kmVec3.h"
#include "support/ccAssertion.h"

namespace cc {

namespace {

// Work-matrix element (row, column).
float& at(kmMat4& m, int row, int column)
{
    // Column-major indexing: for example, (row 1, column 2) is mat[9].
    return m.mat[row + 4 * column];
}

// Gauss-Jordan elimination with full pivoting, in place; false on a zero pivot.
bool gaussj(kmMat4& a)
{
    // Each step records where its pivot was found, so the column swaps at the end can undo the row
    // swaps that moved pivots onto the diagonal; marked flags columns already used as pivots.
    int indexRow[4] = {0, 0, 0, 0};
    int indexColumn[4] = {0, 0, 0, 0};
    bool marked[4] = {false, false, false, false};

    for (int i = 0; i < 4; ++i) {
        // big starts at 0 and the test is >=, so even an all-zero candidate set yields a pivot,
        // which the zero test below rejects.
        float big = 0.0f;
        int irow = -1;
        int icol = -1;
        for (int j = 0; j < 4; ++j) {
            if (marked[j]) {
                continue;
            }
            for (int k = 0; k < 4; ++k) {
                if (!marked[k] && std::fabs(at(a, j, k)) >= big) {
                    big = std::fabs(at(a, j, k));
                    irow = j;
                    icol = k;
                }
            }
        }
        // Only NaNs left to choose from: no usable pivot.
        if (icol < 0) {
            return false;
        }
        marked[icol] = true;

        // Swapping rows irow and icol brings the pivot to the diagonal at (icol, icol).
        if (irow != icol) {
            for (int l = 0; l < 4; ++l) {
                std::swap(at(a, irow, l), at(a, icol, l));
            }
        }
        indexRow[i] = irow;
        indexColumn[i] = icol;

        if (at(a, icol, icol) == 0.0f) {
            return false;
        }
        const float pivotInverse = 1.0f / at(a, icol, icol);
        // Setting the pivot to 1 before scaling the row leaves 1/pivot in its slot, which builds
        // the inverse in the same storage as the input.
        at(a, icol, icol) = 1.0f;
        for (int l = 0; l < 4; ++l) {
            at(a, icol, l) *= pivotInverse;
        }

        for (int ll = 0; ll < 4; ++ll) {
            if (ll == icol) {
                continue;
            }
            // The pivot column is zeroed before the row update, so it ends holding -d/pivot, the
            // inverse's entry, rather than 0.
            const float d = at(a, ll, icol);
            at(a, ll, icol) = 0.0f;
            for (int l = 0; l < 4; ++l) {
                at(a, ll, l) -= at(a, icol, l) * d;
            }
        }
    }

    // Replaying the swaps in reverse order, as column swaps, turns the result into the inverse of
    // the original matrix.
    for (int l = 3; l >= 0; --l) {
        if (indexRow[l] != indexColumn[l]) {
            for (int k = 0; k < 4; ++k) {
                std::swap(at(a, k, indexRow[l]), at(a, k, indexColumn[l]));
            }
        }
    }
    return true;
}

} // namespace

void NEON_Matrix4Mul(const float* a, const float* b, float* out)
{
    float result[16];
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = b[row] * a[4 * column];
            sum += b[4 + row] * a[4 * column + 1];
            sum += b[8 + row] * a[4 * column + 2];
            sum += b[12 + row] * a[4 * column + 3];
            result[4 * column + row] = sum;
        }
    }
    std::memcpy(out, result, sizeof(result));
}

kmMat4* kmMat4Identity(kmMat4* out)
{
    std::memset(out->mat, 0, sizeof(out->mat));
    out->mat[0] = out->mat[5] = out->mat[10] = out->mat[15] = 1.0f;
    return out;
}

kmMat4* kmMat4Assign(kmMat4* out, const kmMat4* in)
{
    if (out == in) {
        ccFailAssertion("You have tried to self-assign!!", "kmMat4Assign");
    }
    std::memcpy(out->mat, in->mat, sizeof(out->mat));
    return out;
}

kmMat4* kmMat4Multiply(kmMat4* out, const kmMat4* m1, const kmMat4* m2)
{
    NEON_Matrix4Mul(m2->mat, m1->mat, out->mat);
    return out;
}

kmMat4* kmMat4Translation(kmMat4* out, float x, float y, float z)
{
    kmMat4Identity(out);
    out->mat[12] = x;
    out->mat[13] = y;
    out->mat[14] = z;
    return out;
}

kmMat4* kmMat4PerspectiveProjection(kmMat4* out, float fovY, float aspect, float zNear, float zFar)
{
    // fovY is the full vertical angle in degrees. For example, 90 gives r = pi/4 and a cotangent
    // of 1, so mat[5] = 1 and mat[0] = 1 / aspect.
    const float r = kmDegreesToRadians(fovY / 2);
    const float deltaZ = zFar - zNear;
    const float s = static_cast<float>(std::sin(static_cast<double>(r)));
    if (deltaZ == 0.0f || s == 0.0f || aspect == 0.0f) {
        return nullptr;
    }
    const float cotangent = static_cast<float>(std::cos(static_cast<double>(r)) / s);

    std::memset(out->mat, 0, sizeof(out->mat));
    out->mat[0] = cotangent / aspect;
    out->mat[5] = cotangent;
    out->mat[10] = -(zFar + zNear) / deltaZ;
    // With -1 at row 3, column 2, the output w is -z, so dividing by w gives the perspective.
    out->mat[11] = -1.0f;
    out->mat[14] = -2 * zNear * zFar / deltaZ;
    return out;
}

kmMat4* kmMat4OrthographicProjection(kmMat4* out, float left, float right, float bottom, float top, float nearVal,
                                     float farVal)
{
    std::memset(out->mat, 0, sizeof(out->mat));
    // Maps [left, right] onto [-1, 1]. For example, left 0 and right 480 give mat[0] = 2/480 and
    // mat[12] = -1, so x = 480 lands on 1.
    out->mat[0] = 2 / (right - left);
    out->mat[5] = 2 / (top - bottom);
    out->mat[10] = -2 / (farVal - nearVal);
    out->mat[12] = -((right + left) / (right - left));
    out->mat[13] = -((top + bottom) / (top - bottom));
    out->mat[14] = -((farVal + nearVal) / (farVal - nearVal));
    out->mat[15] = 1.0f;
    return out;
}

kmMat4* kmMat4LookAt(kmMat4* out, const kmVec3* eye, const kmVec3* center, const kmVec3* up)
{
    // f points from eye to centre, s = f x up is the right axis and u = s x f the true up. u needs
    // no normalising, because s and f are unit length and perpendicular.
    kmVec3 f;
    kmVec3Subtract(&f, center, eye);
    kmVec3Normalize(&f, &f);

    kmVec3 upUnit;
    kmVec3Normalize(&upUnit, up);

    kmVec3 s;
    kmVec3Cross(&s, &f, &upUnit);
    kmVec3Normalize(&s, &s);

    kmVec3 u;
    kmVec3Cross(&u, &s, &f);

    kmMat4Identity(out);
    out->mat[0] = s.x;
    out->mat[4] = s.y;
    out->mat[8] = s.z;
    out->mat[1] = u.x;
    out->mat[5] = u.y;
    out->mat[9] = u.z;
    // The third row is -f because the view looks down -z.
    out->mat[2] = -f.x;
    out->mat[6] = -f.y;
    out->mat[10] = -f.z;

    kmMat4 translation;
    kmMat4Translation(&translation, -eye->x, -eye->y, -eye->z);
    // The product is rotation x translation, so the eye is moved to the origin before rotating.
    return kmMat4Multiply(out, out, &translation);
}

kmMat4* kmMat4Inverse(kmMat4* out, const kmMat4* m)
{
    // Working on a copy lets out be m and keeps out untouched when elimination fails.
    kmMat4 work = *m;
    if (!gaussj(work)) {
        return nullptr;
    }
    *out = work;
    return out;
}

} // namespace cc
