#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "WavFixtures.h"

namespace soundfixtures {

// Interleaved 16-bit samples of a sine tone, the same on every channel.
std::vector<int16_t> tone(int frames, int channels, int rate, double hz = 440.0, double amplitude = 0.5);

// Whether this libsndfile can write the format (SF_FORMAT_* major | subtype).
bool canWrite(int format, int channels, int rate);
// Writes `frames` frames of a tone; false when the format cannot be written.
bool writeTone(const std::string& path, int format, int channels, int rate, int frames, double amplitude = 0.5);
// The frame count libsndfile reports for a file; -1 when unreadable.
int64_t framesOf(const std::string& path);

// A canonical PCM WAV file built by hand, so that tests can lie in its header.
using fixtures::WavHeader;
using fixtures::wavBytes;

// The largest absolute sample of the frames [from, to) of interleaved samples.
int peak(const std::vector<int16_t>& samples, int channels, size_t from, size_t to);
int peak(const std::vector<float>& samples, int channels, size_t from, size_t to);

} // namespace soundfixtures
