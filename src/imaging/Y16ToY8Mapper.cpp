/*
 * Colours a raw frame by way of its distinct values: the samples are counted into bins, a contrast
 * method gives each bin an 8-bit level, and a table indexed by sample then colours the pixels.
 * Level n belongs to bin n throughout, so the two must keep the same order. The brightness and
 * contrast in force and the span of the last stretch stay in the object between calls.
 */
#include "imaging/Y16ToY8Mapper.h"

namespace {

// Gains are fixed point: 1024 is one level per step of raw value, and the cap is four levels per
// step.
constexpr int kGainUnit = 1024;
constexpr int kMaxGain = 4 * kGainUnit;
constexpr int kFullWeight = 512;
constexpr int kMaxSetting = 100;

void takeSetting(int& nSetting, int nValue) {
    if (nValue >= 1 && nValue <= kMaxSetting) {
        nSetting = nValue;
    }
}

// Rounds down: a setting of 50 on a full scale of 255 gives 127.
int scaleSetting(int nSetting, int nFullScale) {
    return nSetting * nFullScale / kMaxSetting;
}

}  // namespace

void Y16ToY8Mapper::convertToRgb24(std::span<uint8_t> picture, std::span<const int16_t> samples, int nPaletteIndex,
                                   int nBrightness, int nContrast, int nMode) {
    takeSetting(m_nBrightness, nBrightness);
    takeSetting(m_nContrast, nContrast);
    // The settings are taken before this return, so an empty frame still changes them. The mean
    // further on divides by the sample count and needs at least one.
    if (samples.empty()) {
        return;
    }

    m_histogram.count(samples);
    m_histogram.addY16Offset();
    const Levels levels(m_levels.data(), m_histogram.bins().size());
    convert(levels, m_histogram, static_cast<MapMode>(nMode));

    const Palette& palette = paletteOrDefault(nPaletteIndex);
    // Fetched again because `convert` may add offsets and so change the bins that the levels
    // follow.
    const auto bins = m_histogram.bins();
    for (size_t nBin = 0; nBin < bins.size(); ++nBin) {
        // Indexed by the sample without offsets, since that is what the pixels hold. Entries of
        // values absent from this frame stay stale, but no pixel looks them up.
        m_colours[bins[nBin].nSample] = palette[levels[nBin]];
    }
    lookUpColours(picture, samples, m_colours.data());
}

void Y16ToY8Mapper::convert(Levels levels, Y16Histogram& histogram, MapMode mode) {
    switch (mode) {
        case MapMode::Linear:
            convertLinear(levels, histogram);
            break;
        case MapMode::Mixed:
            convertMixed(levels, histogram);
            break;
        case MapMode::Equalized:
            convertEqualized(levels, histogram);
            break;
        default:
            std::fill(levels.begin(), levels.end(), 0);
    }
}

/** Brightness and contrast are the stretch's centre and width, the same in every family. */
void Y16ToY8Mapper::convertLinear(Levels levels, const Y16Histogram& histogram) {
    stretchWith(levels, histogram,
                {.nLevels = scaleSetting(m_nContrast, 512), .nCentre = scaleSetting(m_nBrightness, 255)});
}

/** The narrower the scene, the more the stretch counts: equalising it would only show noise. */
void Y16ToY8Mapper::convertMixed(Levels levels, const Y16Histogram& histogram) {
    const Levels equalized(m_equalizedLevels.data(), levels.size());
    // Must come first: it sets `m_nLastSpan`, from which the weight below is taken.
    stretchLinear(levels, histogram);
    equalizeHistogram(equalized, histogram);

    const Blend blend = m_blend;
    // With the default blend a span of 300 gives the equalised image 300/512, one of 512 or more
    // gives it everything, and one below 256 gives it half.
    int nWeight = m_nLastSpan >= blend.nWideFrom ? kFullWeight : m_nLastSpan;
    if (m_nLastSpan < blend.nNarrowBelow) {
        nWeight = blend.nNarrowWeight;
    }
    for (size_t nBin = 0; nBin < levels.size(); ++nBin) {
        const int nBlend = levels[nBin] * (kFullWeight - nWeight) + equalized[nBin] * nWeight;
        // By default the results run from 18 to 217. The cast does not clamp, so `nLevels` plus
        // `nLift` must not exceed 256.
        levels[nBin] = static_cast<uint8_t>(nBlend * blend.nLevels / (kFullWeight * 256) + blend.nLift);
    }
    adjustBrightnessContrast(levels, histogram);
}

