/*
 * Holds geometry helpers for the controls; the slider uses the union to size itself.
 */
#include "GUI/CCControlExtension/CCControlUtils.h"

#include <algorithm>

namespace cc {
namespace extension {

CCRect CCControlUtils::CCRectUnion(const CCRect& a, const CCRect& b)
{
    // Outer edges of both: (0,0,10,10) and (5,-5,10,10) give left 0, bottom -5, right 15, top 10,
    // so (0,-5,15,15).
    const float left = std::min(a.getMinX(), b.getMinX());
    const float bottom = std::min(a.getMinY(), b.getMinY());
    const float right = std::max(a.getMaxX(), b.getMaxX());
    const float top = std::max(a.getMaxY(), b.getMaxY());
    return CCRect(left, bottom, right - left, top - bottom);
}

} // namespace extension
} // namespace cc
