// Base64 decoding into a buffer of exactly the documented size, so any write past it
// is caught; the allocating entry point must agree with the worker.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "support/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    unsigned int inLength = static_cast<unsigned int>(size);
    std::vector<unsigned char> buffer(size * 3 / 4 + 1);
    unsigned int workerLength = 0;
    int errors = cc::_base64Decode(data, inLength, buffer.data(), &workerLength);
    if (workerLength > buffer.size())
        std::abort();

    unsigned char* out = nullptr;
    unsigned int length = cc::base64Decode(data, inLength, &out);
    if (errors != 0) {
        if (out || length != 0)
            std::abort();
    } else if (!out || length != workerLength || std::memcmp(out, buffer.data(), length) != 0) {
        std::abort();
    }
    delete[] out;
    return 0;
}
