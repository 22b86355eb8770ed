#pragma once

#include "platform/Durations.h"

// The test main scales every animation and hold to zero. A test of the
// timing itself holds one of these for real lengths while it runs.
class RealDurations
{
public:
    RealDurations()
        : m_saved(Durations::scale())
    {
        Durations::setScale(1.0);
    }
    ~RealDurations() { Durations::setScale(m_saved); }
    RealDurations(const RealDurations &) = delete;
    RealDurations &operator=(const RealDurations &) = delete;

private:
    double m_saved;
};
