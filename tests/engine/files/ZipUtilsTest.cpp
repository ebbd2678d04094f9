/*
 * Tests ZipUtils' decompression paths: zlib and gzip inflation from memory with a size hint, gzip
 * files read from disk, CCZ files with their header rules and optional scrambling, and the
 * CCZInflater that works a chunk at a time. Tests change two pieces of process-wide state, the cap
 * on inflated length and the CCZ scramble key; ZipUtilsTest's TearDown restores them to 128 MB and
 * the zero key. Results from memory are released with delete[], while the ZipFilesTest file
 * helpers and the chunked inflater's output are released with std::free. Inputs come from the
 * FilesFixtures builders, and some CCZ files end in last deflate blocks written by hand.
 */
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <zlib.h>

#include "FilesFixtures.h"
#include "TempFolders.h"
#include "platform/CCFileUtils.h"
#include "support/base64.h"
#include "support/zip_support/ZipUtils.h"

using cc::ZipUtils;
using namespace filesfixtures;

namespace {

const unsigned char* bytesOf(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }
unsigned int sizeOf(const std::string& s) { return static_cast<unsigned int>(s.size()); }

// Inflates through the public entry point; "<null>" stands for a failed call.
std::string inflateMemory(const std::string& in, unsigned int hint = 256 * 1024)
{
    // A non-null placeholder, so a failing call is seen to set the output to null rather than
    // leave it alone.
    unsigned char* out = reinterpret_cast<unsigned char*>(1);
    unsigned int length = ZipUtils::ccInflateMemoryWithHint(bytesOf(in), sizeOf(in), &out, hint);
    if (!out) {
        // A failed call must also report a length of 0.
        EXPECT_EQ(length, 0u);
        return "<null>";
    }
    std::string result(reinterpret_cast<char*>(out), length);
    delete[] out;
    return result;
}

// Decodes base64 text into raw bytes, for a case stored as text.
std::string fromBase64(const std::string& text)
{
    unsigned char* out = nullptr;
    const unsigned int length = cc::base64Decode(bytesOf(text), sizeOf(text), &out);
    std::string bytes(reinterpret_cast<char*>(out), length);
    delete[] out;
    return bytes;
}

// A CCZ file of `content` in stored blocks, then `lastBlock` (a last deflate block made
// by hand, from a byte boundary; taken whole, NULs and all), stating the length and
// checksum of `inflated`.
template <size_t N>
std::string cczEndingIn(const std::string& content, const char (&lastBlock)[N], const std::string& inflated)
{
    // Takes only the 16-byte CCZ header from a builder call with empty content, so it states the
    // length of inflated, then appends the zlib header bytes 78 9C.
    std::string file = cczBytes("", "CCZ!", 0, 2, sizeOf(inflated)).substr(0, 16) + "\x78\x9c";
    // A stored deflate block holds at most 65535 bytes, so content is split into pieces of that
    // size.
    for (size_t at = 0; at < content.size(); at += 65535) {
        const std::string piece = content.substr(at, 65535);
        const unsigned length = sizeOf(piece);
        // A stored block header: a zero byte (not last, type stored, already on a byte boundary),
        // then LEN and its complement NLEN, each little-endian; a full piece gives 00 FF FF 00 00.
        file += std::string{'\0', char(length), char(length >> 8), char(~length), char(~length >> 8)} + piece;
    }
    // The zlib trailer is the Adler-32 of the output, written big-endian. It is taken over
    // inflated rather than content, so a hand-made last block can state the output libdeflate
    // produces.
    const uLong check = adler32(adler32(0, nullptr, 0), bytesOf(inflated), sizeOf(inflated));
    // N - 1 drops the literal's terminating NUL but keeps any embedded NULs.
    return file + std::string(lastBlock, N - 1) +
           std::string{char(check >> 24), char(check >> 16), char(check >> 8), char(check)};
}

// Restores the shared state the tests change.
class ZipUtilsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        ZipUtils::setMaxInflatedLength(128u * 1024 * 1024);
        ZipUtils::ccSetCCZScrambleKey(0, 0, 0, 0);
        cc::CCFileUtils::purgeFileUtils();
    }
};

