#pragma once

#include <GLES2/gl2.h>
#include <cstdint>
#include <gtest/gtest.h>

#include "host/Window.h"

namespace testsupport {

struct Pixel {
    uint8_t r, g, b, a;
    bool operator==(const Pixel& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
std::ostream& operator<<(std::ostream& out, const Pixel& p);

// The one GL context of the test process: a hidden window on the offscreen video
// driver (a real Mesa context), made on first use and kept until the process ends.
host::Window& glWindow();

// Reads one pixel of the current framebuffer; (0, 0) is the bottom-left corner.
Pixel readPixel(int x, int y);

// Colours read back after blending may be a step off: true within `tolerance` per channel.
::testing::AssertionResult nearPixel(const Pixel& actual, const Pixel& expected, int tolerance = 1);

// Base for tests that draw: makes sure the context exists and is current.
class GLTest : public ::testing::Test {
protected:
    void SetUp() override;
};

} // namespace testsupport
