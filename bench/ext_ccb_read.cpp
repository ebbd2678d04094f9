// Reading a screen's layout: 500 nodes (sprites and bitmap-font labels whose frames and
// font page come from one sheet, in ten groups under a layer) with one auto-play timeline
// that animates fifty of the sprites. The caches are warm, as for every screen after the
// first: the sheet, its texture and the font are loaded once before timing.
// - BM_ReadLayoutFile: readNodeGraphFromFile, as the game reads a screen (file lookup,
//   file read and the whole read, timeline start included). Goal: under 5 ms a read.
// - BM_ReadLayoutBytes: the same from bytes already in memory (one CCData for every read).
// - BM_BuildByCode: the floor the read is held to: the same nodes with the same properties
//   from the same sheet and font, made by calls, and the same fifty sprites animated by
//   actions. Goal: the read within 1.5x of it.
// Each runs with fifty animated sprites (/50) and with none (/0): the read keeps a layout's
// timelines as records it can play again, which building by code does not.
// The tree is taken down outside the timed part.
#include <benchmark/benchmark.h>

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "CCBReader/CCBReader.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionInterval.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCDirector.h"
#include "LayoutWriter.h"
#include "OffscreenGL.h"
#include "TempFolderAtExit.h"
#include "base_nodes/CCNode.h"
#include "label_nodes/CCLabelBMFont.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "cocoa/CCAutoreleasePool.h"
#include "host/Paths.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

using namespace cc;
using namespace cc::extension;
namespace lw = layoutwriter;

