#pragma once

#include <span>

#include "runtime/Tracked.h"

/**
 * The random 0.00 to 0.10 degrees that some device classes add to every temperature. All cameras draw from one
 * generator of the process, seeded once, so that two cameras made in the same second do not jitter alike. It is not
 * `rand`, which belongs to the host application. Any thread may draw.
 */
class TemperatureJitter {
public:
    float next();

    /** Drawing a value for each pixel would be slow, so one table is drawn and shifted by a place at each call. */
    void addTo(std::span<float> matrix);

private:
    TrackedBuffer<float> m_table;
    size_t m_nJitterOffset = 0;
};
