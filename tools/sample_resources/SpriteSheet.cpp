/*
 * Packs named pictures into one texture and writes it with a property-list index of their frames;
 * it also writes animation lists in the same property-list form. add keeps each picture with its
 * name and records its pixel words in paintedWords(). write orders frames tallest first and tries
 * power-of-two texture sizes from the smallest area up until the shelf packer fits them all. It
 * then pastes each frame in place and writes the texture, as PNG or as PVR in a ccz, followed by
 * the plist. An optional SheetLayout receives the texture's size and each frame's origin.
 */
#include "SpriteSheet.h"

#include <algorithm>
#include <cstdlib>

#include "SampleFormats.h"
#include "host/PropertyList.h"

namespace sampleart {

namespace {

// Each frame takes its width and height plus 2 and sits 1 pixel in from its slot, so neighbouring
// frames are 2 pixels apart.
constexpr int kPadding = 2;
// The largest side tried; frames that do not fit in 2048 x 2048 make write return false.
constexpr int kMaxSide = 2048;

// A frame's index in the frames list and its top-left pixel in the texture.
struct Placement {
    size_t frame;
    int x, y;
};

// Shelves of frames, tallest first, in a texture of the given sides.
bool packInto(const std::vector<std::pair<std::string, Image>>& frames, const std::vector<size_t>& order, int width,
              int height, std::vector<Placement>& placements)
{
    placements.clear();
    int x = 0, y = 0, shelf = 0;
    for (size_t index : order) {
        const Image& image = frames[index].second;
        // In a 64-wide texture a 40-wide frame goes at x 1 and moves x to 42. A 30-wide one then
        // needs 42 + 32 = 74 > 64, so it starts a new shelf at x 0, below the previous shelf's
        // tallest frame plus padding.
        if (x + image.width() + kPadding > width) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        // A frame wider than the texture, or one reaching past its bottom, means this size is too
        // small, and pack tries the next.
        if (image.width() + kPadding > width || y + image.height() + kPadding > height)
            return false;
        placements.push_back({index, x + kPadding / 2, y + kPadding / 2});
        x += image.width() + kPadding;
        shelf = std::max(shelf, image.height() + kPadding);
    }
    return true;
}

// The smallest texture of power-of-two sides that holds the frames (a 2048 x 2048 RGBA
// sheet is 16 MB, so a sheet holds no more than its frames need); of two the same size,
// the squarer.
bool pack(const std::vector<std::pair<std::string, Image>>& frames, std::vector<Placement>& placements, int& width,
          int& height)
{
    std::vector<size_t> order(frames.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // The stable sort keeps add order among frames of equal height, so the same frames always pack
    // the same way.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return frames[a].second.height() > frames[b].second.height();
    });
    std::vector<std::pair<int, int>> sides;
    // 36 candidate sizes, each side from 64 to 2048.
    for (int w = 64; w <= kMaxSide; w *= 2)
        for (int h = 64; h <= kMaxSide; h *= 2)
            sides.emplace_back(w, h);
    // Smallest area first, and of equal areas the closer to square. Of the sizes with area 16384,
    // 128 x 128 comes first, then 64 x 256 and 256 x 64 in their generated order.
    std::stable_sort(sides.begin(), sides.end(), [](const std::pair<int, int>& a, const std::pair<int, int>& b) {
        const long long areaA = 1LL * a.first * a.second, areaB = 1LL * b.first * b.second;
        if (areaA != areaB)
            return areaA < areaB;
        return std::abs(a.first - a.second) < std::abs(b.first - b.second);
    });
    // The first size that fits wins. With no frames at all, the packer succeeds at once and 64 x
    // 64 is chosen.
    for (const auto& [w, h] : sides)
        if (packInto(frames, order, w, h, placements)) {
            width = w;
            height = h;
            return true;
        }
    return false;
}

std::string rectText(int x, int y, int w, int h)
{
    // Gives the form "{{x,y},{w,h}}", e.g. {{1,1},{560,148}} for a row frame placed first.
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," + std::to_string(h) +
           "}}";
}

std::string sizeText(int w, int h) { return "{" + std::to_string(w) + "," + std::to_string(h) + "}"; }

void put(host::PlistValue& dictionary, const std::string& key, host::PlistValue value)
{
    // Appends, so keys keep the order they are put in.
    dictionary.entries.emplace_back(key, std::move(value));
}

bool writePlist(const std::string& root, const std::string& name, const host::PlistValue& value)
{
    std::string text;
    // The file is written only if XML serialization succeeded.
    return host::serializePropertyList(value, host::PlistFormat::Xml, text) &&
           sampleformats::writeFile(root, name, text);
}

} // namespace

