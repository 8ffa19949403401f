/*
 * Fills a table with one 8-bit level for each bin of a histogram, in ways that differ by camera
 * family. Some mappers only set constants, partly by the measure range, and leave the conversion
 * to the base class. The 800x600 pair split the histogram at the peak or the mean, turn running
 * sums of weights into levels, and adjust brightness and contrast last, since the equalising step
 * overwrites every level.
 */
#include "imaging/MapperVariants.h"

#include <numeric>

#include "runtime/Numbers.h"

namespace {

using Bin = Y16Histogram::Bin;

/** The 1 % and the 99 % point. The search gives up 30 samples before the end, which only tiny frames notice. */
HistogramPoints computeHistogramPercent(const Y16Histogram& histogram) {
    // With 10000 samples the 99 % point is asked for at 9900, within the limit of 9970. Below 3000
    // samples it lies past the limit: with 2000 it is asked for at 1980 against 1970, and becomes
    // 0 if its value is higher.
    const int64_t nSamples = histogram.sampleCount();
    const int nLastSearched = histogram.valueAtTotal(nSamples - 30);
    const auto pointAt = [&](int64_t nTotal) {
        const int nValue = histogram.valueAtTotal(nTotal);
        return nValue <= nLastSearched ? nValue : 0;
    };
    return {pointAt(nSamples / 100), pointAt(nSamples - nSamples / 100)};
}

/** The most frequent value below `nLimit`, the lowest of equals; 0 when there is none. */
int peakBelow(const Y16Histogram& histogram, int nLimit) {
    Bin peak{};
    for (const Bin& bin : histogram.bins()) {
        if (bin.nValue < nLimit && bin.nCount > peak.nCount) {
            peak = bin;
        }
    }
    return peak.nValue;
}

/** The weights of the bins up to a value, that one included, and of those above it. */
struct SplitWeights {
    int nUpTo = 0;
    int nAbove = 0;
};

// The caller must sum with the same `weigh` afterwards: only then does its running sum equal
// `nUpTo` at the last bin up to `nValue`.
template <class Weigh>
SplitWeights splitAt(const Y16Histogram& histogram, int nValue, Weigh weigh) {
    SplitWeights weights;
    for (const Bin& bin : histogram.bins()) {
        (bin.nValue <= nValue ? weights.nUpTo : weights.nAbove) += weigh(bin);
    }
    return weights;
}

}  // namespace

Y16ToY8MapperNet::Y16ToY8MapperNet() {
    m_equalization = {.nIgnoreRatio = 2, .nCountLimit = 256};
    m_blend = {.nNarrowBelow = 256, .nNarrowWeight = 1, .nWideFrom = 511, .nLevels = 256, .nLift = 0};
    loadSceneParams();
}

/** A range without a row keeps the row that is loaded. */
void Y16ToY8MapperNet::loadSceneParams() {
    static constexpr Stretch kByRange[] = {
        {.nIgnoreRatio = 2, .nMinSpan = 128, .nWidenWeight = 4, .nLevels = 256, .nCentre = 128},
        {.nIgnoreRatio = 2, .nMinSpan = 32, .nWidenWeight = 32, .nLevels = 256, .nCentre = 128},
        {.nIgnoreRatio = 2, .nMinSpan = 20, .nWidenWeight = 64, .nLevels = 256, .nCentre = 128},
    };
    // Ranges 0 to 2 have a row; if range 3 follows range 1, the minimum span stays 32.
    if (m_nMeasureRange >= 0 && m_nMeasureRange < std::ssize(kByRange)) {
        m_stretch = kByRange[m_nMeasureRange];
    }
}

void Y16ToY8MapperNet::convertMixed(Levels levels, const Y16Histogram& histogram) {
    loadSceneParams();
    Y16ToY8Mapper::convertMixed(levels, histogram);
}

Y16ToY8MapperKT12A::Y16ToY8MapperKT12A() {
    m_stretch = {.nIgnoreRatio = 20, .nMinSpan = 128, .nWidenWeight = 2, .nLevels = 256, .nCentre = 110};
    m_blend = {.nNarrowBelow = 200, .nNarrowWeight = 1, .nWideFrom = 511, .nLevels = 256, .nLift = 0};
}

Y16ToY8MapperNET384x288NOCLIPHS::Y16ToY8MapperNET384x288NOCLIPHS() {
    // The KT12A constructor has already run, so its blend stays and only the stretch is replaced.
    m_stretch = {.nIgnoreRatio = 1, .nMinSpan = 128, .nWidenWeight = 2, .nLevels = 512, .nCentre = 128};
}

/** A range without a row keeps the row that is loaded, at first the constructor's. */
void Y16ToY8MapperNET384x288NOCLIPHS::loadSceneParams() {
    static constexpr Stretch kByRange[] = {
        {.nIgnoreRatio = 1, .nMinSpan = 128, .nWidenWeight = 4, .nLevels = 200, .nCentre = 110},
        {.nIgnoreRatio = 1, .nMinSpan = 40, .nWidenWeight = 16, .nLevels = 384, .nCentre = 76},
        {.nIgnoreRatio = 1, .nMinSpan = 40, .nWidenWeight = 16, .nLevels = 460, .nCentre = 102},
    };
    if (m_nMeasureRange >= 0 && m_nMeasureRange < std::ssize(kByRange)) {
        m_stretch = kByRange[m_nMeasureRange];
    }
}

void Y16ToY8MapperNET384x288NOCLIPHS::convertMixed(Levels levels, const Y16Histogram& histogram) {
    loadSceneParams();
    Y16ToY8MapperKT12A::convertMixed(levels, histogram);
}

