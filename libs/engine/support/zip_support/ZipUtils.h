#pragma once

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
};

} // namespace cc