TEST_F(ZipUtilsTest, ZlibAndGzipOfTheSameContentInflateAlike)
{
    const std::string content = patterned(100000);
    unsigned char* out = nullptr;
    std::string z = zlibBytes(content);
    // The call without a hint; its output is released with delete[], like inflateMemory's.
    unsigned int length = ZipUtils::ccInflateMemory(bytesOf(z), sizeOf(z), &out);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), length), content);
    delete[] out;
    EXPECT_EQ(inflateMemory(gzipBytes(content)), content);
}

TEST_F(ZipUtilsTest, OutputLargerThanTheHintGrowsTheBuffer)
{
    const std::string content = patterned(600 * 1024);
    // 600 KB of output against a 256 KB hint forces the buffer to grow at least once.
    EXPECT_EQ(inflateMemory(zlibBytes(content), 256 * 1024), content);
    // A zero hint and a hint far beyond what the input could produce both work; the
    // latter must not allocate the hint (AddressSanitizer would refuse 4 GB).
    EXPECT_EQ(inflateMemory(zlibBytes(content), 0), content);
    EXPECT_EQ(inflateMemory(zlibBytes("tiny"), 0xFFFFFFFFu), "tiny");
}

TEST_F(ZipUtilsTest, CorruptOrTruncatedInputFailsWithNull)
{
    const std::string good = zlibBytes(patterned(50000));
    std::string flipped = good;
    flipped[flipped.size() / 2] ^= 0x55;
    flipped[flipped.size() / 2 + 1] ^= 0x55;
    std::string badChecksum = good;
    badChecksum.back() ^= 1;
    // Empty input, uncompressed text, a bare 2-byte header, half a stream, a stream missing its
    // last checksum byte, two flipped bytes, one wrong checksum bit and a gzip stream cut just
    // past its 10-byte header must all fail.
    const std::string cases[] = {
        "",
        "not compressed at all",
        good.substr(0, 2),
        good.substr(0, good.size() / 2),
        good.substr(0, good.size() - 1),
        flipped,
        badChecksum,
        gzipBytes("hello").substr(0, 12),
    };
    for (const std::string& in : cases)
        EXPECT_EQ(inflateMemory(in), "<null>") << "input of " << in.size() << " bytes";
}

TEST_F(ZipUtilsTest, WorkerReportsZlibStatus)
{
    unsigned char* out = nullptr;
    // Preset to 7, so the failing call is seen to reset it to 0.
    unsigned int length = 7;
    // A valid zlib header followed by bytes that form no valid deflate block.
    std::string garbage = "\x78\x9c\xff\xff\xff\xff";
    EXPECT_EQ(ZipUtils::ccInflateMemoryWithHint(bytesOf(garbage), sizeOf(garbage), &out, &length, 1024), Z_DATA_ERROR);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(length, 0u);

    // A stream that asks for a preset dictionary counts as a data error.
    z_stream stream{};
    deflateInit(&stream, 9);
    // The dictionary's checksum is recorded in the zlib header, and inflate stops asking for the
    // dictionary before giving any output.
    deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>("dictionary"), 10);
    std::string in = "dictionary dictionary";
    // 256 bytes is ample for 21 input bytes, so the one Z_FINISH call ends the stream and
    // total_out is its full size.
    std::string packed(256, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(&in[0]);
    stream.avail_in = sizeOf(in);
    stream.next_out = reinterpret_cast<Bytef*>(&packed[0]);
    stream.avail_out = sizeOf(packed);
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    EXPECT_EQ(ZipUtils::ccInflateMemoryWithHint(bytesOf(packed), sizeOf(packed), &out, &length, 1024), Z_DATA_ERROR);
    EXPECT_EQ(out, nullptr);

    std::string good = zlibBytes("abc");
    // A 1-byte hint still succeeds: the buffer grows until all 3 bytes fit.
    EXPECT_EQ(ZipUtils::ccInflateMemoryWithHint(bytesOf(good), sizeOf(good), &out, &length, 1), Z_OK);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), length), "abc");
    delete[] out;
}

TEST_F(ZipUtilsTest, InflationStopsAtTheOutputCap)
{
    ZipUtils::setMaxInflatedLength(1024 * 1024);
    // Exactly 1 MB of zeros is allowed and one byte more is refused, so the cap is inclusive.
    const std::string atCap = zlibBytes(std::string(1024 * 1024, '\0'));
    const std::string bomb = zlibBytes(std::string(1024 * 1024 + 1, '\0'));
    EXPECT_EQ(inflateMemory(atCap, 4096).size(), 1024u * 1024);
    EXPECT_EQ(inflateMemory(bomb, 4096), "<null>");
    // Gzip input obeys the same 1 MB cap: 8 MB of output is refused.
    EXPECT_EQ(inflateMemory(gzipBytes(std::string(8 * 1024 * 1024, 'x'))), "<null>");
}