void Y16ToY8MapperNet800x600::convert(Levels levels, Y16Histogram& histogram, MapMode /*mode*/) {
    convertEqualized(levels, histogram);
}

void Y16ToY8MapperNet800x600::convertEqualized(Levels levels, const Y16Histogram& histogram) {
    equalizeAroundPeak(levels, histogram);
    adjustBrightnessContrast(levels, histogram);
}

/** Once the history is full its average stands for the peak, so that the picture does not flicker. */
int Y16ToY8MapperNet800x600::smoothPeak(int nPeak) {
    // Each call counts as one picture, so a second call for the same one would distort the
    // average. The first 15 peaks are returned as they are; the 16th fills slot 0, the last free
    // one. From then on, a peak that jumps from 100 to 260 moves the result by 10 a picture.
    m_nPeakHistory[++m_nFrameCount % m_nPeakHistory.size()] = nPeak;
    if (m_nFrameCount < m_nPeakHistory.size()) {
        return nPeak;
    }
    return std::accumulate(m_nPeakHistory.begin(), m_nPeakHistory.end(), 0) / static_cast<int>(m_nPeakHistory.size());
}

void Y16ToY8MapperNet800x600::equalizeAroundPeak(Levels levels, const Y16Histogram& histogram) {
    constexpr int kPeakLevel = 20;
    constexpr int kFullSpan = 256;
    const HistogramPoints points = computeHistogramPercent(histogram);
    // The background is looked for in the colder three quarters of the scene.
    const int nMiddle = (points.nLow + points.nHigh) / 2;
    // With the points at 100 and 500 the middle is 300, and the peak is sought below 400.
    const int nPeak = smoothPeak(peakBelow(histogram, nMiddle + (points.nHigh - nMiddle) / 2));
    // A narrow scene gets fewer levels than it has values, which keeps its noise faint. A span of
    // 64 gives 64 * 64 / 256 = 16 levels, from 20 - 8 = 12 up to 28.
    const int64_t nSpan = std::min(points.span(), kFullSpan);
    const int64_t nOutputSpan = nSpan * nSpan / kFullSpan;
    const int64_t nDarkest = std::max<int64_t>(kPeakLevel - nOutputSpan / 2, 0);

    const auto weigh = [nLimit = m_equalization.nCountLimit](const Bin& bin) { return halfCount(bin, nLimit); };
    const auto [nUpTo, nAbove] = splitAt(histogram, nPeak, weigh);
    const auto bins = histogram.bins();
    int nCumulative = 0;
    for (size_t nBin = 0; nBin < bins.size(); ++nBin) {
        nCumulative += weigh(bins[nBin]);
        // The peak's own weight is in `nUpTo`, so a bin right at the peak takes the second branch
        // with a difference of 0 and gets level 20. The 1 in the divisors prevents a division by
        // zero and keeps the top below 256: at full span, 999 * 236 / 1000 + 20 is 255.
        const int64_t nLevel =
            bins[nBin].nValue < nPeak
                ? (kPeakLevel - nDarkest) * nCumulative / (nUpTo + 1) + nDarkest
                : (nCumulative - nUpTo) * (nOutputSpan - kPeakLevel + nDarkest) / (nAbove + 1) + kPeakLevel;
        levels[nBin] = clampLevel(static_cast<int>(nLevel));
    }
}

/** The second offset keeps samples down to -16384 in their order. */
void Y16ToY8MapperNet800x600HS::convert(Levels levels, Y16Histogram& histogram, MapMode /*mode*/) {
    histogram.addY16Offset();
    convertEqualized(levels, histogram);
}

void Y16ToY8MapperNet800x600HS::convertEqualized(Levels levels, const Y16Histogram& histogram) {
    equalizeAboveMean(levels, histogram);
    adjustBrightnessContrast(levels, histogram);
}

void Y16ToY8MapperNet800x600HS::equalizeAboveMean(Levels levels, const Y16Histogram& histogram) {
    const HistogramPoints points = computeHistogramPercent(histogram);
    const int nMean = histogram.mean();
    const int64_t nSpan = points.span();
    const bool bWide = nSpan >= 256;
    // Levels grow with the cube of the span: 128 gives 2097152 / 65536 = 32. The range is one
    // less, as the warm bins start from 1, and is at most the distance from the mean to the 99 %
    // point.
    const int64_t nLevels = bWide ? 255 : nSpan * nSpan * nSpan / 65536;
    const auto fRange = static_cast<float>(std::min<int64_t>(nLevels - 1, points.nHigh - nMean));

    // The limit keeps a large even area from taking most of the levels: 5000 samples of one value
    // count as 40, or as 8 in a narrow scene. Only the value 0 counts in full.
    const auto weigh = [nLimit = bWide ? 40 : 8](const Bin& bin) {
        return bin.nValue == 0 ? bin.nCount : std::min(bin.nCount, nLimit);
    };
    const auto [nUpTo, nAbove] = splitAt(histogram, nMean, weigh);
    const auto bins = histogram.bins();
    int nCumulative = 0;
    for (size_t nBin = 0; nBin < bins.size(); ++nBin) {
        nCumulative += weigh(bins[nBin]);
        if (bins[nBin].nValue <= nMean) {
            // The bin that completes `nUpTo` gets 1 and the colder ones 0. Warmer bins go on from
            // there, in a wide scene up to 254 + 1 = 255.
            levels[nBin] = nCumulative == nUpTo ? 1 : 0;
        } else {
            const float fLevel = static_cast<float>(nCumulative - nUpTo) * fRange / static_cast<float>(nAbove) + 1;
            levels[nBin] = clampLevel(truncateToInt(fLevel));
        }
    }
}
