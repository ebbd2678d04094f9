// zlib/gzip inflation from memory (first byte picks the size hint) and, for inputs
// whose first byte is odd, from a gzip file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzScratch.h"
#include "support/zip_support/ZipUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const unsigned int hints[] = {0, 1, 7, 1024, 65536, 262144, 0xFFFFFFFFu};
    unsigned int hint = hints[data[0] % (sizeof(hints) / sizeof(hints[0]))];
    const unsigned char* in = data + 1;
    unsigned int length = static_cast<unsigned int>(size - 1);

    unsigned char* out = nullptr;
    unsigned int inflated = cc::ZipUtils::ccInflateMemoryWithHint(in, length, &out, hint);
    if ((inflated == 0) != (out == nullptr))
        std::abort();
    if (out)
        out[inflated - 1] ^= 1;  // the whole reported length must be addressable
    delete[] out;

    if (data[0] & 1) {
        static const std::string path = fuzz::scratchFolder("inflate") + "input.gz";
        if (FILE* file = std::fopen(path.c_str(), "wb")) {
            std::fwrite(in, 1, length, file);
            std::fclose(file);
            unsigned char* gz = nullptr;
            int read = cc::ZipUtils::ccInflateGZipFile(path.c_str(), &gz);
            if ((read < 0) != (gz == nullptr))
                std::abort();
            if (gz && read > 0)
                gz[read - 1] ^= 1;
            std::free(gz);
        }
    }
    return 0;
}
