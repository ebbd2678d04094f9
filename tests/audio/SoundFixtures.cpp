/*
 * Builds and measures test audio with libsndfile: sine tones as interleaved 16-bit samples, checks
 * whether a format can be written, writes tone files, reads back frame counts and finds the
 * loudest sample in a frame range. Both peak overloads report on the 16-bit scale, so int16 and
 * float output can be compared against the same thresholds.
 */
#include "SoundFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sndfile.h>

#include "host/Paths.h"

namespace soundfixtures {
namespace {

// Tests never play to the machine's sound card, even when run by hand.
const bool g_nullOutput = setenv("ALSOFT_DRIVERS", "null", 0) == 0 && setenv("SDL_AUDIODRIVER", "dummy", 0) == 0;

} // namespace

std::vector<int16_t> tone(int frames, int channels, int rate, double hz, double amplitude)
{
    std::vector<int16_t> samples(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    for (int i = 0; i < frames; ++i) {
        // Every channel of a frame gets the same value; with the default amplitude 0.5 the
        // magnitude stays at most lround(16383.5) = 16384.
        const double value = amplitude * 32767.0 * std::sin(2.0 * M_PI * hz * i / rate);
        for (int c = 0; c < channels; ++c)
            samples[static_cast<size_t>(i) * channels + c] = static_cast<int16_t>(std::lround(value));
    }
    return samples;
}

bool canWrite(int format, int channels, int rate)
{
    SF_INFO info {};
    info.format = format;
    info.channels = channels;
    info.samplerate = rate;
    return sf_format_check(&info) == SF_TRUE;
}

bool writeTone(const std::string& path, int format, int channels, int rate, int frames, double amplitude)
{
    // Parent folders are made from the part before the last slash; a bare file name makes none.
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos)
        host::Paths::makeDirs(path.substr(0, slash));
    SF_INFO info {};
    info.format = format;
    info.channels = channels;
    info.samplerate = rate;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    const std::vector<int16_t> samples = tone(frames, channels, rate, 440.0, amplitude);
    const sf_count_t written = sf_writef_short(file, samples.data(), frames);
    // The file is closed even after a short write; true only when every frame was written and the
    // close succeeded.
    return sf_close(file) == 0 && written == frames;
}

int64_t framesOf(const std::string& path)
{
    SF_INFO info {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return -1;
    sf_close(file);
    // The count comes from the header libsndfile reads at open, without decoding any samples.
    return info.frames;
}

int peak(const std::vector<int16_t>& samples, int channels, size_t from, size_t to)
{
    int result = 0;
    // Stops at the frame `to` or at the vector end, whichever comes first, so an empty range or
    // one past the data gives 0.
    for (size_t i = from * channels; i < to * channels && i < samples.size(); ++i)
        result = std::max(result, std::abs(static_cast<int>(samples[i])));
    return result;
}

int peak(const std::vector<float>& samples, int channels, size_t from, size_t to)
{
    float result = 0.0f;
    for (size_t i = from * channels; i < to * channels && i < samples.size(); ++i)
        result = std::max(result, std::fabs(samples[i]));
    // Float samples are scaled by 32767 to match the int16 overload; a float peak of 0.5 gives
    // lround(16383.5) = 16384.
    return static_cast<int>(std::lround(result * 32767.0f));
}

} // namespace soundfixtures
