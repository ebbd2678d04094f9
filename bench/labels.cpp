// Changing the number a label shows (a damage number, a countdown): the three kinds of
// label side by side in one run, the cost of setString alone (drawing costs the same one
// call for each):
// - BM_BitmapFontNumber: a bitmap-font label lays the glyph sprites out again, reusing
//   them by index;
// - BM_CharacterAtlasNumber: a character-atlas label rebuilds one quad per character in
//   storage that only grows;
// - BM_SystemFontNumber: a system-font label renders the text into a new texture.
// Goal: the bitmap-font and character-atlas updates each at most 1/20 of the system-font
// one. BM_BitmapFontParse: reading a 96-glyph description with 500 kerning pairs, which
// the font cache does once per file name.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <string>
#include <vector>

#include "OffscreenGL.h"
#include "TempFolderAtExit.h"
#include "CCDirector.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCRefPtr.h"
#include "label_nodes/CCBMFontConfiguration.h"
#include "label_nodes/CCLabelAtlas.h"
#include "label_nodes/CCLabelBMFont.h"
#include "label_nodes/CCLabelTTF.h"
#include "math/kmGL.h"
#include "platform/CCImage.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using namespace cc;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 960;

// 96 printable glyphs of 20 x 28 on a 512 x 256 page, 500 kerning pairs.
std::string fontDescription()
{
    std::string text = "info face=\"Bench\" size=28 padding=0,0,0,0\n"
                       "common lineHeight=32 base=28 scaleW=512 scaleH=256 pages=1 packed=0\n"
                       "page id=0 file=\"digits.png\"\nchars count=96\n";
    for (int c = 32; c < 128; ++c) {
        const int cell = c - 32;
        text += "char id=" + std::to_string(c) + " x=" + std::to_string(cell % 24 * 21) +
                " y=" + std::to_string(cell / 24 * 29) + " width=20 height=28 xoffset=0 yoffset=2 xadvance=18 page=0 chnl=15\n";
    }
    text += "kernings count=500\n";
    for (int k = 0; k < 500; ++k)
        text += "kerning first=" + std::to_string(33 + k % 90) + " second=" + std::to_string(33 + k / 90 * 7) + " amount=-1\n";
    return text;
}

struct Context {
    host::Window window;
    std::string folder;
    std::string fntPath;
    CCRefPtr<CCTexture2D> digits;
    std::vector<std::string> numbers;
    bool ok = false;

    Context()
    {
        if (!bench::openOffscreenWindow(window))
            return;
        bench::load2DProjection(kWidth, kHeight);

        char folderTemplate[] = "/tmp/bench_labels_XXXXXX";
        if (!mkdtemp(folderTemplate))
            return;
        bench::removeAtExit(folderTemplate);
        folder = folderTemplate;
        fntPath = folder + "/digits.fnt";

        // One white page: the atlas label's texture, and the bitmap font's page, put in
        // the texture cache under the page's path so that no image file is needed.
        const unsigned pageW = 512, pageH = 256;
        std::vector<unsigned char> rgba(size_t(pageW) * pageH * 4, 255);
        CCRefPtr<CCImage> image = CCRefPtr<CCImage>::adopt(new CCImage());
        if (!image->initWithImageData(rgba.data(), int(rgba.size()), CCImage::kFmtRawData, int(pageW), int(pageH), 8))
            return;
        digits = CCRefPtr<CCTexture2D>::adopt(new CCTexture2D());
        digits->initWithImage(image.get());
        const std::string page = folder + "/digits.png";
        if (!CCTextureCache::sharedTextureCache()->addUIImage(image.get(), page.c_str()))
            return;
        std::FILE* fnt = std::fopen(fntPath.c_str(), "wb");
        if (!fnt)
            return;
        const std::string description = fontDescription();
        std::fwrite(description.data(), 1, description.size(), fnt);
        std::fclose(fnt);

        for (int i = 0; i < 100; ++i)
            numbers.push_back(std::to_string(1000 + i * 7919 % 99000));
        ok = true;
    }

    ~Context()
    {
        if (!fntPath.empty())
            std::remove(fntPath.c_str());
        if (!folder.empty())
            rmdir(folder.c_str());
    }
};

Context& context()
{
    static Context* c = new Context();
    return *c;
}

// Drawn once first, so that every label's GL storage exists before timing.
void drawOnce(CCNode* label)
{
    label->visit();
    glFinish();
}

// Shows the numbers one after the other, each replacing the last.
template <class Label>
void showNumbers(benchmark::State& state, Label* label)
{
    const Context& c = context();
    if (!label) {
        state.SkipWithError("the label could not be made");
        return;
    }
    label->setPosition(CCPoint(320, 480));
    drawOnce(label);
    size_t i = 0;
    for (auto _ : state)
        label->setString(c.numbers[i++ % c.numbers.size()].c_str());
    CCPoolManager::sharedPoolManager()->pop();
}

bool haveContext(benchmark::State& state)
{
    if (!context().ok)
        state.SkipWithError("no offscreen context or fixture");
    return context().ok;
}

void BM_BitmapFontNumber(benchmark::State& state)
{
    if (haveContext(state))
        showNumbers(state, CCRefPtr<CCLabelBMFont>(CCLabelBMFont::create("0", context().fntPath.c_str())).get());
}
BENCHMARK(BM_BitmapFontNumber)->Unit(benchmark::kMicrosecond);

void BM_CharacterAtlasNumber(benchmark::State& state)
{
    if (!haveContext(state))
        return;
    CCRefPtr<CCLabelAtlas> label = CCRefPtr<CCLabelAtlas>::adopt(new CCLabelAtlas());
    label->initWithString("0", context().digits.get(), 20, 28, ' ');
    showNumbers(state, label.get());
}
BENCHMARK(BM_CharacterAtlasNumber)->Unit(benchmark::kMicrosecond);

void BM_SystemFontNumber(benchmark::State& state)
{
    if (haveContext(state))
        showNumbers(state, CCRefPtr<CCLabelTTF>(CCLabelTTF::create("0", "Helvetica", 28)).get());
}
BENCHMARK(BM_SystemFontNumber)->Unit(benchmark::kMicrosecond);

void BM_BitmapFontParse(benchmark::State& state)
{
    const std::string description = fontDescription();
    for (auto _ : state) {
        CCBMFontConfiguration* font = CCBMFontConfiguration::createWithString(description, "bench/digits.fnt");
        benchmark::DoNotOptimize(font);
        CCPoolManager::sharedPoolManager()->pop();
    }
}
BENCHMARK(BM_BitmapFontParse)->Unit(benchmark::kMicrosecond);

} // namespace
