#include "CCBReader/CCBSequence.h"

namespace cc {
namespace extension {

CCBSequence::CCBSequence() : m_fDuration(0), m_nSequenceId(0), m_nChainedSequenceId(0) {}

} // namespace extension
} // namespace cc
