// Inflating sprite sheets held in memory, over two sets (the benchmark's argument):
//   0: every .pvr.ccz the sample set writes (mostly empty sheets: they compress 80 to 1);
//   1: one dense 2048 x 2048 RGBA sheet made here (gradients with noise in the low bits,
//      clear margins round 128 x 128 frames), nearer drawn art (about 2 to 1).
// - BM_ZlibWhole: zlib's inflate over a whole sheet in one call (how the engine inflated
//   a sheet read inside a frame before).
// - BM_LibdeflateWhole: libdeflate's whole-buffer decompressor over the same zlib stream
//   into a buffer of the stated length. It has no streaming interface: a sheet is one
//   uninterruptible call.
// - BM_EngineWhole: the engine's CCZ inflater asked for all of it (a sheet read inside a
//   frame), which now takes libdeflate.
// - BM_EngineSliced: the same in 64 KiB slices of output, as the staged load spreads a
//   large sheet over frames (each slice is where a frame may end); this stays on zlib.
// Bytes per second count the inflated bytes; `largest_ms` is the best time to inflate the
// largest sheet whole (what one frame carries when it cannot be sliced).
#include <benchmark/benchmark.h>

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SampleFormats.h"
#include "SampleSetFolder.h"
#include "support/zip_support/ZipUtils.h"

using namespace cc;

namespace {

constexpr size_t kHeaderLength = 16;
constexpr size_t kSliceBytes = 64 * 1024;

struct Sheet {
    std::string name;
    std::string bytes;  // the whole .ccz file
    size_t inflatedLength = 0;
};

struct Sheets {
    std::vector<Sheet> sheets;
    size_t inflatedTotal = 0;
    size_t largest = 0;  // index of the sheet with the largest output

    void add(Sheet sheet)
    {
        const unsigned char* h = reinterpret_cast<const unsigned char*>(sheet.bytes.data());
        sheet.inflatedLength = size_t(h[12]) << 24 | size_t(h[13]) << 16 | size_t(h[14]) << 8 | h[15];
        inflatedTotal += sheet.inflatedLength;
        if (!sheets.empty() && sheet.inflatedLength > sheets[largest].inflatedLength)
            largest = sheets.size();
        sheets.push_back(std::move(sheet));
    }
};

Sheets sampleSheets()
{
    Sheets s;
    {
        const std::string root = bench::writeSampleSetFolder("inflate");
        if (root.empty())
            return s;
        std::vector<Sheet> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const std::string path = entry.path().string();
            if (!entry.is_regular_file() || path.size() < 8 || path.compare(path.size() - 8, 8, ".pvr.ccz") != 0)
                continue;
            std::ifstream in(path, std::ios::binary);
            Sheet sheet;
            sheet.name = path.substr(root.size());
            sheet.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (sheet.bytes.size() > kHeaderLength)
                found.push_back(std::move(sheet));
        }
        std::sort(found.begin(), found.end(), [](const Sheet& a, const Sheet& b) { return a.name < b.name; });
        for (Sheet& sheet : found)
            s.add(std::move(sheet));
    }
    return s;
}

Sheets denseSheet()
{
    constexpr int kSide = 2048;
    std::vector<uint8_t> rgba(size_t(kSide) * kSide * 4);
    uint32_t noise = 0x9E3779B9u;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            uint8_t* p = &rgba[(size_t(y) * kSide + x) * 4];
            // Frames of 128 x 128 with a clear margin, as packed sprites leave.
            const bool clear = x % 128 < 6 || y % 128 < 6;
            p[0] = uint8_t(x / 8 + (noise & 7));
            p[1] = uint8_t(y / 8 + (noise >> 3 & 7));
            p[2] = uint8_t((x + y) / 16 + (noise >> 6 & 3));
            p[3] = clear ? 0 : 255;
        }
    }
    Sheets s;
    Sheet sheet;
    sheet.name = "dense 2048 x 2048";
    sheet.bytes = sampleformats::cczBytes(sampleformats::pvrRgba8888(kSide, kSide, rgba));
    s.add(std::move(sheet));
    return s;
}