class ZipFilesTest : public ZipUtilsTest {
protected:
    testsupport::TempFolders temp;

    int inflateGZipFile(const std::string& path, std::string& content)
    {
        // The same non-null placeholder as in inflateMemory.
        unsigned char* out = reinterpret_cast<unsigned char*>(1);
        int length = ZipUtils::ccInflateGZipFile(path.c_str(), &out);
        // A null output becomes "<null>", and a negative length is clamped to 0 before the string
        // is built.
        content = out ? std::string(reinterpret_cast<char*>(out), length > 0 ? length : 0) : "<null>";
        std::free(out);
        return length;
    }

    int inflateCCZFile(const std::string& name, std::string& content)
    {
        unsigned char* out = reinterpret_cast<unsigned char*>(1);
        int length = ZipUtils::ccInflateCCZFile(name.c_str(), &out);
        content = out ? std::string(reinterpret_cast<char*>(out), length > 0 ? length : 0) : "<null>";
        std::free(out);
        return length;
    }

    int inflateCCZ(const std::string& bytes, std::string& content)
    {
        // Each call writes the same resource name, so each case replaces the file of the one
        // before.
        return inflateCCZFile(temp.writeResource("t.ccz", bytes), content);
    }
};

TEST_F(ZipFilesTest, GzipFileInflatesAcrossSeveralReads)
{
    const std::string content = patterned(1536 * 1024 + 17);  // needs the 512 KB, 1 MB, 2 MB reads
    std::string path = temp.writeResource("big.gz", gzipBytes(content));
    std::string read;
    EXPECT_EQ(inflateGZipFile(path, read), static_cast<int>(content.size()));
    EXPECT_EQ(read, content);

    // zlib reads a file without a gzip header as it is.
    path = temp.writeResource("plain.txt", "plain bytes");
    // 11 is the length of "plain bytes".
    EXPECT_EQ(inflateGZipFile(path, read), 11);
    EXPECT_EQ(read, "plain bytes");
}

TEST_F(ZipFilesTest, GzipFileFailuresReturnMinusOne)
{
    const std::string gz = gzipBytes(patterned(300000));
    std::string corrupt = gz;
    corrupt[corrupt.size() / 2] ^= 0x5a;
    corrupt[corrupt.size() / 2 + 3] ^= 0x5a;
    std::string badTrailer = gz;
    // The gzip trailer is a 4-byte CRC-32 then a 4-byte length, so size - 6 falls in the CRC.
    badTrailer[badTrailer.size() - 6] ^= 1;  // CRC
    const std::string paths[] = {
        temp.root() + "missing.gz",
        temp.resources(),  // a directory
        temp.writeResource("truncated.gz", gz.substr(0, gz.size() / 2)),
        temp.writeResource("corrupt.gz", corrupt),
        temp.writeResource("crc.gz", badTrailer),
    };
    for (const std::string& path : paths) {
        std::string read;
        EXPECT_EQ(inflateGZipFile(path, read), -1) << path;
        EXPECT_EQ(read, "<null>") << path;
    }
    std::string read;
    unsigned char* out = nullptr;
    // A null path fails the same way.
    EXPECT_EQ(ZipUtils::ccInflateGZipFile(nullptr, &out), -1);

    // With a 600 KB cap, 4 MB of zeros is refused even though the compressed file is small.
    ZipUtils::setMaxInflatedLength(600 * 1024);
    std::string path = temp.writeResource("bomb.gz", gzipBytes(std::string(4 * 1024 * 1024, '\0')));
    EXPECT_EQ(inflateGZipFile(path, read), -1);
}

