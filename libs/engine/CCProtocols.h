#pragma once

#include "ccTypes.h"

namespace cc {

class CCTexture2D;

// Something drawn with a GL blend function.
class CCBlendProtocol {
public:
    virtual void setBlendFunc(ccBlendFunc blendFunc) = 0;
    virtual ccBlendFunc getBlendFunc() = 0;

protected:
    // Objects are never deleted through the protocol.
    ~CCBlendProtocol() = default;
};

// Something drawn from one texture.
class CCTextureProtocol : public CCBlendProtocol {
public:
    virtual CCTexture2D* getTexture() = 0;
    virtual void setTexture(CCTexture2D* texture) = 0;

protected:
    ~CCTextureProtocol() = default;
};

// A node that shows a text: the three kinds of label.
class CCLabelProtocol {
public:
    virtual void setString(const char* label) = 0;
    virtual const char* getString() = 0;

protected:
    ~CCLabelProtocol() = default;
};

} // namespace cc