namespace {

constexpr int kGroups = 10;
constexpr int kSpritesPerGroup = 25;
constexpr int kLabelsPerGroup = 24;
constexpr int kAnimatedSprites = 50;

bool writeFile(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

// The 256 x 256 sheet: 64 frames of 32 x 32, the font's glyphs in the first row.
std::string sheetPng()
{
    std::vector<unsigned char> rgba(256 * 256 * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<unsigned char>(i % 4 == 3 ? 255 : (i * 7) % 251);
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = 256;
    image.height = 256;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::string out(size, '\0');
    png_image_write_to_memory(&image, &out[0], &size, 0, rgba.data(), 0, nullptr);
    out.resize(size);
    return out;
}

std::string sheetPlist()
{
    std::string frames;
    for (int i = 0; i < 64; ++i)
        frames += "<key>f" + std::to_string(i) + ".png</key><dict><key>frame</key><string>{{" +
                  std::to_string(i % 8 * 32) + "," + std::to_string(i / 8 * 32) +
                  "},{32,32}}</string><key>offset</key><string>{0,0}</string><key>sourceSize</key>"
                  "<string>{32,32}</string></dict>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" +
           frames + "</dict><key>metadata</key><dict><key>format</key><integer>1</integer>"
                    "<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>";
}

std::string fontDescription()
{
    std::string text = "info face=\"Bench\" size=16\ncommon lineHeight=20 base=16 scaleW=256 scaleH=256 pages=1\n"
                       "page id=0 file=\"sheet.png\"\nchars count=10\n";
    for (int d = 0; d < 10; ++d)
        text += "char id=" + std::to_string('0' + d) + " x=" + std::to_string(d * 12) +
                " y=0 width=12 height=16 xoffset=0 yoffset=0 xadvance=12 page=0\n";
    return text;
}

lw::Document screen(int animatedSprites)
{
    lw::Document doc;
    lw::Sequence intro;
    intro.duration = 2;
    intro.name = "intro";
    doc.sequences = {intro};
    doc.autoPlaySequenceId = 0;
    doc.root = lw::Node("CCLayer");
    doc.root.with(lw::size("contentSize", 100, 100, 1));
    int animated = 0;
    for (int g = 0; g < kGroups; ++g) {
        lw::Node group("CCNode");
        group.with(lw::position("position", float(g * 60), 40, 0)).with(lw::size("contentSize", 60, 900));
        for (int s = 0; s < kSpritesPerGroup; ++s) {
            lw::Node sprite("CCSprite");
            sprite.with(lw::position("position", 30, float(s * 36), 4))
                .with(lw::point("anchorPoint", 0.5f, 0.5f))
                .with(lw::scaleLock("scale", 1, 1, 1))
                .with(lw::spriteFrame("displayFrame", "ui/sheet.plist", "f" + std::to_string((g * 25 + s) % 64) + ".png"))
                .with(lw::byteValue("opacity", 255));
            if (animated < animatedSprites && s % 5 == 0) {
                sprite.animate(0, {"position", lw::kPosition, {lw::pairAt(0, 30, 0), lw::pairAt(1, 30, 20, lw::kEaseOut, 2)}});
                sprite.animate(0, {"opacity", lw::kByte, {lw::intAt(0, 0), lw::intAt(0.5f, 255)}});
                ++animated;
            }
            group.withChild(sprite);
        }
        for (int l = 0; l < kLabelsPerGroup; ++l)
            group.withChild(lw::Node("CCLabelBMFont")
                                .with(lw::position("position", 10, float(l * 36 + 18)))
                                .with(lw::fntFile("fntFile", "ui/digits.fnt"))
                                .with(lw::text("string", std::to_string(g * 100 + l))));
        doc.root.withChild(group);
    }
    return doc;
}

struct Context {
    host::Window window;
    std::string folder;
    std::string layout;       // fifty sprites animated
    std::string stillLayout;  // the same screen without its timeline's keyframes
    CCRefPtr<CCNodeLoaderLibrary> library;
    bool ok = false;

    Context()
    {
        if (!bench::openOffscreenWindow(window))
            return;
        char folderTemplate[] = "/tmp/bench_ext_ccb_read_XXXXXX";
        if (!mkdtemp(folderTemplate))
            return;
        bench::removeAtExit(folderTemplate);
        folder = std::string(folderTemplate) + "/";
        host::Paths::makeDirs(folder + "ui");
        host::Paths::setResourceRoot(folder);
        CCFileUtils::purgeFileUtils();
        layout = lw::write(screen(kAnimatedSprites));
        stillLayout = lw::write(screen(0));
        ok = writeFile(folder + "ui/sheet.png", sheetPng()) && writeFile(folder + "ui/sheet.plist", sheetPlist()) &&
             writeFile(folder + "ui/digits.fnt", fontDescription()) && writeFile(folder + "ui/screen.ccbi", layout) &&
             writeFile(folder + "ui/still.ccbi", stillLayout);
        library.reset(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
    }

    ~Context()
    {
        for (const char* name : {"ui/sheet.png", "ui/sheet.plist", "ui/digits.fnt", "ui/screen.ccbi", "ui/still.ccbi"})
            std::remove((folder + name).c_str());
        rmdir((folder + "ui").c_str());
        rmdir(folder.c_str());
    }
};

Context& context()
{
    static Context* c = new Context();
    return *c;
}

// Stops the timeline's actions and lets the tree go, as leaving a screen does.
void takeDown(CCNode* root)
{
    if (root)
        root->cleanup();
    CCPoolManager::sharedPoolManager()->pop();
}

template <class Read>
void readLayouts(benchmark::State& state, Read read)
{
    Context& c = context();
    if (!c.ok) {
        state.SkipWithError("the resources could not be made");
        return;
    }
    takeDown(read(c));  // warms the caches
    for (auto _ : state) {
        CCNode* root = read(c);
        if (!root) {
            state.SkipWithError("the layout was refused");
            break;
        }
        state.PauseTiming();
        takeDown(root);
        state.ResumeTiming();
    }
    state.counters["nodes"] = double(1 + kGroups * (1 + kSpritesPerGroup + kLabelsPerGroup));
}

// The benchmarks' argument is the number of sprites the timeline animates: 50, or 0 for
// the same screen still, which shows the read apart from its timeline records.
bool animatedArgument(benchmark::State& state) { return state.range(0) > 0; }

void BM_ReadLayoutFile(benchmark::State& state)
{
    const char* file = animatedArgument(state) ? "ui/screen" : "ui/still";
    readLayouts(state, [file](Context& c) {
        CCRefPtr<CCBReader> reader = CCRefPtr<CCBReader>::adopt(new CCBReader(c.library.get()));
        return reader->readNodeGraphFromFile(file, nullptr, CCSize(640, 960));
    });
}
BENCHMARK(BM_ReadLayoutFile)->Arg(kAnimatedSprites)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ReadLayoutBytes(benchmark::State& state)
{
    // The bytes are in memory before the reads, as their caller holds them: a copy made
    // for each read would time a new block of the layout's size, whose first cost is the
    // allocator merging the blocks the last screen freed.
    const std::string& layout = animatedArgument(state) ? context().layout : context().stillLayout;
    CCRefPtr<CCData> data =
        CCRefPtr<CCData>::adopt(new CCData(reinterpret_cast<const unsigned char*>(layout.data()), layout.size()));
    readLayouts(state, [&data](Context& c) {
        CCRefPtr<CCBReader> reader = CCRefPtr<CCBReader>::adopt(new CCBReader(c.library.get()));
        return reader->readNodeGraphFromData(data.get(), nullptr, CCSize(640, 960));
    });
}
BENCHMARK(BM_ReadLayoutBytes)->Arg(kAnimatedSprites)->Arg(0)->Unit(benchmark::kMillisecond);

// The layout's screen made by calls: the sizes and positions the reader works out from its
// percentages, the frames taken from the cache the read filled.
CCNode* buildScreen(int animatedSprites)
{
    CCLayer* root = CCLayer::create();
    root->setContentSize(CCSize(640, 960));
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    int animated = 0;
    for (int g = 0; g < kGroups; ++g) {
        CCNode* group = CCNode::create();
        group->setPosition(CCPoint(float(g * 60), 40));
        group->setContentSize(CCSize(60, 900));
        for (int s = 0; s < kSpritesPerGroup; ++s) {
            CCSprite* sprite = CCSprite::createWithSpriteFrame(
                frames->spriteFrameByName(("f" + std::to_string((g * 25 + s) % 64) + ".png").c_str()));
            sprite->setPosition(CCPoint(18, float(s * 36) * 9));
            sprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
            sprite->setScaleX(1);
            sprite->setScaleY(1);
            sprite->setOpacity(255);
            if (animated < animatedSprites && s % 5 == 0) {
                sprite->setPosition(CCPoint(18, 0));
                sprite->runAction(CCEaseOut::create(CCMoveTo::create(1, CCPoint(18, 180)), 2));
                sprite->setOpacity(0);
                sprite->runAction(CCFadeTo::create(0.5f, 255));
                ++animated;
            }
            group->addChild(sprite);
        }
        for (int l = 0; l < kLabelsPerGroup; ++l) {
            CCLabelBMFont* label = CCLabelBMFont::create(std::to_string(g * 100 + l).c_str(), "ui/digits.fnt");
            label->setPosition(CCPoint(10, float(l * 36 + 18)));
            group->addChild(label);
        }
        root->addChild(group);
    }
    return root;
}

void BM_BuildByCode(benchmark::State& state)
{
    if (context().ok)
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("ui/sheet.plist");
    const int animated = static_cast<int>(state.range(0));
    readLayouts(state, [animated](Context&) { return buildScreen(animated); });
}
BENCHMARK(BM_BuildByCode)->Arg(kAnimatedSprites)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
