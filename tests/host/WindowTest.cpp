#include <gtest/gtest.h>

#include "host/Window.h"

namespace {

// The window a design size gets on a display: the largest of its shape that fits.
TEST(WindowFit, LargestSizeOfTheDesignsShapeWithinTheArea)
{
    const struct {
        int areaWidth, areaHeight;
        int width, height;
    } cases[] = {
        {1280, 800, 533, 800},    // a laptop screen: the height decides
        {1280, 760, 506, 760},    // less a panel
        {600, 1900, 600, 900},    // narrow and tall: the width decides
        {640, 960, 640, 960},     // exactly the design
        {2560, 2160, 1440, 2160}, // larger than the design: scaled up
        {1, 1, 1, 1},             // never less than a pixel a side
    };
    for (const auto& c : cases) {
        int width = 0, height = 0;
        host::Window::fitSize(640, 960, c.areaWidth, c.areaHeight, width, height);
        EXPECT_EQ(width, c.width) << c.areaWidth << " x " << c.areaHeight;
        EXPECT_EQ(height, c.height) << c.areaWidth << " x " << c.areaHeight;
    }
}

} // namespace
