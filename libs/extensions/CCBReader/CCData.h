#pragma once

#include "cocoa/CCObject.h"

namespace cc {
namespace extension {

// An owned copy of a byte buffer: the bytes of a layout file while it is read.
class CCData : public CCObject {
public:
    CCData(const unsigned char* pBytes, unsigned long nSize);
    ~CCData() override;

    unsigned char* getBytes() const { return m_pBytes; }
    unsigned long getSize() const { return m_nSize; }

private:
    CCData(const CCData&) = delete;
    CCData& operator=(const CCData&) = delete;

    unsigned char* m_pBytes;
    unsigned long m_nSize;
};

} // namespace extension
} // namespace cc
