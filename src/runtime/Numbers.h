#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

/** Cuts toward zero. Unlike a cast it is defined for every value: it saturates, and NaN gives 0. */
inline int32_t truncateToInt(double fValue) {
    using Limits = std::numeric_limits<int32_t>;
    if (std::isnan(fValue)) {
        return 0;
    }
    if (fValue <= Limits::min()) {
        return Limits::min();
    }
    return fValue >= Limits::max() ? Limits::max() : static_cast<int32_t>(fValue);
}

/** Rounds halves away from zero, with the limits of `truncateToInt`. */
inline int32_t roundToInt(double fValue) {
    return truncateToInt(std::round(fValue));
}
