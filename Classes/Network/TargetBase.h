#pragma once

#include <cstdint>

// Base of every object the API client or a platform sign-in calls back. Destroying a
// target takes it out of every observer registry, so no registry ever holds a freed
// target.
class TargetBase {
public:
    TargetBase();
    TargetBase(const TargetBase&);
    TargetBase& operator=(const TargetBase&) { return *this; }
    virtual ~TargetBase();

    // Unique for the life of the process: a reply that names the target by address
    // and serial cannot reach a later object built at the same address.
    uint64_t targetSerial() const { return m_targetSerial; }

private:
    uint64_t m_targetSerial;
};
