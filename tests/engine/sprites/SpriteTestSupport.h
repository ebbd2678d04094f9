#pragma once

// Shared by the sprite tests: the texture fixture (GL context, 640 x 960 orthographic
// projection, fresh resource folders), captured log lines, and writers of a sprite sheet
// texture and its property list in every layout version.

#include <functional>
#include <string>
#include <vector>

#include "../textures/TextureTestSupport.h"
#include "CCDirector.h"
#include "host/Log.h"
#include "host/PropertyList.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCAutoreleasePool.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

namespace spritetest {

using testsupport::Pixel;
using testsupport::readPixel;

const Pixel kNone{0, 0, 0, 0};
const Pixel kRed{255, 0, 0, 255};
const Pixel kGreen{0, 255, 0, 255};
const Pixel kBlue{0, 0, 255, 255};
const Pixel kYellow{255, 255, 0, 255};
const Pixel kMagenta{255, 0, 255, 255};
const Pixel kWhite{255, 255, 255, 255};

// One frame of the test sheet, geometry in texture pixels.
struct SheetFrame {
    std::string name;
    cc::CCRect rect;
    bool rotated;
    cc::CCPoint offset;
    cc::CCSize original;
    std::vector<std::string> aliases;
};

// The test sheet's 64 x 32 texture, rows top first:
// - "red.png" (0, 0, 16, 16): red;
// - "quad.png" (16, 0, 16, 16): green lower-left, blue lower-right, yellow upper-left,
//   magenta upper-right quarter;
// - "turned.png": a 16 x 8 image stored turned a quarter in (32, 0, 8 wide, 16 high):
//   upright, its left half is green below y 4 and yellow above, its right half blue;
// - "trimmed.png" (48, 0, 8, 8): white, cut from a 32 x 32 image, centre offset (4, -6).
inline Pixel sheetTexel(unsigned x, unsigned y)
{
    if (y < 16 && x < 16)
        return kRed;
    if (y < 16 && x < 32) {
        const bool left = x - 16 < 8, lower = 15 - y < 8;
        return lower ? (left ? kGreen : kBlue) : (left ? kYellow : kMagenta);
    }
    if (x >= 32 && x < 40) {
        // Region texel (u, v) holds the upright image's (x = v, y = u).
        const unsigned u = x - 32, v = y;
        return v >= 8 ? kBlue : (u < 4 ? kGreen : kYellow);
    }
    if (x >= 48 && x < 56 && y < 8)
        return kWhite;
    return kNone;
}

inline std::vector<SheetFrame> sheetFrames(bool withRotated)
{
    std::vector<SheetFrame> frames = {
        {"red.png", cc::CCRect(0, 0, 16, 16), false, cc::CCPointZero, cc::CCSize(16, 16), {}},
        {"quad.png", cc::CCRect(16, 0, 16, 16), false, cc::CCPointZero, cc::CCSize(16, 16), {"q"}},
        {"trimmed.png", cc::CCRect(48, 0, 8, 8), false, cc::CCPoint(4, -6), cc::CCSize(32, 32), {}},
    };
    if (withRotated)
        frames.push_back({"turned.png", cc::CCRect(32, 0, 16, 8), true, cc::CCPointZero, cc::CCSize(16, 8), {}});
    return frames;
}

inline std::string pngOf(unsigned width, unsigned height, const std::function<Pixel(unsigned, unsigned)>& texel)
{
    std::vector<uint8_t> rgba;
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            const Pixel p = texel(x, y);
            rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
        }
    }
    return fixtures::encodeRgbaPng(width, height, rgba);
}

inline std::string sheetPng() { return pngOf(64, 32, sheetTexel); }

inline std::string num(float v)
{
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}
inline std::string pointText(float x, float y) { return "{" + num(x) + "," + num(y) + "}"; }
inline std::string rectText(const cc::CCRect& r)
{
    return "{" + pointText(r.origin.x, r.origin.y) + "," + pointText(r.size.width, r.size.height) + "}";
}

using host::PlistValue;

inline PlistValue dict(std::vector<std::pair<std::string, PlistValue>> entries)
{
    PlistValue d = PlistValue::makeDictionary();
    d.entries = std::move(entries);
    return d;
}
inline PlistValue str(const std::string& s) { return PlistValue::makeString(s); }
inline PlistValue array(std::vector<PlistValue> items)
{
    PlistValue a = PlistValue::makeArray();
    a.items = std::move(items);
    return a;
}

