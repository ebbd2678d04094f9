/*
 * Stub loader: initWithFile always fails, leaving name and sizes zero.
 */
#include "textures/CCTextureETC.h"

namespace cc {

CCTextureETC::CCTextureETC() : m_uName(0), m_uWidth(0), m_uHeight(0) {}

CCTextureETC::~CCTextureETC() {}

bool CCTextureETC::initWithFile(const char* file)
{
    (void)file;
    return false;
}

} // namespace cc
