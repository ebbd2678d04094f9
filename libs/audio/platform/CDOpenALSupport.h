#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace ccaudio {
namespace platform {

// OpenAL buffer formats (the AL_FORMAT_* values).
constexpr int32_t kCDFormatMono8 = 0x1100;
constexpr int32_t kCDFormatMono16 = 0x1101;
constexpr int32_t kCDFormatStereo8 = 0x1102;
constexpr int32_t kCDFormatStereo16 = 0x1103;

// The most PCM one sound file may decode to: a short sound never needs more,
// and a file cannot make us hold more whatever its header claims.
constexpr uint64_t kCDMaxDecodedBytes = 128u * 1024u * 1024u;

using CDAudioData = std::unique_ptr<unsigned char[]>;

// Decodes a sound file to PCM that OpenAL accepts. Each answers the data (null
// on failure) and writes size in bytes, OpenAL format and integer sample rate;
// on failure the out-parameters are left as they were.
//
// Chooses by extension: "wav" in any case, or none, goes to the direct reader,
// anything else to the converting reader.
CDAudioData CDGetOpenALAudioData(const std::string& path, int32_t* outDataSize, int32_t* outDataFormat,
                                 int32_t* outSampleRate);
// Uncompressed little-endian 8- or 16-bit PCM of at most two channels, as stored.
CDAudioData CDloadWaveAudioData(const std::string& path, int32_t* outDataSize, int32_t* outDataFormat,
                                int32_t* outSampleRate);
// Any readable sound file of at most two channels, converted to 16-bit PCM.
CDAudioData CDloadCafAudioData(const std::string& path, int32_t* outDataSize, int32_t* outDataFormat,
                               int32_t* outSampleRate);

} // namespace platform
} // namespace ccaudio
