/*
 * Decodes the embedded PNG byte array with libpng's simplified API and checks its layout: a 256 by
 * 32 RGBA image whose first 144 columns hold twelve cells 12 pixels wide. Each cell must use only
 * opaque white and fully transparent pixels, be non-empty, differ from every other cell and reach
 * below row 16. The rest of the strip must be blank.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <set>
#include <string>
#include <vector>

#include "platform/CCImage_fps.h"

namespace {

TEST(FpsImage, IsA256By32RgbaPngOfTwelveWhiteGlyphCells)
{
    ASSERT_GT(cc::cc_fps_images_len(), 8u);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, cc::cc_fps_images_png, cc::cc_fps_images_len()))
        << image.message;
    EXPECT_EQ(image.width, 256u);
    EXPECT_EQ(image.height, 32u);
    EXPECT_EQ(image.format, static_cast<png_uint_32>(PNG_FORMAT_RGBA));
    // Forcing RGBA keeps the buffer at four bytes a pixel even if the format check above failed
    // without stopping the test.
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) << image.message;

    std::set<std::string> shapes;
    for (int cell = 0; cell < 12; ++cell) {
        std::string shape;
        int lowestRow = -1;
        for (int y = 0; y < 32; ++y) {
            for (int x = cell * 12; x < cell * 12 + 12; ++x) {
                // Rows are 256 pixels of 4 bytes, so pixel (13, 1) starts at byte (256 + 13) * 4 =
                // 1076.
                const unsigned char* p = &rgba[(y * 256 + x) * 4];
                bool on = p[3] != 0;
                // White on transparent, nothing in between.
                ASSERT_TRUE((p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255) ||
                            (p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 0))
                    << x << "," << y;
                shape.push_back(on ? '#' : '.');
                if (on)
                    lowestRow = y;
            }
        }
        EXPECT_NE(shape.find('#'), std::string::npos) << "cell " << cell << " is empty";
        shapes.insert(shape);
        EXPECT_GT(lowestRow, 16) << cell;  // glyphs sit on a common baseline in the lower half
    }
    EXPECT_EQ(shapes.size(), 12u);  // every glyph differs

    for (int y = 0; y < 32; ++y)
        for (int x = 144; x < 256; ++x)
            ASSERT_EQ(rgba[(y * 256 + x) * 4 + 3], 0) << x << "," << y;
}

} // namespace
