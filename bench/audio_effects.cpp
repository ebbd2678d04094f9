// Sound effects: decoding a one-second stereo file by each reader (stored PCM
// against compressed), and starting an effect on the next voice of the
// rotation, which only re-attaches a buffer. Runs on OpenAL's null output.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sndfile.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/CDOpenALSupport.h"
#include "platform/CDSoundEngine.h"

using namespace ccaudio::platform;

namespace {

constexpr int kRate = 44100;

// Interleaved 16-bit samples of a 440 Hz sine at amplitude 16000, with the same value on every
// channel: tone(kRate, 2) gives 88200 samples, one second of stereo.
std::vector<int16_t> tone(int frames, int channels)
{
    std::vector<int16_t> samples(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c)
            samples[static_cast<size_t>(i) * channels + c] =
                static_cast<int16_t>(16000 * std::sin(2.0 * M_PI * 440.0 * i / kRate));
    }
    return samples;
}

std::vector<std::string>& written()
{
    static std::vector<std::string> paths;
    return paths;
}

std::string writeFile(const char* name, int format)
{
    // One folder is shared by every file of the run. If mkdtemp fails, dir stays empty, the call
    // returns an empty path, and the next call tries again.
    static std::string dir;
    if (dir.empty()) {
        char pattern[] = "/tmp/orvandel-bench-XXXXXX";
        if (!mkdtemp(pattern))
            return std::string();
        dir = std::string(pattern) + "/";
        written();  // made before the exit handler, so it outlives the handler
        // The lambda captures nothing, since dir is static, so it converts to the plain function
        // pointer that atexit takes.
        std::atexit([] {
            for (const std::string& path : written())
                std::remove(path.c_str());
            rmdir(dir.c_str());
        });
    }
    const std::string path = dir + name;
    // The path is recorded before the write, so a file that sf_open left half-made is still
    // removed.
    written().push_back(path);
    SF_INFO info {};
    info.format = format;
    info.channels = 2;
    info.samplerate = kRate;
    // If the file cannot be opened, the path is still returned, and decode then skips the
    // benchmark with its error.
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file) {
        const std::vector<int16_t> samples = tone(kRate, 2);
        sf_writef_short(file, samples.data(), kRate);
        sf_close(file);
    }
    return path;
}

void decode(benchmark::State& state, const std::string& path)
{
    int64_t bytes = 0;
    for (auto _ : state) {
        int32_t size = 0, format = 0, rate = 0;
        CDAudioData data = CDGetOpenALAudioData(path, &size, &format, &rate);
        if (!data) {
            state.SkipWithError("the file did not decode");
            return;
        }
        // The byte counts of all iterations are summed so SetBytesProcessed can give a decode
        // rate.
        bytes += size;
        benchmark::DoNotOptimize(data.get());
    }
    state.SetBytesProcessed(bytes);
}

void BM_DecodeStoredWav(benchmark::State& state)
{
    decode(state, writeFile("effect.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16));
}
BENCHMARK(BM_DecodeStoredWav)->Unit(benchmark::kMillisecond);

void BM_DecodeCompressedOgg(benchmark::State& state)
{
    decode(state, writeFile("effect.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS));
}
BENCHMARK(BM_DecodeCompressedOgg)->Unit(benchmark::kMillisecond);

void BM_PlayEffectOnNextVoice(benchmark::State& state)
{
    // With overwrite 0, an ALSOFT_DRIVERS the user has already set is kept.
    setenv("ALSOFT_DRIVERS", "null", 0);
    auto engine = CDSoundEngine::create();
    const std::vector<int16_t> samples = tone(kRate / 10, 2);
    if (!engine->functioning() ||
        !engine->loadBufferFromData(0, samples.data(), kCDFormatStereo16, static_cast<int32_t>(samples.size() * 2), kRate)) {
        state.SkipWithError("no OpenAL output");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false));
    // Stops the voices the loop started before the engine goes out of scope.
    engine->stopAllSounds();
}
BENCHMARK(BM_PlayEffectOnNextVoice);

} // namespace
