/*
 * Tests for CDGetOpenALAudioData, which reads a sound file into memory and reports its byte size,
 * OpenAL format and rate through out-parameters. decode wraps each call in a Decoded whose
 * out-fields start at kUntouched, so a test can see that a failure wrote none of them. Fixtures
 * are written into a temporary resources folder, either as raw WAV bytes built from a header
 * struct or as tones written by libsndfile. The cases cover which reader a file name selects,
 * exact sample preservation, conversion to 16 bits, refused layouts and channel counts, and
 * malformed, lying or truncated input.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "SoundFixtures.h"
#include "TempFolders.h"
#include "platform/CDOpenALSupport.h"

namespace {

using namespace ccaudio::platform;
using soundfixtures::WavHeader;

// A value no real size, format or rate takes, so any write is detectable.
constexpr int32_t kUntouched = -7;

struct Decoded {
    CDAudioData data;
    int32_t size = kUntouched;
    int32_t format = kUntouched;
    int32_t rate = kUntouched;

    bool untouched() const { return size == kUntouched && format == kUntouched && rate == kUntouched; }
    // The first size bytes of the decoded data, or an empty string when decoding failed.
    std::string bytes() const { return data ? std::string(reinterpret_cast<const char*>(data.get()), size) : std::string(); }
};

Decoded decode(const std::string& path)
{
    Decoded out;
    out.data = CDGetOpenALAudioData(path, &out.size, &out.format, &out.rate);
    return out;
}

class SoundDecoding : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return folders.resources() + name; }

    testsupport::TempFolders folders;
};

// The extension picks the reader: an 8-bit file comes out 8-bit only from the
// direct reader, the converting reader always gives 16-bit samples.
TEST_F(SoundDecoding, ExtensionChoosesTheReader)
{
    // A 100-byte 8-bit mono WAV at 11025 Hz: the direct reader returns the 100 bytes as Mono8, and
    // the converting reader returns 16-bit samples, 200 bytes.
    const std::string wav = soundfixtures::wavBytes(WavHeader {1, 1, 11025, 8}, std::string(100, '\x90'));
    const struct {
        const char* name;
        int32_t format;
        int32_t size;
    } cases[] = {
        {"click.wav", kCDFormatMono8, 100}, {"CLICK.WAV", kCDFormatMono8, 100}, {"click", kCDFormatMono8, 100},
        {"dir.v2/click", kCDFormatMono8, 100}, {"click.caf", kCDFormatMono16, 200}, {"click.mp3", kCDFormatMono16, 200},
        {"click.aif", kCDFormatMono16, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testsupport::writeFile(path(c.name), wav));
        Decoded out = decode(path(c.name));
        ASSERT_TRUE(out.data);
        EXPECT_EQ(out.format, c.format);
        EXPECT_EQ(out.size, c.size);
        EXPECT_EQ(out.rate, 11025);
    }
}

TEST_F(SoundDecoding, DirectReaderKeepsTheStoredSamples)
{
    std::string mono8;
    for (int i = 0; i < 64; ++i)
        mono8.push_back(static_cast<char>(i * 4));
    ASSERT_TRUE(testsupport::writeFile(path("a.wav"), soundfixtures::wavBytes(WavHeader {1, 1, 22050, 8}, mono8)));
    Decoded out8 = decode(path("a.wav"));
    ASSERT_TRUE(out8.data);
    EXPECT_EQ(out8.format, kCDFormatMono8);
    EXPECT_EQ(out8.rate, 22050);
    // The bytes come back exactly as stored, 64 of them.
    EXPECT_EQ(out8.bytes(), mono8);

    const std::vector<int16_t> samples = soundfixtures::tone(300, 2, 44100);
    // Interleaved stereo 16-bit samples at 2 bytes each, so 300 frames become 1200 bytes.
    const std::string stereo16(reinterpret_cast<const char*>(samples.data()), samples.size() * 2);
    ASSERT_TRUE(testsupport::writeFile(path("b.wav"), soundfixtures::wavBytes(WavHeader {1, 2, 44100, 16}, stereo16)));
    Decoded out16 = decode(path("b.wav"));
    ASSERT_TRUE(out16.data);
    EXPECT_EQ(out16.format, kCDFormatStereo16);
    EXPECT_EQ(out16.rate, 44100);
    EXPECT_EQ(out16.bytes(), stereo16);
}

TEST_F(SoundDecoding, ConvertingReaderGivesSixteenBitFramesOfCompressedFiles)
{
    struct Case {
        const char* name;
        int format;
        int channels;
        int32_t expected;
    } cases[] = {
        {"theme.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, kCDFormatMono16},
        {"theme2.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, kCDFormatStereo16},
        {"theme.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, kCDFormatMono16},
        {"theme.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 2, kCDFormatStereo16},
        {"theme.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 1, kCDFormatMono16},
        {"float.ogg.wavish", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, kCDFormatMono16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(soundfixtures::writeTone(path(c.name), c.format, c.channels, 22050, 4410));
        const int64_t frames = soundfixtures::framesOf(path(c.name));
        Decoded out = decode(path(c.name));
        ASSERT_TRUE(out.data);
        EXPECT_EQ(out.format, c.expected);
        EXPECT_EQ(out.rate, 22050);
        // Two bytes per sample per channel: 4410 stereo frames give 17640 bytes.
        EXPECT_EQ(out.size, frames * 2 * c.channels);
        // Real sound, scaled to 16 bits (a tone at half of full scale).
        std::vector<int16_t> pcm(static_cast<size_t>(out.size / 2));
        std::memcpy(pcm.data(), out.data.get(), static_cast<size_t>(out.size));
        EXPECT_GT(soundfixtures::peak(pcm, c.channels, 0, pcm.size() / c.channels), 12000);
    }
}

TEST_F(SoundDecoding, ConvertingReaderReadsMp3)
{
    const int format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    // Skips the test when no MP3 fixture can be written.
    if (!soundfixtures::canWrite(format, 1, 44100))
        GTEST_SKIP() << "this libsndfile cannot write MP3 (no encoder), so no fixture can be made";
    ASSERT_TRUE(soundfixtures::writeTone(path("music.mp3"), format, 1, 44100, 44100));
    const int64_t frames = soundfixtures::framesOf(path("music.mp3"));
    Decoded out = decode(path("music.mp3"));
    ASSERT_TRUE(out.data);
    EXPECT_EQ(out.format, kCDFormatMono16);
    EXPECT_EQ(out.rate, 44100);
    EXPECT_EQ(out.size, frames * 2);
}

// libsndfile rounds a CAF rate to the nearest integer; the rate is truncated.
TEST_F(SoundDecoding, FractionalSampleRateIsTruncated)
{
    ASSERT_TRUE(soundfixtures::writeTone(path("r.caf"), SF_FORMAT_CAF | SF_FORMAT_PCM_16, 1, 22050, 100));
    std::string bytes = testsupport::readFile(path("r.caf"));
    // In a CAF file the first chunk type follows the 8-byte file header; the desc chunk's 8-byte
    // size comes next, so its sample rate, a big-endian double, starts at byte 20.
    ASSERT_EQ(bytes.substr(8, 4), "desc");
    const double rate = 22050.75;
    uint64_t bits;
    std::memcpy(&bits, &rate, sizeof bits);
    // Writes 22050.75 most significant byte first; the decode must report 22050.
    for (int i = 0; i < 8; ++i)
        bytes[20 + i] = static_cast<char>((bits >> (56 - 8 * i)) & 0xFF);
    ASSERT_TRUE(testsupport::writeFile(path("r.caf"), bytes));
    Decoded out = decode(path("r.caf"));
    ASSERT_TRUE(out.data);
    EXPECT_EQ(out.rate, 22050);
}

// The direct reader refuses what OpenAL cannot take as stored, and does not
// hand the file on to the converting reader.
TEST_F(SoundDecoding, DirectReaderRefusesOtherLayouts)
{
    struct Case {
        const char* name;
        int format;
        int channels;
    } cases[] = {
        {"24bit.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1},   {"32bit.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 1},
        {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1},    {"rifx.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16 | SF_ENDIAN_BIG, 1},
        {"three.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 3},   {"adpcm.wav", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 1},
        {"ulaw.wav", SF_FORMAT_WAV | SF_FORMAT_ULAW, 1},      {"bigendian", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1},
        {"signed8", SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, 1}, {"signed8caf", SF_FORMAT_CAF | SF_FORMAT_PCM_S8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(soundfixtures::writeTone(path(c.name), c.format, c.channels, 8000, 800));
        Decoded out = decode(path(c.name));
        EXPECT_FALSE(out.data);
        // A refusal writes nothing to the out-parameters.
        EXPECT_TRUE(out.untouched());
    }
}

TEST_F(SoundDecoding, MoreThanTwoChannelsAreRefusedByBothReaders)
{
    ASSERT_TRUE(soundfixtures::writeTone(path("surround.ogg"), SF_FORMAT_OGG | SF_FORMAT_VORBIS, 4, 22050, 2000));
    ASSERT_TRUE(soundfixtures::writeTone(path("surround.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4, 22050, 2000));
    for (const char* name : {"surround.ogg", "surround.wav"}) {
        SCOPED_TRACE(name);
        testsupport::LogCapture log;
        Decoded out = decode(path(name));
        EXPECT_FALSE(out.data);
        EXPECT_TRUE(out.untouched());
        // One line says which file and why.
        EXPECT_EQ(log.text, "Engine: " + path(name) + ": not loaded as a sound: more than two channels\n");
    }
}

// Files from outside: whatever the header says, nothing is read past the file,
// nothing huge is allocated, and failures leave the out-parameters alone.
TEST_F(SoundDecoding, HostileFilesFailCleanly)
{
    const std::string data(400, '\x11');
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"missing-data.wav", soundfixtures::wavBytes(WavHeader {1, 1, 8000, 16}, "")},
        {"zero-channels.wav", soundfixtures::wavBytes(WavHeader {1, 0, 8000, 16}, data)},
        {"many-channels.wav", soundfixtures::wavBytes(WavHeader {1, 65535, 8000, 16}, data)},
        {"zero-rate.wav", soundfixtures::wavBytes(WavHeader {1, 1, 0, 16}, data)},
        {"zero-bits.wav", soundfixtures::wavBytes(WavHeader {1, 1, 8000, 0}, data)},
        {"odd-bits.wav", soundfixtures::wavBytes(WavHeader {1, 1, 8000, 12}, data)},
        {"cut-header.wav", soundfixtures::wavBytes(WavHeader {1, 1, 8000, 16}, data).substr(0, 30)},
        {"empty.wav", ""},
        {"empty.ogg", ""},
        {"garbage.wav", std::string(1000, '\xA5')},
        {"garbage.ogg", "OggS" + std::string(1000, '\xA5')},
        {"garbage.mp3", "ID3\x04" + std::string(1000, '\xFF')},
        {"garbage.caf", "caff\x00\x01\x00\x00" + std::string(600, '\x7F')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testsupport::writeFile(path(c.name), c.bytes));
        Decoded out = decode(path(c.name));
        // A malformed file may be accepted, but then never with more bytes than the file holds.
        if (out.data) {
            // Accepted only as what is really in the file.
            EXPECT_LE(out.size, static_cast<int32_t>(c.bytes.size()));
        } else {
            EXPECT_TRUE(out.untouched());
        }
    }
    // A file that does not exist fails without writing any out-parameter.
    Decoded missing = decode(path("nowhere.wav"));
    EXPECT_FALSE(missing.data);
    EXPECT_TRUE(missing.untouched());
}

TEST_F(SoundDecoding, HeaderClaimingMoreDataThanTheFileGivesOnlyWhatIsThere)
{
    WavHeader lying {1, 2, 8000, 16};
    // The header claims almost 2 GiB of data, far more than the file holds.
    lying.dataChunkSize = 0x7FFFFFF0;
    lying.riffSize = 0x7FFFFFF8;
    const std::string data(402, '\x22');  // not a whole number of 4-byte frames
    ASSERT_TRUE(testsupport::writeFile(path("lying.wav"), soundfixtures::wavBytes(lying, data)));
    Decoded out = decode(path("lying.wav"));
    if (out.data) {
        // 402 bytes hold 100 whole 4-byte frames, so only 400 bytes may come back.
        EXPECT_EQ(out.size, 400);
        EXPECT_EQ(out.bytes(), data.substr(0, 400));
    } else {
        EXPECT_TRUE(out.untouched());
    }
}

TEST_F(SoundDecoding, TruncatedCompressedFilesFailOrGiveWhatDecodes)
{
    ASSERT_TRUE(soundfixtures::writeTone(path("full.ogg"), SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100, 44100));
    ASSERT_TRUE(soundfixtures::writeTone(path("full.flac"), SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 44100, 44100));
    for (const char* name : {"full.ogg", "full.flac"}) {
        SCOPED_TRACE(name);
        const int64_t frames = soundfixtures::framesOf(path(name));
        const std::string bytes = testsupport::readFile(path(name));
        // Each file is cut to half its size, then to 100 bytes, then to 20 bytes.
        for (size_t keep : {bytes.size() / 2, size_t(100), size_t(20)}) {
            const std::string cutName = std::string("cut-") + std::to_string(keep) + "-" + name;
            ASSERT_TRUE(testsupport::writeFile(path(cutName), bytes.substr(0, keep)));
            Decoded out = decode(path(cutName));
            if (out.data) {
                // 4 bytes per stereo 16-bit frame: a cut file gives at most the full file's frames
                // and only whole frames.
                EXPECT_LE(out.size, frames * 4);
                EXPECT_EQ(out.size % 4, 0);
            } else {
                EXPECT_TRUE(out.untouched());
            }
        }
    }
}

} // namespace
