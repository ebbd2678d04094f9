#include "platform/CDOpenALSupport.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "host/ReadError.h"
#include "host/audio/SoundFile.h"
#include "support/ccLog.h"

namespace ccaudio {
namespace platform {
namespace {

// The text after the last dot of the last path component; empty when none.
std::string pathExtension(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < nameStart)
        return std::string();
    return path.substr(dot + 1);
}

bool equalsIgnoringCase(const std::string& a, const char* b)
{
    const size_t length = std::strlen(b);
    if (a.size() != length)
        return false;
    for (size_t i = 0; i < length; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The integer rate OpenAL is given: truncated towards zero, and representable.
bool integerRate(double rate, int32_t& out)
{
    if (!(rate >= 1.0) || rate >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return false;
    out = static_cast<int32_t>(rate);
    return true;
}

// Opens the file and checks what both readers need: one or two channels and a sample
// rate OpenAL can take, returned in rate.
bool openForOpenAL(host::SoundFile& file, const std::string& path, int32_t& rate)
{
    if (!file.open(path))
        return false;
    const uint32_t channels = file.format().channelsPerFrame;
    if (channels < 1 || channels > 2)
        return host::refuse("more than two channels");
    return integerRate(file.format().sampleRate, rate) || host::refuse("sample rate out of range");
}

// What the loaders refuse, said once, with the file.
CDAudioData refused(const std::string& path, const char* reason = nullptr)
{
    if (reason)
        host::refuse(reason);
    cc::CCLogRefusal(path, "not loaded as a sound: %s", host::readError().c_str());
    return nullptr;
}

} // namespace

CDAudioData CDGetOpenALAudioData(const std::string& path, int32_t* outDataSize, int32_t* outDataFormat,
                                 int32_t* outSampleRate)
{
    const std::string extension = pathExtension(path);
    if (!extension.empty() && !equalsIgnoringCase(extension, "wav"))
        return CDloadCafAudioData(path, outDataSize, outDataFormat, outSampleRate);
    return CDloadWaveAudioData(path, outDataSize, outDataFormat, outSampleRate);
}

CDAudioData CDloadWaveAudioData(const std::string& path, int32_t* outDataSize, int32_t* outDataFormat,
                                int32_t* outSampleRate)
{
    host::SoundFile file;
    int32_t rate = 0;
    if (!openForOpenAL(file, path, rate))
        return refused(path);
    const host::AudioStreamDescription& format = file.format();
    const uint32_t channels = format.channelsPerFrame;
    const uint32_t bits = format.bitsPerChannel;
    // OpenAL takes little-endian 8-bit unsigned or 16-bit signed PCM only; signed bytes
    // would play as noise.
    if (format.formatId != host::kAudioFormatLinearPCM ||
        (format.formatFlags & (host::kAudioFormatFlagIsBigEndian | host::kAudioFormatFlagIsFloat)) != 0 ||
        (bits != 8 && bits != 16) || (bits == 8 && (format.formatFlags & host::kAudioFormatFlagIsSignedInteger) != 0))
        return refused(path, "not 8- or 16-bit PCM as stored in WAV");

    // The header's byte count is checked against the file before anything is allocated.
    uint64_t byteCount = 0;
    if (!file.storedDataBytes(byteCount))
        return refused(path, "claims more sample data than the file holds");
    if (byteCount > kCDMaxDecodedBytes)
        return refused(path, "more than 128 MiB of samples");
    CDAudioData data(new (std::nothrow) unsigned char[byteCount]());
    if (!data)
        return refused(path, "out of memory");
    size_t read = file.readStored(data.get(), static_cast<size_t>(byteCount));
    // OpenAL takes whole frames only.
    read -= read % format.bytesPerFrame;

    *outDataSize = static_cast<int32_t>(read);
    *outDataFormat = kCDFormatMono8 + (channels > 1 ? 2 : 0) + (bits == 16 ? 1 : 0);
    *outSampleRate = rate;
    return data;
}

CDAudioData CDloadCafAudioData(const std::string& path, int32_t* outDataSize, int32_t* outDataFormat,
                               int32_t* outSampleRate)
{
    host::SoundFile file;
    int32_t rate = 0;
    if (!openForOpenAL(file, path, rate))
        return refused(path);
    const uint32_t channels = file.format().channelsPerFrame;
    const uint64_t bytesPerFrame = 2u * channels;
    const int64_t frames = file.frameCount();
    if (frames < 0)
        return refused(path, "sound file without a length");

    // Compressed data cannot be measured against the file, so memory follows
    // what really decodes, never the header's frame count.
    constexpr int64_t kChunkFrames = 16384;
    std::vector<int16_t> pcm;
    int64_t total = 0;
    while (total < frames) {
        const int64_t want = std::min(kChunkFrames, frames - total);
        if (static_cast<uint64_t>(total + want) * bytesPerFrame > kCDMaxDecodedBytes)
            return refused(path, "more than 128 MiB of samples");
        pcm.resize(static_cast<size_t>((total + want) * channels));
        const int64_t got = file.readFrames16(pcm.data() + total * channels, want);
        if (got < 0)
            return refused(path, "corrupt sound data");
        total += got;
        if (got < want)
            break;
    }

    const uint64_t size = static_cast<uint64_t>(total) * bytesPerFrame;
    CDAudioData data(new (std::nothrow) unsigned char[size]());
    if (!data)
        return refused(path, "out of memory");
    if (size > 0)
        std::memcpy(data.get(), pcm.data(), static_cast<size_t>(size));

    *outDataSize = static_cast<int32_t>(size);
    *outDataFormat = channels >= 2 ? kCDFormatStereo16 : kCDFormatMono16;
    *outSampleRate = rate;
    return data;
}

} // namespace platform
} // namespace ccaudio
