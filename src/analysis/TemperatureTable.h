#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "vantrel/expert_frame.h"

namespace ZFileAnalysis {

/** Whether the curve ends higher than it begins. No other curve gives temperatures. */
bool isUsableCurve(std::span<const int16_t> curve);

/**
 * Whether a snapshot may hold the frame: it has a usable curve, and neither correction moves its temperatures by
 * more than 1000 degrees, which no camera does. The snapshot's reader asks the same, so a file whose check sums were
 * forged gives no more than the writer would have stored.
 */
bool isStorableMeasurement(std::span<const int16_t> curve, const Y16ParmBasicData& params);

/**
 * The temperature model (docs/temperature-model.md), worked out for every possible sample. All queries read this
 * one table, so they agree exactly. A higher sample never has a lower temperature.
 */
class TemperatureTable {
public:
    /** Cheap while the curve and the parameters that the model uses stay the same, as they nearly always do. */
    void update(std::span<const int16_t> curve, const Y16ParmBasicData& params);

    /** Without a usable curve. */
    bool empty() const { return m_vecDegrees.empty(); }

    /** Degrees Celsius. The table must not be empty. */
    float operator[](int16_t nSample) const { return m_vecDegrees[static_cast<uint16_t>(nSample)]; }

private:
    struct Conditions {
        double fEmissivity = 0;
        double fReflected = 0;   ///< The part of a sample that the surroundings contribute.
        double fCorrection = 0;  ///< Tenths of a degree.

        bool operator==(const Conditions&) const = default;
    };

    static Conditions conditionsOf(std::span<const int16_t> curve, const Y16ParmBasicData& params);
    void fill();

    std::vector<int16_t> m_vecCurve;
    Conditions m_conditions;
    std::vector<float> m_vecDegrees;
};

}  // namespace ZFileAnalysis
