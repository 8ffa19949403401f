#include "processing/TemperatureJitter.h"

#include <algorithm>
#include <ctime>
#include <functional>
#include <mutex>
#include <random>

#include "runtime/Immortal.h"

namespace {

constexpr int kLargestDraw = 32767;
constexpr int kMaxHundredths = 10;

/** The process's one sequence. */
class SharedGenerator {
public:
    template <class Fill>
    void draw(Fill fnFill) {
        const std::lock_guard lock(m_mtxDraw);
        fnFill([this] {
            const int nDraw = std::uniform_int_distribution<int>(0, kLargestDraw)(m_generator);
            const int nHundredths = nDraw * kMaxHundredths / kLargestDraw;
            return static_cast<float>(nHundredths) / 100;
        });
    }

private:
    std::mutex m_mtxDraw;
    std::minstd_rand m_generator{static_cast<uint32_t>(std::time(nullptr))};
};

SharedGenerator& generator() {
    static Immortal<SharedGenerator> s_generator;
    return *s_generator;
}

}  // namespace

float TemperatureJitter::next() {
    float fJitter = 0;
    generator().draw([&](const auto& fnNext) { fJitter = fnNext(); });
    return fJitter;
}

void TemperatureJitter::addTo(std::span<float> matrix) {
    if (m_table.size() != matrix.size()) {
        m_table = TrackedBuffer<float>::uninitialised(matrix.size());
        generator().draw([this](const auto& fnNext) { std::generate(m_table.begin(), m_table.end(), fnNext); });
        m_nJitterOffset = 0;
    }
    const float* pStart = m_table.begin() + m_nJitterOffset;
    const auto itWrap = matrix.end() - static_cast<ptrdiff_t>(m_nJitterOffset);
    std::transform(matrix.begin(), itWrap, pStart, matrix.begin(), std::plus());
    std::transform(itWrap, matrix.end(), m_table.begin(), itWrap, std::plus());
    m_nJitterOffset = (m_nJitterOffset + 1) % matrix.size();
}
