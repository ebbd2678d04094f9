/*
 * Numbers each target from one process-wide counter, copies included, and drops a destroyed target
 * from every observer registry.
 */
#include "Network/TargetBase.h"

#include "Network/ObserverBase.h"

namespace {

uint64_t nextSerial()
{
    static uint64_t s_last = 0;
    return ++s_last;
}

} // namespace

TargetBase::TargetBase() : m_targetSerial(nextSerial()) {}

TargetBase::TargetBase(const TargetBase&) : m_targetSerial(nextSerial()) {}

TargetBase::~TargetBase() { ObserverBase::forgetTargetEverywhere(this); }
