#pragma once

#include <cstdint>
#include <span>

#include "runtime/Tracked.h"

/** How many values a 16-bit sample can have. */
constexpr size_t kY16ValueCount = 65536;

/**
 * The values that occur in a raw frame and how often. A pixel's level depends on its value alone, so the mappers
 * work on these few hundred bins instead of the pixels. One object serves frame after frame without allocating.
 */
class Y16Histogram {
public:
    struct Bin {
        /** As in the frame. */
        uint16_t nSample;
        /** With the offsets added. */
        uint16_t nValue;
        int32_t nCount;
    };

    /** Takes in a frame of at least one sample. Values are the samples read as unsigned. */
    void count(std::span<const int16_t> samples);

    /** Adds 8192 to every value, wrapping at 16 bits, so that slightly negative samples rank lowest. */
    void addY16Offset();

    /** By ascending value; no bin is empty. */
    std::span<const Bin> bins() const { return {m_bins.data(), m_nBins}; }
    int64_t sampleCount() const { return m_nSamples; }
    int mean() const;

    /** The first value at which the running total reaches `nTotal`, which is at most `sampleCount`. */
    int valueAtTotal(int64_t nTotal) const;

private:
    void undoWrap();

    /** By sample; all zero between frames. */
    TrackedBuffer<int32_t> m_counters{kY16ValueCount};
    TrackedBuffer<Bin> m_bins = TrackedBuffer<Bin>::uninitialised(kY16ValueCount);
    size_t m_nBins = 0;
    int64_t m_nSamples = 0;
};
