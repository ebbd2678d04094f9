/*
 * Each daily mode's settings are one default-constructed static, so every caller gets the member
 * defaults written in SampleModes.h, shared across calls.
 */
#include "SampleModes.h"

namespace sample {

const LadderSettings& ladder()
{
    static const LadderSettings settings;
    return settings;
}

const InvasionSettings& invasion()
{
    static const InvasionSettings settings;
    return settings;
}

const HuntSettings& hunt()
{
    static const HuntSettings settings;
    return settings;
}

} // namespace sample
