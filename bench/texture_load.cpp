// Loading a 2048 x 2048 RGBA PNG into a texture through the texture cache, against
// libpng decoding the same file alone. Goal: the engine's load costs at most 1.1x the
// bare decode, at any load of the machine (BM_LoadOverDecode alternates the two).
#include <benchmark/benchmark.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "OffscreenGL.h"
#include "TempFolderAtExit.h"
#include "host/Paths.h"
#include "host/Window.h"
#include "platform/CCFileUtils.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using namespace cc;

namespace {

const unsigned kSide = 2048;

// Smooth gradients with noise in every channel, alpha included: about as
// compressible as painted game art.
std::vector<unsigned char> pictureRGBA()
{
    std::vector<unsigned char> rgba(size_t(kSide) * kSide * 4);
    unsigned seed = 12345;
    for (unsigned y = 0; y < kSide; ++y) {
        for (unsigned x = 0; x < kSide; ++x) {
            seed = seed * 1103515245u + 12345u;
            const unsigned noise = (seed >> 16) & 15;
            unsigned char* p = &rgba[(size_t(y) * kSide + x) * 4];
            p[0] = static_cast<unsigned char>((x / 8 + noise) & 255);
            p[1] = static_cast<unsigned char>((y / 8 + noise) & 255);
            p[2] = static_cast<unsigned char>(((x + y) / 16) & 255);
            p[3] = static_cast<unsigned char>(x < kSide / 2 ? 255 : 128 + ((y / 4 + noise) & 127));
        }
    }
    return rgba;
}

struct Setup {
    host::Window window;
    std::string folder;
    std::string path;
    bool ok = false;

    Setup()
    {
        if (!bench::openOffscreenWindow(window))
            return;

        char dir[] = "/tmp/bench-texture-XXXXXX";
        if (!mkdtemp(dir))
            return;
        bench::removeAtExit(dir);
        folder = std::string(dir) + "/";
        host::Paths::setResourceRoot(folder);
        path = folder + "picture.png";
        std::vector<unsigned char> rgba = pictureRGBA();
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = kSide;
        image.height = kSide;
        image.format = PNG_FORMAT_RGBA;
        ok = png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
    }

    ~Setup()
    {
        std::remove(path.c_str());
        rmdir(folder.c_str());
    }
};

Setup& setup()
{
    static Setup* s = new Setup;  // the GL context lives to the end of the run
    return *s;
}

// libpng alone: the file to RGBA pixels.
bool bareDecode(const std::string& path, std::vector<unsigned char>& out)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGBA;
    out.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out.data(), 0, nullptr) != 0;
}

// The engine: file lookup, read, decode, premultiply, upload, cache entry; then the
// entry is dropped (and the GL texture deleted) so that the next load starts afresh.
bool engineLoad()
{
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage("picture.png");
    if (!texture)
        return false;
    CCTextureCache::sharedTextureCache()->removeTexture(texture);
    return true;
}

void BM_LibpngDecode(benchmark::State& state)
{
    if (!setup().ok) {
        state.SkipWithError("setup failed");
        return;
    }
    std::vector<unsigned char> pixels;
    for (auto _ : state) {
        if (!bareDecode(setup().path, pixels)) {
            state.SkipWithError("decode failed");
            return;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_LibpngDecode)->Unit(benchmark::kMillisecond);

void BM_EngineTextureLoad(benchmark::State& state)
{
    if (!setup().ok) {
        state.SkipWithError("setup failed");
        return;
    }
    for (auto _ : state) {
        if (!engineLoad()) {
            state.SkipWithError("load failed");
            return;
        }
    }
}
BENCHMARK(BM_EngineTextureLoad)->Unit(benchmark::kMillisecond);

// Both, alternated in one loop so that both see the same machine load; reports the
// ratio of the engine's load to the bare decode.
void BM_LoadOverDecode(benchmark::State& state)
{
    if (!setup().ok) {
        state.SkipWithError("setup failed");
        return;
    }
    using Clock = std::chrono::steady_clock;
    std::vector<unsigned char> pixels;
    double decodeSeconds = 0, loadSeconds = 0;
    for (auto _ : state) {
        const Clock::time_point a = Clock::now();
        const bool decoded = bareDecode(setup().path, pixels);
        const Clock::time_point b = Clock::now();
        const bool loaded = engineLoad();
        const Clock::time_point c = Clock::now();
        if (!decoded || !loaded) {
            state.SkipWithError("decode or load failed");
            return;
        }
        decodeSeconds += std::chrono::duration<double>(b - a).count();
        loadSeconds += std::chrono::duration<double>(c - b).count();
    }
    const double n = double(state.iterations());
    state.counters["decode_ms"] = decodeSeconds / n * 1000;
    state.counters["load_ms"] = loadSeconds / n * 1000;
    state.counters["load_over_decode"] = decodeSeconds > 0 ? loadSeconds / decodeSeconds : 0;
}
BENCHMARK(BM_LoadOverDecode)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
