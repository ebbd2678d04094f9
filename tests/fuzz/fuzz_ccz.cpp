// CCZ container: header checks, descrambling and inflation of arbitrary bytes, in one
// call and a chunk at a time (from memory and from a file read in pieces), which must
// agree on whether the bytes are refused and on what they inflate to.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzScratch.h"
#include "support/zip_support/ZipUtils.h"

namespace {

// The chunked result: -1 when refused, else the length, with the bytes in `out`.
long inflateInChunks(cc::CCZInflater& inflater, size_t chunk, std::string& out)
{
    cc::CCZInflater::Status status;
    while ((status = inflater.inflateSome(chunk)) == cc::CCZInflater::kMore) {
    }
    unsigned char* bytes = inflater.releaseOutput();
    if ((status == cc::CCZInflater::kDone) != (bytes != nullptr))
        std::abort();
    if (!bytes)
        return -1;
    out.assign(reinterpret_cast<char*>(bytes), inflater.length());
    std::free(bytes);
    return long(out.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    unsigned char* out = nullptr;
    int length = cc::ZipUtils::ccInflateCCZBuffer(data, size, &out);
    if ((length < 0) != (out == nullptr))
        std::abort();
    const std::string whole = out ? std::string(reinterpret_cast<char*>(out), size_t(length)) : std::string();
    if (out)
        out[length - 1] ^= 1;  // stated length fully backed by the buffer
    std::free(out);

    const size_t chunk = 1 + size % 5000;
    std::string chunked;
    cc::CCZInflater fromMemory;
    const long fromMemoryLength = fromMemory.beginBuffer(data, size) ? inflateInChunks(fromMemory, chunk, chunked) : -1;
    if (fromMemoryLength != length || (length >= 0 && chunked != whole))
        std::abort();

    static const std::string path = fuzz::scratchFolder("ccz") + "input.ccz";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
        cc::CCZInflater fromFile;
        chunked.clear();
        const long fromFileLength = fromFile.beginFile(path.c_str()) ? inflateInChunks(fromFile, chunk, chunked) : -1;
        if (fromFileLength != length || (length >= 0 && chunked != whole))
            std::abort();
    }
    return 0;
}