TEST_F(ZipFilesTest, CCZHeaderRules)
{
    const std::string content = patterned(70000);
    struct Case {
        const char* what;
        std::string bytes;
        bool loads;
    };
    // Plain "CCZ!" files of version 0 or 2 load. Version 3, compression type 1, a scrambled
    // version 1 file, another signature, anything cut short and any stated length other than the
    // 70000 content bytes all fail with -1.
    const Case cases[] = {
        {"plain version 2", cczBytes(content, "CCZ!", 0, 2), true},
        {"plain version 0", cczBytes(content, "CCZ!", 0, 0), true},
        {"plain version 3", cczBytes(content, "CCZ!", 0, 3), false},
        {"compression type 1", cczBytes(content, "CCZ!", 1, 2), false},
        {"scrambled version 1", cczBytes(content, "CCZp", 0, 1), false},
        {"other signature", cczBytes(content, "CCZ?", 0, 2), false},
        {"ten bytes", cczBytes(content).substr(0, 10), false},
        {"header only", cczBytes(content).substr(0, 16), false},
        {"truncated data", cczBytes(content).substr(0, 100), false},
        {"stated length too large", cczBytes(content, "CCZ!", 0, 2, 70001), false},
        {"stated length too small", cczBytes(content, "CCZ!", 0, 2, 69999), false},
        {"stated length zero", cczBytes(content, "CCZ!", 0, 2, 0), false},
        {"huge stated length", cczBytes("abc", "CCZ!", 0, 2, 0xFFFFFFF0u), false},
        {"empty file", "", false},
    };
    for (const Case& c : cases) {
        std::string read;
        int length = inflateCCZ(c.bytes, read);
        if (c.loads) {
            EXPECT_EQ(length, static_cast<int>(content.size())) << c.what;
            EXPECT_EQ(read, content) << c.what;
        } else {
            EXPECT_EQ(length, -1) << c.what;
            EXPECT_EQ(read, "<null>") << c.what;
        }
    }
}

TEST_F(ZipFilesTest, ScrambledCCZUsesTheConfiguredKey)
{
    // Long enough that the every-64th-word part of the scheme is used too.
    const std::string content = patterned(200000) + std::string(100000, 'q');
    // Before ccSetCCZScrambleKey is called the zero key is in use, and TearDown restores it after
    // each test.
    const uint32_t zeroKey[4] = {0, 0, 0, 0};
    std::string file = cczBytes(content, "CCZp", 0, 0);
    ASSERT_GT(file.size(), 12u + 4 * 600);
    scramble(file, zeroKey);
    std::string read;
    EXPECT_EQ(inflateCCZ(file, read), static_cast<int>(content.size()));
    EXPECT_EQ(read, content);

    const uint32_t key[4] = {0x12345678, 0x9abcdef0, 0x0fedcba9, 0x87654321};
    std::string keyed = cczBytes(content, "CCZp", 0, 0);
    scramble(keyed, key);
    EXPECT_EQ(inflateCCZ(keyed, read), -1);  // descrambled with the zero key: garbage
    ZipUtils::ccSetCCZScrambleKey(key[0], key[1], key[2], key[3]);
    EXPECT_EQ(inflateCCZ(keyed, read), static_cast<int>(content.size()));
    EXPECT_EQ(read, content);
}

TEST_F(ZipFilesTest, CCZFileIsReadFromThePathAsGiven)
{
    const std::string path = temp.writeResource("hd/tex.ccz", cczBytes("texture bytes"));
    std::string read;
    EXPECT_EQ(inflateCCZFile(path, read), 13);
    EXPECT_EQ(read, "texture bytes");
    // Names are not looked up: that is the caller's part.
    cc::CCFileUtils::sharedFileUtils()->setSearchPaths({"hd"});
    EXPECT_EQ(inflateCCZFile("tex.ccz", read), -1);
    EXPECT_EQ(inflateCCZFile(temp.root() + "nothing.ccz", read), -1);
    // A directory whose name looks like a CCZ file fails too.
    mkdir((temp.resources() + "dir.ccz").c_str(), 0755);
    EXPECT_EQ(inflateCCZFile(temp.resources() + "dir.ccz", read), -1);
}

