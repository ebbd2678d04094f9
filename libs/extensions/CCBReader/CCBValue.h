#pragma once

#include <memory>
#include <string>

#include "CCBReader/CCBRecordPool.h"
#include "ccTypes.h"
#include "cocoa/CCObject.h"

namespace cc {
namespace extension {

// A colour as a container value: keyframe and base values of "color".
class ccColor3BWapper : public CCObject {
public:
    CCB_POOLED_RECORD(ccColor3BWapper)
    static ccColor3BWapper* create(const ccColor3B& color);
    const ccColor3B& getColor() const { return m_color; }

private:
    ccColor3B m_color;
};

// A number or a text read from a layout: keyframe values, base values and custom
// properties. The number answers in every numeric form.
class CCBValue : public CCObject {
public:
    CCB_POOLED_RECORD(CCBValue)
    enum Type { kIntValue = 0, kFloatValue = 1, kBoolValue = 2, kUnsignedCharValue = 3, kStringValue = 4 };

    static CCBValue* create(int nValue);
    static CCBValue* create(float fValue);
    static CCBValue* create(bool bValue);
    static CCBValue* create(unsigned char byte);
    static CCBValue* create(const char* pStr);

    int getType() const { return m_nType; }
    int getIntValue() const { return m_nValue; }
    float getFloatValue() const { return m_fValue; }
    // True exactly when the number is 1.
    bool getBoolValue() const { return m_nValue == 1; }
    unsigned char getByteValue() const { return static_cast<unsigned char>(m_nValue); }
    const char* getStringValue() const { return m_strValue ? m_strValue->c_str() : ""; }

private:
    CCBValue(int type, int nValue, float fValue) : m_nType(type), m_nValue(nValue), m_fValue(fValue) {}

    int m_nType;
    int m_nValue;
    float m_fValue;
    // Held apart: a layout's values are nearly all numbers, and a timeline keeps hundreds
    // of them, each a block of 64 bytes rather than 96 with the text inline.
    std::unique_ptr<std::string> m_strValue;
};

} // namespace extension
} // namespace cc
