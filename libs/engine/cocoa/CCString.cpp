/*
 * Implements the text object: constructors fill m_sString, and autoreleased factories build it
 * from a string, a printf format, raw bytes or a file. Readers convert the text to numbers or a
 * bool. The file factory goes through createWithData and then create.
 */
#include "cocoa/CCString.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "cocoa/CCDataVisitor.h"
// The file factories read through file lookup, a layer above: the one place the object
// model reaches up, since these factories take resource names.
#include "platform/CCFileUtils.h"

namespace cc {

CCString::CCString()
{
}

CCString::CCString(const char* str)
    : m_sString(str ? str : "")
{
}

CCString::CCString(const std::string& str)
    : m_sString(str)
{
}

CCString::CCString(std::string&& str)
    : m_sString(std::move(str))
{
}

// CCObject's copy constructor gives the copy its own id and one reference; the text goes through
// getCString, so it stops at the first zero byte.
CCString::CCString(const CCString& str)
    : CCObject(str)
    , m_sString(str.getCString())
{
}

CCString::~CCString()
{
}

CCString& CCString::operator=(const CCString& other)
{
    // Only the text is assigned; the id and counts stay.
    m_sString = other.m_sString;
    return *this;
}

CCString* CCString::create(const std::string& str)
{
    CCString* pRet = new CCString(str);
    // The single reference goes to the current pool, so a caller that keeps the object must retain
    // it.
    pRet->autorelease();
    return pRet;
}

CCString* CCString::createWithFormat(const char* format, ...)
{
    // If formatting fails, the object is still returned, holding the empty text.
    CCString* pRet = CCString::create("");
    va_list ap;
    va_start(ap, format);
    pRet->initWithFormatAndValist(format, ap);
    va_end(ap);
    return pRet;
}

CCString* CCString::createWithData(const unsigned char* pData, unsigned long nLen)
{
    if (pData == NULL) return NULL;
    const char* text = reinterpret_cast<const char*>(pData);
    // Up to the first zero byte, as if the data had a terminator appended.
    const void* zero = std::memchr(text, 0, nLen);
    // memchr looks only within nLen bytes: data "ab\0cd" with nLen 5 gives "ab".
    size_t textLen = zero ? static_cast<size_t>(static_cast<const char*>(zero) - text) : nLen;
    return CCString::create(std::string(text, textLen));
}

CCString* CCString::createWithContentsOfFile(const char* pszFileName)
{
    unsigned long size = 0;
    unsigned char* pData = CCFileUtils::sharedFileUtils()->getFileData(pszFileName, "rb", &size);
    if (pData == NULL) return NULL;
    CCString* pRet = createWithData(pData, size);
    delete[] pData;
    return pRet;
}

bool CCString::initWithFormatAndValist(const char* format, va_list ap)
{
    char* pBuf = static_cast<char*>(std::malloc(kMaxStringLen));
    if (pBuf == NULL) return false;
    // Text longer than kMaxStringLen - 1 characters is cut there. A negative n (formatting error)
    // leaves m_sString as it was.
    int n = vsnprintf(pBuf, kMaxStringLen, format, ap);
    bool ok = n >= 0;
    if (ok) m_sString = pBuf;
    std::free(pBuf);
    return ok;
}

int CCString::intValue() const
{
    if (m_sString.empty()) return 0;
    // atoi reads a leading number, so "12abc" gives 12 and "abc" gives 0.
    return std::atoi(m_sString.c_str());
}

float CCString::floatValue() const
{
    if (m_sString.empty()) return 0.0f;
    return static_cast<float>(std::atof(m_sString.c_str()));
}

double CCString::doubleValue() const
{
    if (m_sString.empty()) return 0.0;
    return std::atof(m_sString.c_str());
}

bool CCString::boolValue() const
{
    if (m_sString.empty()) return false;
    // Exact match only: "False" and "00" read as true.
    return !(m_sString == "0" || m_sString == "false");
}

int CCString::compare(const char* other) const
{
    return std::strcmp(m_sString.c_str(), other);
}

CCObject* CCString::copyWithZone(CCZone* pZone)
{
    (void)pZone;
    // A new object with one reference that is not autoreleased, so the caller owns it; the text
    // stops at the first zero byte.
    return new CCString(m_sString.c_str());
}

bool CCString::isEqual(const CCObject* pObject)
{
    const CCString* pStr = dynamic_cast<const CCString*>(pObject);
    if (pStr == NULL) return false;
    return m_sString == pStr->m_sString;
}

void CCString::acceptVisitor(CCDataVisitor& visitor)
{
    visitor.visit(this);
}

} // namespace cc
