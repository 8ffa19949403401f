#include "analysis/RealTimeMeasure.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ZFileAnalysis {

namespace {

constexpr double kTopLevel = 255;
constexpr uint8_t kLevelOfUniformFrame = 128;

// Unlike std::minmax_element, which must also find positions, this loop is vectorised.
std::pair<int16_t, int16_t> sampleRange(std::span<const int16_t> samples) {
    int16_t nLowest = INT16_MAX;
    int16_t nHighest = INT16_MIN;
    for (const int16_t nSample : samples) {
        nLowest = std::min(nLowest, nSample);
        nHighest = std::max(nHighest, nSample);
    }
    return {nLowest, nHighest};
}

bool isSpan(float fMin, float fMax) {
    return std::isfinite(fMin) && std::isfinite(fMax) && fMin < fMax;
}

uint8_t levelOf(double fDegrees, double fMin, double fMax) {
    if (fMin == fMax) {
        return kLevelOfUniformFrame;
    }
    return static_cast<uint8_t>(std::clamp((fDegrees - fMin) / (fMax - fMin) * kTopLevel + 0.5, 0.0, kTopLevel));
}

}  // namespace

bool RealTimeMeasure::refreshRealTimeMeasureParam(const RawFrame& frame) {
    m_samples = {};
    if (!frame.isWellFormed()) {
        return false;
    }
    m_table.update(frame.curve, frame.params);
    if (m_table.empty()) {
        return false;
    }
    m_samples = frame.samples;
    m_nWidth = frame.nWidth;
    m_nHeight = frame.nHeight;
    return true;
}

std::optional<float> RealTimeMeasure::getRealTimePointTemperature(int32_t nX, int32_t nY) const {
    if (!hasTemperatures() || nX < 0 || nX >= m_nWidth || nY < 0 || nY >= m_nHeight) {
        return std::nullopt;
    }
    return m_table[m_samples[nY * m_nWidth + nX]];
}

std::optional<float> RealTimeMeasure::getRealTimeTemperatureWithY16(int32_t nRaw) const {
    if (!hasTemperatures()) {
        return std::nullopt;
    }
    return m_table[static_cast<int16_t>(nRaw)];
}

bool RealTimeMeasure::getRealTimeImageTemperature(std::span<float> matrix) const {
    if (!hasTemperatures() || matrix.size() < m_samples.size()) {
        return false;
    }
    std::transform(m_samples.begin(), m_samples.end(), matrix.begin(),
                   [this](int16_t nSample) { return m_table[nSample]; });
    return true;
}

bool RealTimeMeasure::getRealTimeImageMapping(std::span<uint8_t> levels, float& fSpanMax, float& fSpanMin,
                                              bool bAutoSpan) const {
    if (!hasTemperatures() || levels.size() < m_samples.size()) {
        return false;
    }
    const auto [nLowest, nHighest] = sampleRange(m_samples);
    if (bAutoSpan) {
        fSpanMin = m_table[nLowest];
        fSpanMax = m_table[nHighest];
    }
    const bool bSpanGiven = isSpan(fSpanMin, fSpanMax);
    const float fMin = bSpanGiven ? fSpanMin : m_table[nLowest];
    const float fMax = bSpanGiven ? fSpanMax : m_table[nHighest];

    std::vector<uint8_t> vecLevels(nHighest - nLowest + 1);
    for (int32_t nSample = nLowest; nSample <= nHighest; ++nSample) {
        vecLevels[nSample - nLowest] = levelOf(m_table[static_cast<int16_t>(nSample)], fMin, fMax);
    }
    std::transform(
        m_samples.begin(), m_samples.end(), levels.begin(),
        [pLevels = vecLevels.data(), nFirst = nLowest](int16_t nSample) { return pLevels[nSample - nFirst]; });
    return true;
}

}  // namespace ZFileAnalysis
