#pragma once

#include "cocoa/CCGeometry.h"

namespace cc {
namespace extension {

class CCControlUtils {
public:
    // The smallest rectangle holding both.
    static CCRect CCRectUnion(const CCRect& a, const CCRect& b);
};

} // namespace extension
} // namespace cc
