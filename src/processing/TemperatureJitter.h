#pragma once

#include <ctime>
#include <random>

#include "runtime/Tracked.h"

/**
 * The random 0.00 to 0.10 degrees that some device classes add to every temperature. It has a generator of its
 * own: `rand` belongs to the host application.
 */
class TemperatureJitter {
public:
    float next();

    /** Drawing a value for each pixel would be slow, so one table is drawn and shifted by a place at each call. */
    void addTo(std::span<float> matrix);

private:
    std::minstd_rand m_generator{static_cast<uint32_t>(std::time(nullptr))};
    TrackedBuffer<float> m_table;
    size_t m_nJitterOffset = 0;
};