// A frame entry in layout version `format`.
inline PlistValue frameEntry(const SheetFrame& f, int format)
{
    const cc::CCRect& r = f.rect;
    switch (format) {
    case 0:
        return dict({{"x", PlistValue::makeReal(r.origin.x)},
                     {"y", PlistValue::makeReal(r.origin.y)},
                     {"width", PlistValue::makeReal(r.size.width)},
                     {"height", PlistValue::makeReal(r.size.height)},
                     {"offsetX", PlistValue::makeReal(f.offset.x)},
                     {"offsetY", PlistValue::makeReal(f.offset.y)},
                     {"originalWidth", PlistValue::makeInteger(int64_t(f.original.width))},
                     {"originalHeight", PlistValue::makeInteger(int64_t(f.original.height))}});
    case 1:
    case 2: {
        PlistValue entry = dict({{"frame", str(rectText(r))},
                                 {"offset", str(pointText(f.offset.x, f.offset.y))},
                                 {"sourceSize", str(pointText(f.original.width, f.original.height))}});
        // Version 1 has no rotation: a "rotated" key there is not read.
        entry.entries.push_back({"rotated", PlistValue::makeBoolean(f.rotated)});
        return entry;
    }
    default: {
        std::vector<PlistValue> aliases;
        for (const std::string& a : f.aliases)
            aliases.push_back(str(a));
        return dict({{"spriteSize", str(pointText(r.size.width, r.size.height))},
                     {"spriteOffset", str(pointText(f.offset.x, f.offset.y))},
                     {"spriteSourceSize", str(pointText(f.original.width, f.original.height))},
                     {"textureRect", str(rectText(r))},
                     {"textureRotated", PlistValue::makeBoolean(f.rotated)},
                     {"aliases", array(aliases)}});
    }
    }
}

// A sheet of the frames; format -1 writes no metadata at all.
inline PlistValue sheet(const std::vector<SheetFrame>& frames, int format, const std::string& textureFileName = "")
{
    PlistValue framesDict = PlistValue::makeDictionary();
    for (const SheetFrame& f : frames)
        framesDict.entries.push_back({f.name, frameEntry(f, format < 0 ? 0 : format)});
    PlistValue root = dict({{"frames", framesDict}});
    if (format >= 0) {
        PlistValue metadata = dict({{"format", PlistValue::makeInteger(format)}});
        if (!textureFileName.empty())
            metadata.entries.push_back({"textureFileName", str(textureFileName)});
        root.entries.push_back({"metadata", metadata});
    }
    return root;
}

inline std::string xml(const PlistValue& value)
{
    std::string out;
    host::serializePropertyList(value, host::PlistFormat::Xml, out);
    return out;
}

// The texture fixture, plus the sprite caches emptied after each test and the log
// captured.
class SpriteTest : public texturetest::TextureTest {
protected:
    void SetUp() override
    {
        TextureTest::SetUp();
        cc::CCDirector::sharedDirector()->setContentScaleFactorForTesting(1.0f);
        host::Log::setSink([this](std::string_view line) { logLines.emplace_back(line); });
    }

    void TearDown() override
    {
        host::Log::setSink(nullptr);
        cc::CCAnimationCache::purgeSharedAnimationCache();
        cc::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        cc::CCPoolManager::sharedPoolManager()->pop();
        cc::CCDirector::sharedDirector()->setContentScaleFactorForTesting(1.0f);
        TextureTest::TearDown();
    }

    // True when one captured line contains every part.
    bool logged(std::initializer_list<std::string> parts) const
    {
        for (const std::string& line : logLines) {
            bool all = true;
            for (const std::string& part : parts)
                all = all && line.find(part) != std::string::npos;
            if (all)
                return true;
        }
        return false;
    }

    // Writes the sheet's texture and its list (texture named after the list).
    void writeSheet(const std::string& plist, const PlistValue& value, const std::string& png = "")
    {
        write(plist, xml(value));
        write(png.empty() ? plist.substr(0, plist.rfind('.')) + ".png" : png, sheetPng());
    }

    // Clears the window, visits the node with identity model-view, leaves pixels to read.
    void render(cc::CCNode* node)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        cc::kmGLMatrixMode(cc::KM_GL_MODELVIEW);
        cc::kmGLLoadIdentity();
        node->visit();
    }

    cc::CCSpriteFrameCache* frames() { return cc::CCSpriteFrameCache::sharedSpriteFrameCache(); }

    std::vector<std::string> logLines;
};

} // namespace spritetest