void SpriteSheet::add(const std::string& frameName, Image picture)
{
    // The words are taken before picture is moved into m_frames on the next line.
    paintedWords()[frameName] = picture.words();
    m_frames.emplace_back(frameName, std::move(picture));
}

void SpriteSheet::add(const std::vector<Picture>& pictures)
{
    for (const Picture& picture : pictures)
        add(picture.frame, picture.paint());
}

bool SpriteSheet::write(const std::string& root, const std::string& stem, bool pvr, SheetLayout* layout) const
{
    std::vector<Placement> placements;
    int width = 0, height = 0;
    // When nothing fits, returns false before layout is filled or any file is written.
    if (!pack(m_frames, placements, width, height))
        return false;
    Image texture(width, height);
    if (layout) {
        layout->width = width;
        layout->height = height;
        for (const Placement& placement : placements)
            layout->origins[m_frames[placement.frame].first] = {placement.x, placement.y};
    }
    host::PlistValue frames = host::PlistValue::makeDictionary();
    for (const Placement& placement : placements) {
        const auto& [name, image] = m_frames[placement.frame];
        texture.paste(image, placement.x, placement.y);
        host::PlistValue frame = host::PlistValue::makeDictionary();
        // Frames are stored untrimmed and unrotated, so the source rect is the whole image, the
        // offset zero and the source size the image's own.
        put(frame, "frame", host::PlistValue::makeString(rectText(placement.x, placement.y, image.width(), image.height())));
        put(frame, "offset", host::PlistValue::makeString("{0,0}"));
        put(frame, "rotated", host::PlistValue::makeBoolean(false));
        put(frame, "sourceColorRect", host::PlistValue::makeString(rectText(0, 0, image.width(), image.height())));
        put(frame, "sourceSize", host::PlistValue::makeString(sizeText(image.width(), image.height())));
        put(frames, name, frame);
    }
    const std::string textureName = stem + (pvr ? ".pvr.ccz" : ".png");
    host::PlistValue metadata = host::PlistValue::makeDictionary();
    put(metadata, "format", host::PlistValue::makeInteger(2));
    put(metadata, "realTextureFileName", host::PlistValue::makeString(textureName));
    put(metadata, "size", host::PlistValue::makeString(sizeText(width, height)));
    put(metadata, "textureFileName", host::PlistValue::makeString(textureName));
    host::PlistValue sheet = host::PlistValue::makeDictionary();
    put(sheet, "frames", frames);
    put(sheet, "metadata", metadata);
    const std::string bytes = pvr ? sampleformats::cczBytes(sampleformats::pvrRgba8888(width, height, texture.rgba()))
                                  : sampleformats::pngBytes(width, height, texture.rgba());
    // The texture is written first, and the plist only if that succeeded.
    return sampleformats::writeFile(root, textureName, bytes) && writePlist(root, stem + ".plist", sheet);
}

void AnimationList::add(const std::string& name, const std::vector<std::string>& frameNames, float delay, int loops)
{
    m_animations.push_back({name, frameNames, delay, loops});
}

bool AnimationList::write(const std::string& root, const std::string& fileName) const
{
    host::PlistValue animations = host::PlistValue::makeDictionary();
    for (const Animation& animation : m_animations) {
        host::PlistValue frames = host::PlistValue::makeArray();
        for (const std::string& frameName : animation.frames) {
            host::PlistValue frame = host::PlistValue::makeDictionary();
            // Every frame gets one delay unit, so each one lasts the animation's delayPerUnit.
            put(frame, "delayUnits", host::PlistValue::makeReal(1.0));
            put(frame, "spriteframe", host::PlistValue::makeString(frameName));
            frames.items.push_back(frame);
        }
        host::PlistValue entry = host::PlistValue::makeDictionary();
        put(entry, "delayPerUnit", host::PlistValue::makeReal(animation.delay));
        put(entry, "frames", frames);
        put(entry, "loops", host::PlistValue::makeInteger(animation.loops));
        put(entry, "restoreOriginalFrame", host::PlistValue::makeBoolean(false));
        put(animations, animation.name, entry);
    }
    host::PlistValue properties = host::PlistValue::makeDictionary();
    put(properties, "format", host::PlistValue::makeInteger(2));
    put(properties, "spritesheets", host::PlistValue::makeArray());
    host::PlistValue list = host::PlistValue::makeDictionary();
    put(list, "animations", animations);
    put(list, "properties", properties);
    return writePlist(root, fileName, list);
}

} // namespace sampleart
