/*
 * Counts how often each 16-bit sample occurs and answers questions about the distribution from the
 * bins. `count` must come first; `addY16Offset` may then shift the values, and `mean` and
 * `valueAtTotal` read the result. Both need at least one counted sample. The bins are kept in
 * ascending order of their unsigned value, which `undoWrap` restores after each step that breaks
 * it.
 */
#include "imaging/Y16Histogram.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr int kY16Offset = 8192;

std::pair<int16_t, int16_t> lowestAndHighest(std::span<const int16_t> samples) {
    // Starting from the opposite limits makes an empty input return lowest above highest, so the
    // loop over the bins in `count` does not run.
    int16_t nLowest = std::numeric_limits<int16_t>::max();
    int16_t nHighest = std::numeric_limits<int16_t>::min();
    // Unlike std::minmax_element, this vectorises.
    for (const int16_t nSample : samples) {
        nLowest = std::min(nLowest, nSample);
        nHighest = std::max(nHighest, nSample);
    }
    return {nLowest, nHighest};
}

}  // namespace

void Y16Histogram::count(std::span<const int16_t> samples) {
    const auto [nLowest, nHighest] = lowestAndHighest(samples);
    int32_t* pCounters = m_counters.data();
#pragma GCC unroll 8
    for (const int16_t nSample : samples) {
        ++pCounters[static_cast<uint16_t>(nSample)];
    }

    size_t nBins = 0;
    // An `int`, since an `int16_t` could never pass a highest sample of 32767. Signed order puts
    // -1, which is 65535 unsigned, just before 0; `undoWrap` mends that.
    for (int nSigned = nLowest; nSigned <= nHighest; ++nSigned) {
        const auto nSample = static_cast<uint16_t>(nSigned);
        if (pCounters[nSample] != 0) {
            // Taking the count also resets the counter, so the next call starts from zeros without
            // clearing the whole array.
            m_bins[nBins++] = {nSample, nSample, std::exchange(pCounters[nSample], 0)};
        }
    }
    m_nBins = nBins;
    m_nSamples = std::ssize(samples);
    undoWrap();
}

void Y16Histogram::addY16Offset() {
    for (Bin& bin : std::span(m_bins.data(), m_nBins)) {
        bin.nValue += kY16Offset;
    }
    undoWrap();
}

/** The values ascend but for one place, where they pass 65535. */
void Y16Histogram::undoWrap() {
    Bin* pEnd = m_bins.data() + m_nBins;
    Bin* pWrapped = std::is_sorted_until(m_bins.data(), pEnd,
                                         [](const Bin& left, const Bin& right) { return left.nValue < right.nValue; });
    // Values 65534, 65535, 0, 3 become 0, 3, 65534, 65535. If they ascend throughout, `pWrapped`
    // is the end and nothing moves.
    std::rotate(m_bins.data(), pWrapped, pEnd);
}

int Y16Histogram::mean() const {
    int64_t nSum = 0;
    for (const Bin& bin : bins()) {
        nSum += int64_t{bin.nValue} * bin.nCount;
    }
    return static_cast<int>(nSum / m_nSamples);
}

// Walks up from the lowest value until `nTotal` samples are covered. With three samples of 10 and
// five of 20, a total of 3 gives 10 and 4 gives 20. Zero or less gives the lowest value, more than
// all samples the highest.
int Y16Histogram::valueAtTotal(int64_t nTotal) const {
    for (const Bin& bin : bins()) {
        nTotal -= bin.nCount;
        if (nTotal <= 0) {
            return bin.nValue;
        }
    }
    return bins().back().nValue;
}
