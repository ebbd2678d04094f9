#include "engineVersion.h"

#include <string>

#include "Paths.h"

namespace cc {

const char* engineVersion()
{
    static const std::string banner = std::string("orvandel engine ") + host::version();
    return banner.c_str();
}

} // namespace cc
