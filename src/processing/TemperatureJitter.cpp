#include "processing/TemperatureJitter.h"

#include <algorithm>
#include <functional>

namespace {

constexpr int kLargestDraw = 32767;
constexpr int kMaxHundredths = 10;

}  // namespace

float TemperatureJitter::next() {
    const int nDraw = std::uniform_int_distribution<int>(0, kLargestDraw)(m_generator);
    const int nHundredths = nDraw * kMaxHundredths / kLargestDraw;
    return static_cast<float>(nHundredths) / 100;
}

void TemperatureJitter::addTo(std::span<float> matrix) {
    if (m_table.size() != matrix.size()) {
        m_table = TrackedBuffer<float>::uninitialised(matrix.size());
        std::generate(m_table.begin(), m_table.end(), [this] { return next(); });
        m_nJitterOffset = 0;
    }
    const float* pStart = m_table.begin() + m_nJitterOffset;
    const auto itWrap = matrix.end() - static_cast<ptrdiff_t>(m_nJitterOffset);
    std::transform(matrix.begin(), itWrap, pStart, matrix.begin(), std::plus());
    std::transform(itWrap, matrix.end(), m_table.begin(), itWrap, std::plus());
    m_nJitterOffset = (m_nJitterOffset + 1) % matrix.size();
}
