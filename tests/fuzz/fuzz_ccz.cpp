// CCZ container: header checks, descrambling and inflation of arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "support/zip_support/ZipUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    unsigned char* out = nullptr;
    int length = cc::ZipUtils::ccInflateCCZBuffer(data, size, &out);
    if ((length < 0) != (out == nullptr))
        std::abort();
    if (out)
        out[length - 1] ^= 1;  // stated length fully backed by the buffer
    std::free(out);
    return 0;
}
