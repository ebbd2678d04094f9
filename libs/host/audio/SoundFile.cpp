/*
 * Opens sound files through libsndfile, describes their sample layout in the platform's
 * AudioStreamDescription terms, and reads either the stored sample bytes or frames decoded to
 * 16-bit samples. open() builds the description from libsndfile's info: it takes a CAF file's
 * exact rate from its header and maps the subtype through kSubtypes to bits, flags and a format
 * code. storedDataBytes() and readStored() work on the raw data, while readFrames16() and
 * seekFrame() work on decoding. Every reader answers a failure value while no file is open.
 */
#include "host/audio/SoundFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sndfile.h>
#include <sys/stat.h>

#include "host/ReadError.h"

namespace host {
namespace {

struct Subtype {
    int subtype;
    // Bits per sample; 0 marks a compressed row.
    uint32_t bits;      // 0 for compressed data
    uint32_t flags;
    // Linear PCM for the uncompressed rows, a four-character code for the others.
    uint32_t formatId;
};

// Uncompressed subtypes with their sample layout, and the codes of the common
// compressed ones; anything else is reported as compressed.
constexpr Subtype kSubtypes[] = {
    {SF_FORMAT_PCM_S8, 8, kAudioFormatFlagIsSignedInteger | kAudioFormatFlagIsPacked, kAudioFormatLinearPCM},
    {SF_FORMAT_PCM_U8, 8, kAudioFormatFlagIsPacked, kAudioFormatLinearPCM},
    {SF_FORMAT_PCM_16, 16, kAudioFormatFlagIsSignedInteger | kAudioFormatFlagIsPacked, kAudioFormatLinearPCM},
    {SF_FORMAT_PCM_24, 24, kAudioFormatFlagIsSignedInteger | kAudioFormatFlagIsPacked, kAudioFormatLinearPCM},
    {SF_FORMAT_PCM_32, 32, kAudioFormatFlagIsSignedInteger | kAudioFormatFlagIsPacked, kAudioFormatLinearPCM},
    {SF_FORMAT_FLOAT, 32, kAudioFormatFlagIsFloat | kAudioFormatFlagIsPacked, kAudioFormatLinearPCM},
    {SF_FORMAT_DOUBLE, 64, kAudioFormatFlagIsFloat | kAudioFormatFlagIsPacked, kAudioFormatLinearPCM},
    {SF_FORMAT_ULAW, 0, 0, fourCharCode("ulaw")},
    {SF_FORMAT_ALAW, 0, 0, fourCharCode("alaw")},
    {SF_FORMAT_IMA_ADPCM, 0, 0, fourCharCode("ima4")},
    {SF_FORMAT_VORBIS, 0, 0, fourCharCode("vorb")},
    {SF_FORMAT_OPUS, 0, 0, fourCharCode("opus")},
    {SF_FORMAT_MPEG_LAYER_III, 0, 0, fourCharCode(".mp3")},
    {SF_FORMAT_ALAC_16, 0, 0, fourCharCode("alac")},
};
// The format code given to any subtype not found in kSubtypes.
constexpr uint32_t kCompressedFormatId = fourCharCode("cmpr");

// Answers 0 when stat fails as well as for an empty file; open() reports both cases as missing or
// empty.
uint64_t sizeOfFile(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || st.st_size < 0)
        return 0;
    return static_cast<uint64_t>(st.st_size);
}

// libsndfile rounds a CAF file's rate to the nearest integer; the rate is
// stored as a big-endian double at a fixed place of the first ('desc') chunk.
bool cafSampleRate(const std::string& path, double& rate)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    // Bytes 0 to 3 must read 'caff' and bytes 8 to 11 'desc'; bytes 20 to 27 hold the rate.
    unsigned char header[28];
    bool ok = std::fread(header, 1, sizeof header, file) == sizeof header;
    std::fclose(file);
    if (!ok || std::memcmp(header, "caff", 4) != 0 || std::memcmp(header + 8, "desc", 4) != 0)
        return false;
    uint64_t bits = 0;
    // Builds the value from the most significant byte first, so the double's bit pattern comes out
    // the same whatever the host's byte order.
    for (int i = 0; i < 8; ++i)
        bits = (bits << 8) | header[20 + i];
    double value;
    std::memcpy(&value, &bits, sizeof value);
    // Rejects NaN, infinity and non-positive rates and leaves `rate` untouched, so the caller
    // keeps libsndfile's rounded rate.
    if (!std::isfinite(value) || value <= 0.0)
        return false;
    rate = value;
    return true;
}

} // namespace

