/*
 * Builds an empty animated-property record: type code zero, with its keyframe array created during
 * construction.
 */
#include "CCBReader/CCBSequenceProperty.h"

namespace cc {
namespace extension {

CCBSequenceProperty::CCBSequenceProperty() : m_nType(0)
{
    init();
}

bool CCBSequenceProperty::init()
{
    m_pKeyframes = CCRefPtr<CCArray>::adopt(new CCArray());
    return true;
}

} // namespace extension
} // namespace cc
