#pragma once

#include <GLES2/gl2.h>

#include "cocoa/CCObject.h"

namespace cc {

// Loader of ETC texture files. This platform has no ETC support: every file fails.
class CCTextureETC : public CCObject {
public:
    CCTextureETC();
    virtual ~CCTextureETC();

    bool initWithFile(const char* file);

    GLuint getName() const { return m_uName; }
    unsigned int getWidth() const { return m_uWidth; }
    unsigned int getHeight() const { return m_uHeight; }

private:
    GLuint m_uName;
    unsigned int m_uWidth;
    unsigned int m_uHeight;
};

} // namespace cc
