#include "analysis/TemperatureTable.h"

#include <algorithm>

namespace ZFileAnalysis {

namespace {

constexpr size_t kSampleValues = 65536;
constexpr int32_t kFullEmissivity = 100;

// A curve has one entry for each tenth of a degree, from -40 degrees on.
constexpr int64_t kEntryOfZeroDegrees = 400;
constexpr double kDegreesPerEntry = 0.1;

constexpr int32_t kMaxCorrection = 10000;  // tenths of a degree

bool isPlausibleCorrection(int32_t nCorrection) {
    return nCorrection >= -kMaxCorrection && nCorrection <= kMaxCorrection;
}

}  // namespace

bool isUsableCurve(std::span<const int16_t> curve) {
    return !curve.empty() && curve.back() > curve.front();
}

bool isStorableMeasurement(std::span<const int16_t> curve, const Y16ParmBasicData& params) {
    return isUsableCurve(curve) && isPlausibleCorrection(params.Correction1) &&
           isPlausibleCorrection(params.Correction2);
}

void TemperatureTable::update(std::span<const int16_t> curve, const Y16ParmBasicData& params) {
    if (!isUsableCurve(curve)) {
        m_vecDegrees.clear();
        return;
    }
    const Conditions conditions = conditionsOf(curve, params);
    if (!empty() && conditions == m_conditions &&
        std::equal(curve.begin(), curve.end(), m_vecCurve.begin(), m_vecCurve.end())) {
        return;
    }
    // Should an allocation fail, the table is left empty rather than stale.
    m_vecDegrees.clear();
    m_vecCurve.assign(curve.begin(), curve.end());
    m_conditions = conditions;
    fill();
}

TemperatureTable::Conditions TemperatureTable::conditionsOf(std::span<const int16_t> curve,
                                                            const Y16ParmBasicData& params) {
    const bool bEmissivityKnown = params.emiss >= 1 && params.emiss <= kFullEmissivity;
    const double fEmissivity = bEmissivityKnown ? static_cast<double>(params.emiss) / kFullEmissivity : 1.0;
    const int64_t nEntry = std::clamp<int64_t>(params.reflectT + kEntryOfZeroDegrees, 0, std::ssize(curve) - 1);
    return {fEmissivity, (1 - fEmissivity) * curve[nEntry],
            static_cast<double>(params.Correction1) + params.Correction2};
}

void TemperatureTable::fill() {
    const std::span<const int16_t> curve = m_vecCurve;
    const double fLowest = curve.front();
    const double fHighest = *std::max_element(curve.begin(), curve.end());
    m_vecDegrees.resize(kSampleValues);

    // The first entry that reaches the black body's value. That value only grows, so one walk along the curve
    // serves all samples, and dips and level stretches cannot confuse it.
    size_t nEntry = 0;
    for (int32_t nSample = INT16_MIN; nSample <= INT16_MAX; ++nSample) {
        const double fBlackBody =
            std::clamp((nSample - m_conditions.fReflected) / m_conditions.fEmissivity, fLowest, fHighest);
        while (curve[nEntry] < fBlackBody) {
            ++nEntry;
        }
        auto fPosition = static_cast<double>(nEntry);
        if (curve[nEntry] > fBlackBody) {
            fPosition -= (curve[nEntry] - fBlackBody) / (curve[nEntry] - curve[nEntry - 1]);
        }
        m_vecDegrees[static_cast<uint16_t>(nSample)] =
            static_cast<float>((fPosition - kEntryOfZeroDegrees + m_conditions.fCorrection) * kDegreesPerEntry);
    }
}

}  // namespace ZFileAnalysis
