/*
 * Keeps one hidden window whose GL context every drawing test shares, and reads and compares
 * framebuffer pixels. GLTest::SetUp stops a test early when that window is not open or its context
 * cannot be made current.
 */
#include "GLTest.h"

#include <cstdlib>
#include <ostream>

namespace testsupport {

std::ostream& operator<<(std::ostream& out, const Pixel& p)
{
    return out << "rgba(" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ", " << int(p.a) << ")";
}

host::Window& glWindow()
{
    // The function-local static runs the lambda once, so only the first caller reports a failed
    // creation; later tests fail in SetUp.
    static host::Window* window = [] {
        auto* w = new host::Window;  // lives until exit: GL drivers dislike teardown in static destructors
        host::Window::Options options;
        options.hidden = true;
        if (!w->create(options)) {
            ADD_FAILURE() << "no GL context: " << w->error();
        }
        return w;
    }();
    return *window;
}

Pixel readPixel(int x, int y)
{
    Pixel p{0, 0, 0, 0};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
    return p;
}

::testing::AssertionResult nearPixel(const Pixel& actual, const Pixel& expected, int tolerance)
{
    // The differences are taken as int, so they can be negative: 200 against 202 with tolerance 1
    // gives -2, which fails.
    const int d[4] = {actual.r - expected.r, actual.g - expected.g, actual.b - expected.b, actual.a - expected.a};
    for (int v : d) {
        if (v > tolerance || v < -tolerance)
            return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
    }
    return ::testing::AssertionSuccess();
}

void GLTest::SetUp()
{
    host::Window& window = glWindow();
    ASSERT_TRUE(window.isOpen()) << window.error();
    ASSERT_TRUE(window.makeCurrent()) << window.error();
}

} // namespace testsupport
