/*
 * Builds the banner from a fixed prefix and the host version on first call; the static string
 * keeps the pointer valid.
 */
#include "engineVersion.h"

#include <string>

#include "host/Paths.h"

namespace cc {

const char* engineVersion()
{
    static const std::string banner = std::string("orvandel engine ") + host::version();
    return banner.c_str();
}

} // namespace cc