void Y16ToY8Mapper::convertEqualized(Levels levels, const Y16Histogram& histogram) {
    equalizeHistogram(levels, histogram);
    adjustBrightnessContrast(levels, histogram);
}

HistogramPoints Y16ToY8Mapper::computeHistogram(const Y16Histogram& histogram, int nIgnoreRatio) {
    const int64_t nSamples = histogram.sampleCount();
    // For 110592 samples and a ratio of 2 these are the values at running totals 221 and 110370.
    return {histogram.valueAtTotal(nSamples * nIgnoreRatio / 1000),
            histogram.valueAtTotal(nSamples * (1000 - nIgnoreRatio) / 1000)};
}

void Y16ToY8Mapper::stretchLinear(Levels levels, const Y16Histogram& histogram) {
    stretchWith(levels, histogram, m_stretch);
}

void Y16ToY8Mapper::stretchWith(Levels levels, const Y16Histogram& histogram, const Stretch& stretch) {
    m_nLastSpan = computeHistogram(histogram, stretch.nIgnoreRatio).span();
    // A span of 28 with the default stretch becomes 28 + 2 * 100 = 228, so the gain is 380 * 1024
    // / 228 = 1706. The span is at least 1, which keeps the divisor above zero.
    const int nWidened = m_nLastSpan + stretch.nWidenWeight * std::max(stretch.nMinSpan - m_nLastSpan, 0);
    const int nGain = std::min(stretch.nLevels * kGainUnit / nWidened, kMaxGain);
    // Chosen so that a value equal to the mean lands exactly on `nCentre`.
    const int nShift = stretch.nCentre - histogram.mean() * nGain / kGainUnit;

    const auto bins = histogram.bins();
    for (size_t nBin = 0; nBin < bins.size(); ++nBin) {
        levels[nBin] = clampLevel(bins[nBin].nValue * nGain / kGainUnit + nShift);
    }
}

/** A span below 128 gets a narrower band of levels around the middle grey. */
void Y16ToY8Mapper::equalizeHistogram(Levels levels, const Y16Histogram& histogram) const {
    constexpr int kFullSpan = 128;
    const auto [nIgnoreRatio, nCountLimit] = m_equalization;
    // A span of 64 gives a range of 127 and an offset of 64; from 128 upwards the range is the
    // full 255 and the offset 0.
    const int nRange = std::min(computeHistogram(histogram, nIgnoreRatio).span(), kFullSpan) * 255 / kFullSpan;
    const int nOffset = (255 - nRange) / 2;

    const auto bins = histogram.bins();
    // Starts at 1 so that a frame in which each value occurs once, where every half count is 0,
    // does not divide by zero.
    int nTotal = 1;
    for (const Y16Histogram::Bin& bin : bins) {
        nTotal += halfCount(bin, nCountLimit);
    }
    int nCumulative = 0;
    for (size_t nBin = 0; nBin < bins.size(); ++nBin) {
        nCumulative += halfCount(bins[nBin], nCountLimit);
        levels[nBin] = clampLevel(nCumulative * nRange / nTotal + nOffset);
    }
}

/** The contrast turns about the picture's mean level. */
void Y16ToY8Mapper::adjustBrightnessContrast(Levels levels, const Y16Histogram& histogram) const {
    constexpr int kNeutral = 128;
    const auto bins = histogram.bins();
    int64_t nSum = 0;
    for (size_t nBin = 0; nBin < bins.size(); ++nBin) {
        // Weighted by count, which makes it the mean over the pixels and not over the distinct
        // values.
        nSum += int64_t{levels[nBin]} * bins[nBin].nCount;
    }
    const auto nMean = static_cast<int>(nSum / histogram.sampleCount());
    // Settings of 50 are almost neutral: the gain is 127/128 and the offset -1. A contrast of 100
    // nearly doubles the distance from the mean.
    const int nGain = scaleSetting(m_nContrast, 255);
    const int nOffset = scaleSetting(m_nBrightness, 255) - kNeutral;
    for (uint8_t& nLevel : levels) {
        nLevel = clampLevel((nLevel - nMean) * nGain / kNeutral + nMean + nOffset);
    }
}
