#pragma once

#include <string>

#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"

namespace cc {
namespace extension {

// An owned copy of a byte buffer: the bytes of a layout file while it is read.
class CCData : public CCObject {
public:
    CCData(const unsigned char* pBytes, unsigned long nSize);
    ~CCData() override;

    // The whole file (found as CCFileUtils::getFileData finds it) read into a block kept
    // from a file read before, when one is free and large enough. Null when the file
    // cannot be read (the file utilities log why).
    static CCRefPtr<CCData> readFile(const std::string& path);

    unsigned char* getBytes() const { return m_pBytes; }
    unsigned long getSize() const { return m_nSize; }

private:
    CCData() = default;
    CCData(const CCData&) = delete;
    CCData& operator=(const CCData&) = delete;

    unsigned char* m_pBytes = nullptr;
    unsigned long m_nSize = 0;
    // The size of the block when it goes back to the kept ones, else 0.
    size_t m_nKeptCapacity = 0;
};

} // namespace extension
} // namespace cc
