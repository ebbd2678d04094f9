#pragma once

#include <cstdarg>
#include <string>

#include "cocoa/CCObject.h"

namespace cc {

// Text object. Building from a zero-terminated string stops at its first zero byte.
class CCString : public CCObject {
public:
    CCString();
    CCString(const char* str);
    CCString(const std::string& str);
    CCString(std::string&& str);
    CCString(const CCString& str);
    virtual ~CCString();

    CCString& operator=(const CCString& other);

    static CCString* create(const std::string& str);
    // printf rules; the result is cut at kMaxStringLen - 1 characters.
    static CCString* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // Null for null data; the text ends at the first zero byte of the data.
    static CCString* createWithData(const unsigned char* pData, unsigned long nLen);
    // The whole file as text (up to its first zero byte); null when it cannot be read.
    static CCString* createWithContentsOfFile(const char* pszFileName);

    bool initWithFormatAndValist(const char* format, va_list ap) __attribute__((format(printf, 2, 0)));

    const char* getCString() const { return m_sString.c_str(); }
    unsigned int length() const { return static_cast<unsigned int>(m_sString.length()); }

    int intValue() const;
    float floatValue() const;
    double doubleValue() const;
    // False only for "", "0" and "false" (exact, case-sensitive).
    bool boolValue() const;

    int compare(const char* other) const;

    virtual CCObject* copyWithZone(CCZone* pZone);
    virtual bool isEqual(const CCObject* pObject);
    virtual void acceptVisitor(CCDataVisitor& visitor);

    // Size of the formatting buffer, terminator included.
    static const int kMaxStringLen = 1024 * 100;

    std::string m_sString;
};

} // namespace cc
