#include "support/zip_support/ZipUtils.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>
#include <libdeflate.h>
#include <zlib.h>

#include "host/AtomicFile.h"
#include "host/Memory.h"
#include "host/ReadError.h"
#include "support/ccLog.h"
#include "support/zip_support/InflateLimit.h"
#include "support/zip_support/StrictDeflate.h"

namespace cc {
namespace {

constexpr unsigned int kDefaultHint = 256 * 1024;
constexpr unsigned int kMinHint = 1024;
constexpr unsigned int kGZipFirstRead = 512 * 1024;
constexpr unsigned long kCCZHeaderLength = 16;
// A CCZ file is read in pieces as it is inflated.
constexpr size_t kCCZInputPiece = 64 * 1024;

unsigned int g_maxInflatedLength = 128u * 1024 * 1024;

// Scrambled-CCZ key and the key stream derived from it.
uint32_t g_keyParts[4] = {0, 0, 0, 0};
uint32_t g_keyStream[1024];
bool g_keyStreamValid = false;


// One past the largest accepted output, so that an output of exactly the maximum fits.
size_t bufferLimit() { return static_cast<size_t>(g_maxInflatedLength) + 1; }

uint16_t readBigEndian16(const unsigned char* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

uint32_t readBigEndian32(const unsigned char* p)
{
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// XXTEA encryption of a block in place; with the block all zero it yields the key stream.
void encryptBlock(uint32_t* v, int n, const uint32_t key[4])
{
    constexpr uint32_t kDelta = 0x9e3779b9;
    unsigned int rounds = 6 + 52 / static_cast<unsigned int>(n);
    uint32_t sum = 0;
    uint32_t z = v[n - 1];
    uint32_t y;
    do {
        sum += kDelta;
        unsigned int e = (sum >> 2) & 3;
        int p;
        for (p = 0; p < n - 1; ++p) {
            y = v[p + 1];
            v[p] += (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
            z = v[p];
        }
        y = v[0];
        v[n - 1] += (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
        z = v[n - 1];
    } while (--rounds);
}

} // namespace

int ZipUtils::ccInflateMemoryWithHint(const unsigned char* in, unsigned int inLength, unsigned char** out,
                                      unsigned int* outLength, unsigned int outLengthHint)
{
    return inflateAtMost(in, inLength, out, outLength, outLengthHint, g_maxInflatedLength);
}

int ZipUtils::inflateAtMost(const unsigned char* in, unsigned int inLength, unsigned char** out,
                            unsigned int* outLength, unsigned int outLengthHint, unsigned int maxLength)
{
    // One past the largest accepted output, so that an output of exactly the maximum fits.
    maxLength = std::min(maxLength, g_maxInflatedLength);
    const size_t limit = static_cast<size_t>(maxLength) + 1;
    *out = nullptr;
    *outLength = 0;
    if (!in)
        return Z_STREAM_ERROR;

    // The first buffer never exceeds what the input could possibly inflate to, so a
    // huge hint on a small input costs nothing.
    uint64_t first = std::max(outLengthHint, kMinHint);
    first = std::min<uint64_t>(first, ccMostInflatableFrom(inLength));
    size_t bufferSize = static_cast<size_t>(std::min<uint64_t>(first, limit));
    unsigned char* buffer = new (std::nothrow) unsigned char[bufferSize];
    if (!buffer)
        return Z_MEM_ERROR;

    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = inLength;
    stream.next_out = buffer;
    stream.avail_out = static_cast<uInt>(bufferSize);

    int err = inflateInit2(&stream, 15 + 32);
    if (err != Z_OK) {
        delete[] buffer;
        return err;
    }

    for (;;) {
        err = inflate(&stream, Z_NO_FLUSH);
        if (err == Z_STREAM_END)
            break;
        if (err == Z_NEED_DICT)
            err = Z_DATA_ERROR;
        if (err != Z_OK && err != Z_BUF_ERROR) {
            inflateEnd(&stream);
            delete[] buffer;
            return err;
        }
        // Room left but no stream end: the input ran out (truncated data).
        if (stream.avail_out != 0) {
            inflateEnd(&stream);
            delete[] buffer;
            return Z_BUF_ERROR;
        }
        size_t grown = std::min(bufferSize * 2, limit);
        if (grown <= bufferSize) {  // already at the output cap
            inflateEnd(&stream);
            delete[] buffer;
            return Z_MEM_ERROR;
        }
        unsigned char* bigger = new (std::nothrow) unsigned char[grown];
        if (!bigger) {
            inflateEnd(&stream);
            delete[] buffer;
            return Z_MEM_ERROR;
        }
        std::memcpy(bigger, buffer, bufferSize);
        delete[] buffer;
        buffer = bigger;
        stream.next_out = buffer + bufferSize;
        stream.avail_out = static_cast<uInt>(grown - bufferSize);
        bufferSize = grown;
    }

    size_t length = bufferSize - stream.avail_out;
    err = inflateEnd(&stream);
    if (err != Z_OK || length > maxLength) {
        delete[] buffer;
        return err != Z_OK ? err : Z_MEM_ERROR;
    }
    *out = buffer;
    *outLength = static_cast<unsigned int>(length);
    return Z_OK;
}

unsigned int ZipUtils::ccInflateMemoryWithHint(const unsigned char* in, unsigned int inLength, unsigned char** out,
                                               unsigned int outLengthHint)
{
    unsigned int length = 0;
    int err = ccInflateMemoryWithHint(in, inLength, out, &length, outLengthHint);
    if (err != Z_OK || !*out || length == 0) {
        delete[] *out;
        *out = nullptr;
        return 0;
    }
    return length;
}

unsigned int ZipUtils::ccInflateMemoryAtMost(const unsigned char* in, unsigned int inLength, unsigned char** out,
                                             unsigned int maxLength)
{
    unsigned int length = 0;
    int err = inflateAtMost(in, inLength, out, &length, maxLength, maxLength);
    if (err != Z_OK || !*out || length == 0) {
        delete[] *out;
        *out = nullptr;
        return 0;
    }
    return length;
}

unsigned int ZipUtils::ccInflateMemory(const unsigned char* in, unsigned int inLength, unsigned char** out)
{
    return ccInflateMemoryWithHint(in, inLength, out, kDefaultHint);
}

int ZipUtils::ccInflateGZipFile(const char* path, unsigned char** out)
{
    *out = nullptr;
    if (!path)
        return -1;
    // A directory or a device is not a gzip file (and /dev/zero would never end).
    if (!host::isRegularFile(path)) {
        CCLogRefusal(path, "not found or not a regular file");
        return -1;
    }
    gzFile file = gzopen(path, "rb");
    if (!file) {
        CCLogRefusal(path, "cannot be opened");
        return -1;
    }

    size_t bufferSize = std::min<size_t>(kGZipFirstRead, bufferLimit());
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(bufferSize));
    if (!buffer) {
        gzclose(file);
        return -1;
    }

    size_t total = 0;
    size_t request = bufferSize;
    bool failed = false;
    for (;;) {
        int read = gzread(file, buffer + total, static_cast<unsigned int>(request));
        if (read < 0) {
            failed = true;
            break;
        }
        total += static_cast<size_t>(read);
        if (read == 0 || static_cast<size_t>(read) < request)
            break;
        request = std::min(request * 2, bufferLimit() - bufferSize);
        if (request == 0) {  // output cap reached with data still coming
            failed = true;
            break;
        }
        unsigned char* bigger = static_cast<unsigned char*>(std::realloc(buffer, bufferSize + request));
        if (!bigger) {
            failed = true;
            break;
        }
        buffer = bigger;
        bufferSize += request;
    }

    // gzclose reports a stream cut short or a bad trailer check.
    int closed = gzclose(file);
    if (failed || closed != Z_OK || total > g_maxInflatedLength) {
        std::free(buffer);
        CCLogRefusal(path, total > g_maxInflatedLength || request == 0 ? "inflates to more than the output cap"
                                                                         : "corrupt or truncated gzip data");
        return -1;
    }
    *out = buffer;
    return static_cast<int>(total);
}

int ZipUtils::ccInflateCCZFile(const char* path, unsigned char** out)
{
    *out = nullptr;
    CCZInflater inflater;
    if (!inflater.beginFile(path) || inflater.inflateSome(SIZE_MAX) != CCZInflater::kDone)
        return -1;
    *out = inflater.releaseOutput();
    return static_cast<int>(inflater.length());
}

int ZipUtils::ccInflateCCZBuffer(const unsigned char* data, unsigned long length, unsigned char** out)
{
    *out = nullptr;
    CCZInflater inflater;
    if (!inflater.beginBuffer(data, length) || inflater.inflateSome(SIZE_MAX) != CCZInflater::kDone)
        return -1;
    *out = inflater.releaseOutput();
    return static_cast<int>(inflater.length());
}

CCZInflater::CCZInflater() {}

CCZInflater::~CCZInflater() { reset(); }

void CCZInflater::reset()
{
    if (m_stream) {
        inflateEnd(m_stream);
        delete m_stream;
        m_stream = nullptr;
    }
    host::Memory::releaseWritten(m_output);
    m_output = nullptr;
    m_file.reset();
}

bool CCZInflater::beginFile(const char* path)
{
    reset();
    if (!path)
        return false;
    m_path = path;
    // Deflate adds well under 1/256 to incompressible data: a larger file cannot hold
    // an output within the cap.
    const size_t largestFile = bufferLimit() + bufferLimit() / 256 + 1024;
    m_file.reset(new host::RegularFileReader());
    if (!m_file->open(path, largestFile)) {
        CCLogRefusal(path, "%s", host::readError().c_str());
        m_file.reset();
        return false;
    }
    unsigned char header[kCCZHeaderLength];
    const size_t got = m_file->read(header, sizeof header);
    bool ok;
    if (got == sizeof header && std::memcmp(header, "CCZ!", 4) == 0) {
        host::clearReadError();
        ok = checkKind(header, m_file->size()) && startStream(header + 12, m_file->size() - kCCZHeaderLength);
    } else {
        // Short, scrambled or no CCZ at all: checked as a whole.
        m_fileBytes.assign(reinterpret_cast<const char*>(header), got);
        m_fileBytes.resize(m_file->size() > got ? m_file->size() : got);
        m_fileBytes.resize(got + m_file->read(&m_fileBytes[got], m_fileBytes.size() - got));
        m_file.reset();
        ok = beginBuffer(reinterpret_cast<const unsigned char*>(m_fileBytes.data()), m_fileBytes.size());
    }
    if (!ok) {
        CCLogRefusal(path, "CCZ refused: %s", host::readError().c_str());
        m_file.reset();
    }
    return ok;
}

bool CCZInflater::checkKind(const unsigned char* data, unsigned long length)
{
    if (!data || length < kCCZHeaderLength || length > static_cast<unsigned long>(INT_MAX))
        return host::refuse(length < kCCZHeaderLength ? "shorter than its header" : "larger than 2 GiB");
    const uint16_t compressionType = readBigEndian16(data + 4);
    const uint16_t version = readBigEndian16(data + 6);
    if (std::memcmp(data, "CCZ!", 4) == 0) {
        m_scrambled = false;
        if (compressionType != 0 || version > 2)
            return host::refuse("unsupported compression or version");
    } else if (std::memcmp(data, "CCZp", 4) == 0) {
        m_scrambled = true;
        if (version != 0 || compressionType != 0)
            return host::refuse("unsupported compression or version");
    } else {
        return host::refuse("not a CCZ container");
    }
    return true;
}

bool CCZInflater::startStream(const unsigned char* stated, unsigned long compressedLength)
{
    // The stated length must be possible for the data actually present.
    const uint32_t expected = readBigEndian32(stated);
    if (expected == 0 || expected > g_maxInflatedLength || expected > ccMostInflatableFrom(compressedLength))
        return host::refuse(expected == 0 ? "states no data" : "states more data than it can hold or the output cap allows");
    m_output = static_cast<unsigned char*>(host::Memory::allocateForWriting(expected));
    m_stream = new z_stream();
    if (!m_output || inflateInit(m_stream) != Z_OK) {
        reset();
        return host::refuse("out of memory");
    }
    m_expected = expected;
    return true;
}

bool CCZInflater::beginBuffer(const unsigned char* data, unsigned long length)
{
    reset();
    host::clearReadError();
    if (!checkKind(data, length))
        return false;
    const unsigned char* bytes = data;
    if (m_scrambled) {
        const size_t wordCount = (length - 12) / 4;
        std::vector<unsigned int> words(wordCount);
        std::memcpy(words.data(), data + 12, wordCount * 4);
        ZipUtils::ccDecodeEncodedPvr(words.data(), static_cast<int>(wordCount));
        m_descrambled.assign(reinterpret_cast<const char*>(data), length);
        std::memcpy(&m_descrambled[12], words.data(), wordCount * 4);
        bytes = reinterpret_cast<const unsigned char*>(m_descrambled.data());
    }
    if (!startStream(bytes + 12, length - kCCZHeaderLength))
        return false;
    m_stream->next_in = const_cast<Bytef*>(bytes + kCCZHeaderLength);
    m_stream->avail_in = static_cast<uInt>(length - kCCZHeaderLength);
    return true;
}

CCZInflater::Status CCZInflater::fail(const char* reason)
{
    reset();
    host::refuse(reason);
    if (!m_path.empty())
        CCLogRefusal(m_path, "CCZ refused: %s", reason);
    return kFailed;
}

CCZInflater::Status CCZInflater::inflateSome(size_t maxOutput)
{
    if (!m_stream)
        return m_output ? kDone : kFailed;
    const char* corrupt = m_scrambled ? "corrupt data, or scrambled with another key" : "corrupt or truncated data";
    // All of it at once: a sheet read inside a frame. The whole-buffer inflater is several
    // times faster than zlib, which stays for loads spread over frames (it cannot stop
    // part way) and for whatever the whole-buffer one does not take.
    if (maxOutput >= m_expected && m_stream->total_out == 0 && inflateWhole())
        return kDone;
    size_t budget = std::max<size_t>(maxOutput, 1);
    // With the stated length all produced, one byte of room shows whether the data
    // goes on past it, which makes it corrupt.
    unsigned char beyond = 0;
    for (;;) {
        const size_t produced = m_stream->total_out;
        const size_t room = std::min(std::min(m_expected - produced, budget), size_t(UINT_MAX));
        m_stream->next_out = room ? m_output + produced : &beyond;
        m_stream->avail_out = room ? static_cast<uInt>(room) : 1;
        if (m_file && m_stream->avail_in == 0) {
            m_input.resize(kCCZInputPiece);
            m_stream->next_in = m_input.data();
            m_stream->avail_in = static_cast<uInt>(m_file->read(m_input.data(), m_input.size()));
            if (m_stream->avail_in < m_input.size())
                m_file.reset();  // all read (or the file shrank, which inflating finds)
        }
        const int err = inflate(m_stream, Z_NO_FLUSH);
        if (m_stream->total_out > m_expected)
            return fail(corrupt);
        if (err == Z_STREAM_END) {
            // Fewer bytes than stated would leave the tail of the output undefined.
            if (m_stream->total_out != m_expected)
                return fail(corrupt);
            inflateEnd(m_stream);
            delete m_stream;
            m_stream = nullptr;
            return kDone;
        }
        // No progress (the input ran out) or bad data.
        if (err != Z_OK)
            return fail(corrupt);
        budget -= std::min(budget, size_t(m_stream->total_out - produced));
        if (budget == 0)
            return kMore;
    }
}

bool CCZInflater::inflateWhole()
{
    if (m_file) {
        // Streamed from the file so far: the rest of it, which open() bounded.
        const size_t rest = m_file->size() > kCCZHeaderLength ? m_file->size() - kCCZHeaderLength : 0;
        const size_t taken = m_stream->avail_in;  // taken from the file, not yet inflated
        std::vector<unsigned char> whole(m_stream->next_in, m_stream->next_in + taken);
        whole.resize(taken + rest);
        whole.resize(taken + m_file->read(whole.data() + taken, rest));
        m_file.reset();
        m_input.swap(whole);
        m_stream->next_in = m_input.data();
        m_stream->avail_in = static_cast<uInt>(m_input.size());
    }
    // libdeflate takes some streams zlib refuses; those are left to zlib, so that a sheet
    // reads alike whole or a piece at a time.
    if (!ccIsStrictDeflate(m_stream->next_in, m_stream->avail_in))
        return false;
    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    if (!decompressor)
        return false;
    // Exactly the stated length, or zlib has the last word: shorter would leave the
    // output's tail undefined, longer is past what the header promised.
    const libdeflate_result result =
        libdeflate_zlib_decompress(decompressor, m_stream->next_in, m_stream->avail_in, m_output, m_expected, nullptr);
    libdeflate_free_decompressor(decompressor);
    if (result != LIBDEFLATE_SUCCESS)
        return false;
    m_input.clear();
    inflateEnd(m_stream);
    delete m_stream;
    m_stream = nullptr;
    return true;
}

unsigned char* CCZInflater::releaseOutput()
{
    if (m_stream)
        return nullptr;
    unsigned char* output = m_output;
    m_output = nullptr;
    return output;
}

void ZipUtils::ccDecodeEncodedPvr(unsigned int* data, int len)
{
    constexpr int kStreamLength = 1024;
    constexpr int kSecureLength = 512;
    constexpr int kDistance = 64;

    if (!g_keyStreamValid) {
        std::memset(g_keyStream, 0, sizeof(g_keyStream));
        encryptBlock(g_keyStream, kStreamLength, g_keyParts);
        g_keyStreamValid = true;
    }

    int b = 0;
    int i = 0;
    for (; i < len && i < kSecureLength; ++i) {
        data[i] ^= g_keyStream[b++];
        if (b >= kStreamLength)
            b = 0;
    }
    for (; i < len; i += kDistance) {
        data[i] ^= g_keyStream[b++];
        if (b >= kStreamLength)
            b = 0;
    }
}

void ZipUtils::ccSetCCZScrambleKey(unsigned int part0, unsigned int part1, unsigned int part2, unsigned int part3)
{
    g_keyParts[0] = part0;
    g_keyParts[1] = part1;
    g_keyParts[2] = part2;
    g_keyParts[3] = part3;
    g_keyStreamValid = false;
}

void ZipUtils::setMaxInflatedLength(unsigned int length)
{
    g_maxInflatedLength = std::min<unsigned int>(length, INT_MAX - 1);
}

unsigned int ZipUtils::getMaxInflatedLength() { return g_maxInflatedLength; }

} // namespace cc