// Inflating a chunk at a time, from a file read in pieces or from memory, gives what one
// call gives, and refuses what one call refuses, whatever the chunk size. That holds for
// the deflate headers and codes zlib refuses and libdeflate reads anyway too: the last
// blocks below are each stated with what libdeflate makes of them.
TEST_F(ZipFilesTest, CCZInflatedInChunksMatchesOneCall)
{
    // Noise, so the compressed file spans several of the reader's pieces.
    std::string content(300000, '\0');
    // A fixed-seed linear congruential generator. Its top byte gives bytes deflate can barely
    // shrink, so the file stays over 200000 bytes, as asserted below.
    uint32_t seed = 7;
    for (char& c : content) {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 24);
    }
    const std::string good = cczBytes(content);
    ASSERT_GT(good.size(), 200000u);
    // Bytes after the end of the zlib stream are ignored.
    std::string trailing = good + "more";
    std::string corrupt = good;
    corrupt[good.size() / 2] ^= 0x40;
    // libdeflate reads a match through a one-code or empty distance table at distance 1.
    const std::string matched = content + std::string(3, content.back());
    struct Case {
        const char* what;
        std::string bytes;
        bool loads;
    };
    const Case cases[] = {
        {"whole", good, true},
        {"bytes after the stream", trailing, true},
        {"truncated", good.substr(0, good.size() - 1000), false},
        {"corrupt", corrupt, false},
        {"stated length too small", cczBytes(content, "CCZ!", 0, 2, 299999), false},
        {"stated length too large", cczBytes(content, "CCZ!", 0, 2, 300001), false},
        {"a zero run past the count of code lengths (found by fuzzing)",
         fromBase64("Q0NaIQAAAAIAAAAAAAEAAHja7cEBAQAAAICQ/q/uCD8KAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAABAAAAAAAAAA"
                    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAagAPAAE="),
         false},
        {"a repeated length past the count",
         cczEndingIn(content, "\x05\xc1\x05\x01\0\0\0\0\x10\xff\x57\x8b", content), false},
        {"287 literal/length codes",
         cczEndingIn(content, "\xf5\xc1\x81\0\0\0\0\0\x10\xff\xd5\x4e\x08", content), false},
        {"31 distance codes", cczEndingIn(content, "\x05\xde\x81\0\0\0\0\0\x10\xff\xd5\x28\x09", content), false},
        {"a match with no distance codes", cczEndingIn(content, "\x0d\xc0\x01\x05\0\0\0\0\xa0\xff\xaf\x4b\0", matched),
         false},
        {"a match through the unused half of a one-code distance table",
         cczEndingIn(content, "\x0d\xc0\x81\0\0\0\0\0\x90\xff\x6b\x0c", matched), false},
        {"an end of block through the unused half of a one-code table",
         cczEndingIn(content, "\x05\xc0\x01\x05\0\0\0\0\xa0\xff\xaf\x13", content), false},
        // Unusual but valid: the one-code tables used only through their code.
        {"a last block with no distance codes",
         cczEndingIn(content, "\x05\xc0\x01\x05\0\0\0\0\xa0\xfe\xaf\x4e", content), true},
        {"an end of block through a one-code table",
         cczEndingIn(content, "\x05\xc0\x01\x05\0\0\0\0\xa0\xff\xaf\x03", content), true},
    };
    for (const Case& c : cases) {
        const std::string path = temp.writeResource("chunks.ccz", c.bytes);
        // 4093 is odd, so it lines up with none of the power-of-two piece sizes; 64 KB does line
        // up, and SIZE_MAX asks for everything in one call.
        for (size_t chunk : {size_t(4093), size_t(64 * 1024), SIZE_MAX}) {
            for (bool fromFile : {true, false}) {
                SCOPED_TRACE(std::string(c.what) + (fromFile ? ", file" : ", memory") + ", chunk " +
                             std::to_string(chunk));
                // A fresh inflater for each run, fed from the file or from the bytes in memory.
                cc::CCZInflater inflater;
                ASSERT_TRUE(fromFile ? inflater.beginFile(path.c_str())
                                     : inflater.beginBuffer(bytesOf(c.bytes), c.bytes.size()));
                cc::CCZInflater::Status status;
                int calls = 0;
                // kMore asks for another call; any other status ends the run.
                while ((status = inflater.inflateSome(chunk)) == cc::CCZInflater::kMore)
                    ++calls;
                if (chunk != SIZE_MAX && c.loads) {
                    // Each call stops near the chunk size: 300000 / 4093 is 73, so at least 72
                    // kMore returns are expected, and for 64 KB at least 3.
                    EXPECT_GE(calls, int(content.size() / chunk) - 1);
                }
                ASSERT_EQ(status, c.loads ? cc::CCZInflater::kDone : cc::CCZInflater::kFailed);
                // Released whether or not the run succeeded, so failed runs free their output too.
                unsigned char* out = inflater.releaseOutput();
                if (c.loads) {
                    ASSERT_TRUE(out);
                    EXPECT_TRUE(std::string(reinterpret_cast<char*>(out), inflater.length()) == content);
                }
                std::free(out);
            }
        }
    }
}

} // namespace
