#include "CCBReader/CCData.h"

#include <cstring>

namespace cc {
namespace extension {

CCData::CCData(const unsigned char* pBytes, unsigned long nSize)
    : m_pBytes(new unsigned char[nSize > 0 ? nSize : 1]), m_nSize(nSize)
{
    if (nSize > 0)
        std::memcpy(m_pBytes, pBytes, nSize);
}

CCData::~CCData()
{
    delete[] m_pBytes;
}

} // namespace extension
} // namespace cc
