#include "CCBReader/CCBKeyframe.h"

namespace cc {
namespace extension {

CCBKeyframe::CCBKeyframe() : m_fTime(0), m_nEasingType(0), m_fEasingOpt(0) {}

} // namespace extension
} // namespace cc
