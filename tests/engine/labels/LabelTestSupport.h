#pragma once

// Shared by the label tests: the director's window over the offscreen context (a point
// is a pixel, (0, 0) bottom-left), fresh resource folders, captured log lines, and
// textures made from pixel functions.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "DrawTest.h"
#include "TempFolders.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCRefPtr.h"
#include "host/Log.h"
#include "label_nodes/CCBMFontConfiguration.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace labeltest {

using testsupport::Pixel;
using testsupport::readPixel;

const Pixel kNone{0, 0, 0, 0};

// A texture of width x height texels, texel(x, y) with y counted from the top row.
inline cc::CCRefPtr<cc::CCTexture2D> makeTexture(unsigned width, unsigned height,
                                                  const std::function<Pixel(unsigned, unsigned)>& texel)
{
    std::vector<unsigned char> rgba;
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            const Pixel p = texel(x, y);
            rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
        }
    cc::CCRefPtr<cc::CCImage> image = cc::CCRefPtr<cc::CCImage>::adopt(new cc::CCImage());
    if (!image->initWithImageData(rgba.data(), int(rgba.size()), cc::CCImage::kFmtRawData, int(width), int(height), 8))
        return nullptr;
    cc::CCRefPtr<cc::CCTexture2D> texture = cc::CCRefPtr<cc::CCTexture2D>::adopt(new cc::CCTexture2D());
    if (!texture->initWithImage(image.get()))
        return nullptr;
    texture->setAliasTexParameters();
    return texture;
}

// The smallest rectangle of the window (pixels) holding every pixel that is not clear
// black inside the searched area; empty (width 0) when there is none.
struct InkBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width == 0; }
    int right() const { return x + width; }
    int top() const { return y + height; }
};

inline InkBox inkBox(int x0, int y0, int width, int height)
{
    std::vector<unsigned char> rgba(size_t(width) * height * 4);
    glReadPixels(x0, y0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    int minX = width, minY = height, maxX = -1, maxY = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = &rgba[(size_t(y) * width + x) * 4];
            if (p[0] || p[1] || p[2] || p[3]) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
    InkBox box;
    if (maxX >= 0)
        box = InkBox{x0 + minX, y0 + minY, maxX - minX + 1, maxY - minY + 1};
    return box;
}

class LabelTest : public testsupport::DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        cc::CCFileUtils::purgeFileUtils();
        host::Log::setSink([this](std::string_view line) { logged.emplace_back(line); });
    }
    void TearDown() override
    {
        host::Log::setSink(nullptr);
        cc::FNTConfigRemoveCache();
        cc::CCTextureCache::purgeSharedTextureCache();
        cc::CCFileUtils::purgeFileUtils();
        DrawTest::TearDown();
    }

    // Draws the node alone on a cleared window.
    void drawAlone(cc::CCNode* node)
    {
        clear();
        node->visit();
    }

    testsupport::TempFolders folders;
    std::vector<std::string> logged;
};

} // namespace labeltest
