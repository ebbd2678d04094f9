/*
 * Makes autoreleased container values: a colour wrapper, and a CCBValue whose int and float forms
 * are both set at creation from the single value given, so either can be read back whatever type
 * was passed in.
 */
#include "CCBReader/CCBValue.h"

#include "support/ccUtils.h"

namespace cc {
namespace extension {

ccColor3BWapper* ccColor3BWapper::create(const ccColor3B& color)
{
    ccColor3BWapper* wrapper = new ccColor3BWapper();
    wrapper->m_color = color;
    wrapper->autorelease();
    return wrapper;
}

namespace {

CCBValue* autoreleased(CCBValue* value)
{
    value->autorelease();
    return value;
}

} // namespace

CCBValue* CCBValue::create(int nValue)
{
    return autoreleased(new CCBValue(kIntValue, nValue, static_cast<float>(nValue)));
}

CCBValue* CCBValue::create(float fValue)
{
    return autoreleased(new CCBValue(kFloatValue, ccSaturatedInt(fValue), fValue));
}

CCBValue* CCBValue::create(bool bValue)
{
    // True is stored as 1 and 1.0f, so getBoolValue, which checks for exactly 1, answers true.
    return autoreleased(new CCBValue(kBoolValue, bValue ? 1 : 0, bValue ? 1.0f : 0.0f));
}

CCBValue* CCBValue::create(unsigned char byte)
{
    return autoreleased(new CCBValue(kUnsignedCharValue, byte, static_cast<float>(byte)));
}

CCBValue* CCBValue::create(const char* pStr)
{
    // A text value keeps both numbers at zero, and a null text is stored as empty.
    CCBValue* value = new CCBValue(kStringValue, 0, 0);
    value->m_strValue.reset(new std::string(pStr ? pStr : ""));
    return autoreleased(value);
}

} // namespace extension
} // namespace cc
