#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct sf_private_tag;

namespace host {

// The layout of a file's samples, described as the platform's audio-file
// services describe it.
struct AudioStreamDescription {
    double sampleRate = 0.0;
    uint32_t formatId = 0;
    uint32_t formatFlags = 0;
    uint32_t bytesPerPacket = 0;
    uint32_t framesPerPacket = 0;
    uint32_t bytesPerFrame = 0;
    uint32_t channelsPerFrame = 0;
    uint32_t bitsPerChannel = 0;
};

constexpr uint32_t fourCharCode(const char (&code)[5])
{
    return (uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16) |
           (uint32_t(uint8_t(code[2])) << 8) | uint32_t(uint8_t(code[3]));
}

constexpr uint32_t kAudioFormatLinearPCM = fourCharCode("lpcm");
constexpr uint32_t kAudioFormatFlagIsFloat = 1;
constexpr uint32_t kAudioFormatFlagIsBigEndian = 2;
constexpr uint32_t kAudioFormatFlagIsSignedInteger = 4;
constexpr uint32_t kAudioFormatFlagIsPacked = 8;

// A sound file opened for reading through libsndfile (WAV, AIFF, CAF, OGG,
// FLAC, MP3 and the rest libsndfile knows). Reads either the stored sample
// bytes of an uncompressed file or frames decoded to 16-bit signed PCM.
class SoundFile {
public:
    SoundFile() = default;
    ~SoundFile();
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    // False when the file is missing or not a sound file libsndfile reads, with the
    // reason in readError().
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return m_file != nullptr; }

    // The file's own data format; the sample rate keeps its fraction where the
    // container stores one.
    const AudioStreamDescription& format() const { return m_format; }
    // Length in frames as the file's header gives it.
    int64_t frameCount() const { return m_frames; }
    uint64_t fileSize() const { return m_fileSize; }

    // Bytes of stored sample data of an uncompressed file (frames x bytes per
    // frame). False when the data is compressed or the header claims more data
    // than the file holds.
    bool storedDataBytes(uint64_t& bytes) const;
    // Copies stored sample bytes as they are in the file; answers the count read.
    size_t readStored(void* dest, size_t bytes);

    // Decodes up to `frames` frames to interleaved native-endian 16-bit PCM;
    // answers the frames read (0 at the end) or -1 on a decoding error.
    int64_t readFrames16(int16_t* dest, int64_t frames);
    bool seekFrame(int64_t frame);

private:
    sf_private_tag* m_file = nullptr;
    AudioStreamDescription m_format;
    int64_t m_frames = 0;
    uint64_t m_fileSize = 0;
};

} // namespace host
