#pragma once

#include <algorithm>

#include "imaging/Palettes.h"
#include "imaging/Y16Histogram.h"

/** The contrast methods, as `DeviceVariant::nMapMode` names them. */
enum class MapMode { Linear = 0, Mixed = 1, Equalized = 2 };

/** The values between which all but the outliers of a frame lie. */
struct HistogramPoints {
    int nLow;
    int nHigh;

    int span() const { return nHigh - nLow + 1; }
};

/**
 * Turns raw frames into palette pictures: a contrast method gives each raw value an 8-bit level, and the palette
 * gives each level a colour. The subclasses tune it for the camera families. Used by one thread.
 */
class Y16ToY8Mapper {
public:
    /** One level for each bin of a histogram. */
    using Levels = std::span<uint8_t>;

    Y16ToY8Mapper() = default;
    virtual ~Y16ToY8Mapper() = default;

    /** The camera's measure range in the frames to come. */
    void setMeasureRange(int nMeasureRange) { m_nMeasureRange = nMeasureRange; }

    /**
     * `samples` are as the camera sent them: the offset of `addY16Offset` is added here. `picture` has three bytes
     * for each. A brightness or contrast outside 1 to 100 leaves the previous one in force; an unknown mode gives
     * the palette's first colour.
     */
    void convertToRgb24(std::span<uint8_t> picture, std::span<const int16_t> samples, int nPaletteIndex,
                        int nBrightness, int nContrast, int nMode);

    /** For a frame whose picture nobody wants: leaves the mapper as `convertToRgb24` would, with less work. */
    void passFrame(std::span<const int16_t> samples, int nBrightness, int nContrast, int nMode) {
        // One sample is enough for the constants of the measure range to be loaded.
        const size_t nNeeded = remembersFrames() ? samples.size() : std::min<size_t>(samples.size(), 1);
        convertToRgb24({}, samples.first(nNeeded), 0, nBrightness, nContrast, nMode);
    }

    /** The stages that the mixed method blends. */
    void stretchLinear(Levels levels, const Y16Histogram& histogram);
    void equalizeHistogram(Levels levels, const Y16Histogram& histogram) const;

protected:
    struct Stretch {
        /** Thousandths of the samples that are left out at each end. */
        int nIgnoreRatio = 2;
        /** A narrower span is widened by `nWidenWeight` times its shortfall, so that noise stays faint. */
        int nMinSpan = 128;
        int nWidenWeight = 2;
        /** The levels over which the widened span is spread. */
        int nLevels = 380;
        /** The level of the frame's mean. */
        int nCentre = 60;
    };

    struct Equalization {
        int nIgnoreRatio = 1;
        /** No value counts more often, so that a plain background does not take all the levels. */
        int nCountLimit = 200;
    };

    /** Out of 512, the equalised image weighs as much as the span between `nNarrowBelow` and `nWideFrom`. */
    struct Blend {
        int nNarrowBelow = 256;
        int nNarrowWeight = 256;
        int nWideFrom = 512;
        /** The blend is pressed into this many levels and lifted. */
        int nLevels = 200;
        int nLift = 18;
    };

    /** Whether a picture depends on the frames before it. */
    virtual bool remembersFrames() const { return false; }
    /** May add offsets to the histogram; `levels` follow its bins as they are afterwards. */
    virtual void convert(Levels levels, Y16Histogram& histogram, MapMode mode);
    virtual void convertMixed(Levels levels, const Y16Histogram& histogram);
    virtual void convertEqualized(Levels levels, const Y16Histogram& histogram);
    void convertLinear(Levels levels, const Y16Histogram& histogram);
    void adjustBrightnessContrast(Levels levels, const Y16Histogram& histogram) const;

    static uint8_t clampLevel(int nLevel) { return static_cast<uint8_t>(std::clamp(nLevel, 0, 255)); }
    /** What a bin adds to the cumulative table of an equalisation. A value that occurs once adds nothing. */
    static int halfCount(const Y16Histogram::Bin& bin, int nCountLimit) {
        return std::min(bin.nCount, nCountLimit) / 2;
    }

    int m_nMeasureRange = 0;
    Stretch m_stretch;
    Equalization m_equalization;
    Blend m_blend;

private:
    static HistogramPoints computeHistogram(const Y16Histogram& histogram, int nIgnoreRatio);
    void stretchWith(Levels levels, const Y16Histogram& histogram, const Stretch& stretch);

    int m_nLastSpan = 0;
    int m_nBrightness = 1;
    int m_nContrast = 1;

    Y16Histogram m_histogram;
    TrackedBuffer<uint8_t> m_levels = TrackedBuffer<uint8_t>::uninitialised(kY16ValueCount);
    TrackedBuffer<uint8_t> m_equalizedLevels = TrackedBuffer<uint8_t>::uninitialised(kY16ValueCount);
    /** By sample; only the samples of the current frame are up to date. */
    TrackedBuffer<PaletteColour> m_colours = TrackedBuffer<PaletteColour>::uninitialised(kY16ValueCount);
};