const Sheets& sheets(int set)
{
    static const Sheets* sample = nullptr;
    static const Sheets* dense = nullptr;
    const Sheets*& chosen = set == 0 ? sample : dense;
    if (!chosen)
        chosen = new Sheets(set == 0 ? sampleSheets() : denseSheet());
    return *chosen;
}

const unsigned char* bytesOf(const Sheet& sheet) { return reinterpret_cast<const unsigned char*>(sheet.bytes.data()); }

// Runs inflate(sheet) over every sheet per iteration; false stops the benchmark.
template <class Inflate>
void inflateAll(benchmark::State& state, Inflate inflate)
{
    const Sheets& s = sheets(int(state.range(0)));
    if (s.sheets.empty()) {
        state.SkipWithError("no sheets");
        return;
    }
    double largestMs = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < s.sheets.size(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            if (!inflate(s.sheets[i])) {
                state.SkipWithError(("not inflated: " + s.sheets[i].name).c_str());
                return;
            }
            if (i == s.largest) {
                const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                largestMs = largestMs == 0 ? ms : std::min(largestMs, ms);
            }
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.inflatedTotal));
    state.counters["sheets"] = double(s.sheets.size());
    state.counters["inflated_MB"] = double(s.inflatedTotal) / 1e6;
    size_t compressed = 0;
    for (const Sheet& sheet : s.sheets)
        compressed += sheet.bytes.size();
    state.counters["ratio"] = double(s.inflatedTotal) / double(compressed);
    state.counters["largest_MB"] = double(s.sheets[s.largest].inflatedLength) / 1e6;
    state.counters["largest_ms"] = largestMs;
}

// A buffer for the output, as the engine hands it on (malloc'd, to free()).
struct Output {
    explicit Output(size_t length) : bytes(static_cast<unsigned char*>(std::malloc(length))) {}
    ~Output() { std::free(bytes); }
    unsigned char* bytes;
};

void BM_ZlibWhole(benchmark::State& state)
{
    inflateAll(state, [](const Sheet& sheet) {
        Output out(sheet.inflatedLength);
        z_stream stream = {};
        if (inflateInit(&stream) != Z_OK)
            return false;
        stream.next_in = const_cast<Bytef*>(bytesOf(sheet) + kHeaderLength);
        stream.avail_in = uInt(sheet.bytes.size() - kHeaderLength);
        stream.next_out = out.bytes;
        stream.avail_out = uInt(sheet.inflatedLength);
        const int result = inflate(&stream, Z_FINISH);
        const bool whole = result == Z_STREAM_END && stream.total_out == sheet.inflatedLength;
        inflateEnd(&stream);
        return whole;
    });
}
BENCHMARK(BM_ZlibWhole)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LibdeflateWhole(benchmark::State& state)
{
    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    inflateAll(state, [decompressor](const Sheet& sheet) {
        Output out(sheet.inflatedLength);
        return libdeflate_zlib_decompress(decompressor, bytesOf(sheet) + kHeaderLength,
                                          sheet.bytes.size() - kHeaderLength, out.bytes, sheet.inflatedLength,
                                          nullptr) == LIBDEFLATE_SUCCESS;
    });
    libdeflate_free_decompressor(decompressor);
}
BENCHMARK(BM_LibdeflateWhole)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_EngineWhole(benchmark::State& state)
{
    inflateAll(state, [](const Sheet& sheet) {
        unsigned char* out = nullptr;
        const int length = ZipUtils::ccInflateCCZBuffer(bytesOf(sheet), sheet.bytes.size(), &out);
        std::free(out);
        return length == int(sheet.inflatedLength);
    });
}
BENCHMARK(BM_EngineWhole)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_EngineSliced(benchmark::State& state)
{
    inflateAll(state, [](const Sheet& sheet) {
        CCZInflater inflater;
        if (!inflater.beginBuffer(bytesOf(sheet), sheet.bytes.size()))
            return false;
        CCZInflater::Status status;
        while ((status = inflater.inflateSome(kSliceBytes)) == CCZInflater::kMore) {
        }
        std::free(inflater.releaseOutput());
        return status == CCZInflater::kDone;
    });
}
BENCHMARK(BM_EngineSliced)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
