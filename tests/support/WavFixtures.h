#pragma once

// A canonical PCM WAV file built by hand, so that tests can lie in its header and
// suites without libsndfile can write sounds.

#include <cstdint>
#include <string>

namespace fixtures {

struct WavHeader {
    uint16_t formatTag = 1;
    uint16_t channels = 1;
    uint32_t sampleRate = 8000;
    uint16_t bitsPerSample = 16;
    uint32_t dataChunkSize = 0xFFFFFFFF;  // all-ones: the real size of the data
    uint32_t riffSize = 0xFFFFFFFF;       // all-ones: the real size of the file
};

inline void putLittleEndian(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline std::string wavBytes(const WavHeader& header, const std::string& data)
{
    const uint32_t blockAlign = header.channels * ((header.bitsPerSample + 7u) / 8u);
    std::string out = "RIFF";
    putLittleEndian(out, header.riffSize != 0xFFFFFFFF ? header.riffSize : static_cast<uint32_t>(36 + data.size()), 4);
    out += "WAVEfmt ";
    putLittleEndian(out, 16, 4);
    putLittleEndian(out, header.formatTag, 2);
    putLittleEndian(out, header.channels, 2);
    putLittleEndian(out, header.sampleRate, 4);
    putLittleEndian(out, header.sampleRate * blockAlign, 4);
    putLittleEndian(out, blockAlign, 2);
    putLittleEndian(out, header.bitsPerSample, 2);
    out += "data";
    putLittleEndian(out, header.dataChunkSize != 0xFFFFFFFF ? header.dataChunkSize : static_cast<uint32_t>(data.size()), 4);
    out += data;
    return out;
}

} // namespace fixtures
