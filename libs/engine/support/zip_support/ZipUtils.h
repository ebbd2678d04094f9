#pragma once

#include <cstddef>
#include <string>

#include <memory>
#include <vector>

struct z_stream_s;

namespace host {
class RegularFileReader;
}

namespace cc {

// Decompression entry points: zlib/gzip buffers in memory, gzip files and the CCZ
// container ("CCZ!" plain, "CCZp" scrambled). Every entry point refuses outputs
// larger than getMaxInflatedLength() and sets the output pointer to null on failure.
class ZipUtils {
public:
    // Inflates a zlib or gzip buffer (header detected). Returns the inflated length and
    // a buffer to free with delete[]; 0 and null on failure or an empty result.
    static unsigned int ccInflateMemory(const unsigned char* in, unsigned int inLength, unsigned char** out);
    // The same with a caller-chosen first buffer size (grows by doubling).
    static unsigned int ccInflateMemoryWithHint(const unsigned char* in, unsigned int inLength, unsigned char** out,
                                                unsigned int outLengthHint);
    // The same, refusing output past maxLength bytes as soon as it gets there (a caller
    // that knows the length it needs gives that).
    static unsigned int ccInflateMemoryAtMost(const unsigned char* in, unsigned int inLength, unsigned char** out,
                                              unsigned int maxLength);
    // Worker: returns the zlib status (0 for success); the length through outLength.
    // The buffer (delete[]) is set only on success.
    static int ccInflateMemoryWithHint(const unsigned char* in, unsigned int inLength, unsigned char** out,
                                       unsigned int* outLength, unsigned int outLengthHint);

    // Inflates a gzip file (path used as is). Returns the length and a buffer to free
    // with free(); -1 and null on failure. A file that is not gzip is read as it is.
    static int ccInflateGZipFile(const char* path, unsigned char** out);
    // Reads a CCZ file (path used as is; callers resolve resource names first) and
    // inflates it. Returns the length and a buffer to free with free(); -1 and null on
    // failure.
    static int ccInflateCCZFile(const char* path, unsigned char** out);
    // The same for CCZ bytes already in memory.
    static int ccInflateCCZBuffer(const unsigned char* data, unsigned long length, unsigned char** out);

    // The 128-bit key of scrambled CCZ files; all zero unless set.
    static void ccSetCCZScrambleKey(unsigned int part0, unsigned int part1, unsigned int part2, unsigned int part3);

    // Largest output any entry point produces (default 128 MiB); larger data fails.
    static void setMaxInflatedLength(unsigned int length);
    static unsigned int getMaxInflatedLength();

private:
    static int inflateAtMost(const unsigned char* in, unsigned int inLength, unsigned char** out,
                             unsigned int* outLength, unsigned int outLengthHint, unsigned int maxLength);
    // Descrambles the words of a scrambled CCZ file from offset 12 on, in place.
    static void ccDecodeEncodedPvr(unsigned int* data, int len);

    friend class CCZInflater;
};

// Inflates a CCZ container a chunk at a time, for loaders that spread the work over
// frames; the one-call entry points above run it to the end. The output has the length
// the header states, which is checked against the data and the output cap first.
class CCZInflater {
public:
    enum Status { kMore, kDone, kFailed };

    CCZInflater();
    ~CCZInflater();
    CCZInflater(const CCZInflater&) = delete;
    CCZInflater& operator=(const CCZInflater&) = delete;

    // Opens the file (path used as is) and checks its header; false, with one log line
    // naming the file, when it is refused. The data is read as it is inflated.
    bool beginFile(const char* path);
    // Checks the header of bytes the caller keeps alive until it is done; false, the
    // reason in host::readError(), when refused.
    bool beginBuffer(const unsigned char* data, unsigned long length);

    // Inflates at most `maxOutput` more bytes. A failure frees the output and says why:
    // logged against the file, or in host::readError() for a buffer.
    Status inflateSome(size_t maxOutput);

    size_t length() const { return m_expected; }
    // Hands the finished output over, to free with free().
    unsigned char* releaseOutput();

private:
    // Checks the container's kind and version (scrambled or not).
    bool checkKind(const unsigned char* header, unsigned long length);
    // Checks the stated length (big-endian at `stated`) against the compressed length
    // and prepares the output and the stream.
    bool startStream(const unsigned char* stated, unsigned long compressedLength);
    Status fail(const char* reason);
    // Inflates everything in one call (none produced yet), reading the rest of a file first;
    // false leaves the whole input to zlib.
    bool inflateWhole();
    void reset();

    std::string m_path;                     // the file, when it is read here
    std::unique_ptr<host::RegularFileReader> m_file;  // open while data is left to read
    std::vector<unsigned char> m_input;     // the piece of it being inflated
    std::string m_fileBytes;                // a whole file read at once (scrambled ones)
    std::string m_descrambled;              // scrambled input, descrambled
    z_stream_s* m_stream = nullptr;
    unsigned char* m_output = nullptr;
    size_t m_expected = 0;
    bool m_scrambled = false;
};

} // namespace cc
