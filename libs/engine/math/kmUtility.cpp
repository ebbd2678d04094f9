#include "math/kmUtility.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace cc {

float kmSQR(float x)
{
    return x * x;
}

float kmDegreesToRadians(float degrees)
{
    return static_cast<float>(static_cast<double>(degrees) * (M_PI / 180.0));
}

void kmFatal(const char* message)
{
    std::fprintf(stderr, "%s\n", message);
    std::fflush(stderr);
    std::abort();
}

} // namespace cc