SoundFile::~SoundFile()
{
    close();
}

bool SoundFile::open(const std::string& path)
{
    // Any earlier file is closed first, so after a failed open the object is closed.
    close();
    clearReadError();
    SF_INFO info {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return refuse(sizeOfFile(path) == 0 ? "missing or empty" : "not a sound file this host decodes");
    // A negative frame count is an unknown length, which frameCount() could not report.
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0) {
        sf_close(file);
        return refuse("sound file without channels, rate or length");
    }
    // Float data decodes to full-scale 16-bit samples, not to -1..1.
    sf_command(file, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);

    // The handle is kept only once every check has passed, so close() never sees a rejected one.
    m_file = file;
    m_frames = info.frames;
    m_fileSize = sizeOfFile(path);

    AudioStreamDescription format;
    format.sampleRate = info.samplerate;
    if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_CAF)
        cafSampleRate(path, format.sampleRate);
    format.channelsPerFrame = static_cast<uint32_t>(info.channels);
    // Stays the compressed code, with zero flags and bits, when the loop finds no row for the
    // subtype.
    format.formatId = kCompressedFormatId;
    const int subtype = info.format & SF_FORMAT_SUBMASK;
    for (const Subtype& known : kSubtypes) {
        if (known.subtype != subtype)
            continue;
        format.formatId = known.formatId;
        format.formatFlags = known.flags;
        format.bitsPerChannel = known.bits;
        break;
    }
    // Only linear PCM gets sizes. For example, 24-bit stereo gives 24 / 8 * 2 = 6 bytes per frame
    // and packet. Other formats keep 0, which storedDataBytes() refuses.
    if (format.formatId == kAudioFormatLinearPCM) {
        format.framesPerPacket = 1;
        format.bytesPerFrame = format.bitsPerChannel / 8 * format.channelsPerFrame;
        format.bytesPerPacket = format.bytesPerFrame;
        // 8-bit samples have no byte order, so the check is skipped for them.
        if (format.bitsPerChannel > 8 && sf_command(file, SFC_RAW_DATA_NEEDS_ENDSWAP, nullptr, 0) == SF_TRUE) {
            // This host is little-endian: swapped data is big-endian.
            format.formatFlags |= kAudioFormatFlagIsBigEndian;
        }
    }
    m_format = format;
    return true;
}

void SoundFile::close()
{
    if (m_file)
        sf_close(m_file);
    m_file = nullptr;
    m_format = AudioStreamDescription();
    m_frames = 0;
    m_fileSize = 0;
}

bool SoundFile::storedDataBytes(uint64_t& bytes) const
{
    if (!m_file || m_format.formatId != kAudioFormatLinearPCM || m_format.bytesPerFrame == 0)
        return false;
    const uint64_t frames = static_cast<uint64_t>(m_frames);
    // Divides instead of multiplying, so a huge frame count cannot overflow. For example, a
    // 1000-byte file with 4-byte frames allows at most 250 frames.
    if (frames > m_fileSize / m_format.bytesPerFrame)
        return false;
    bytes = frames * m_format.bytesPerFrame;
    return true;
}

size_t SoundFile::readStored(void* dest, size_t bytes)
{
    if (!m_file || bytes == 0)
        return 0;
    // A negative count from libsndfile becomes 0, so a read error and the end of the data look
    // alike to the caller.
    sf_count_t read = sf_read_raw(m_file, dest, static_cast<sf_count_t>(bytes));
    return read > 0 ? static_cast<size_t>(read) : 0;
}

int64_t SoundFile::readFrames16(int16_t* dest, int64_t frames)
{
    if (!m_file)
        return -1;
    if (frames <= 0)
        return 0;
    // Counts in frames: `dest` must hold frames times channels samples.
    sf_count_t read = sf_readf_short(m_file, dest, frames);
    // A zero count with an error set is a failure, which keeps the end of the file apart from
    // damaged data.
    if (read < 0 || (read == 0 && sf_error(m_file) != SF_ERR_NO_ERROR))
        return -1;
    return read;
}

bool SoundFile::seekFrame(int64_t frame)
{
    if (!m_file || frame < 0)
        return false;
    return sf_seek(m_file, frame, SEEK_SET) == frame;
}

} // namespace host
