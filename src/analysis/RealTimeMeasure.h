#pragma once

#include <optional>
#include <string_view>

#include "analysis/Records.h"
#include "analysis/TemperatureTable.h"

namespace ZFileAnalysis {

/**
 * The temperatures of one current frame, in degrees Celsius. Each camera and each reader has its own, used by one
 * thread. The frame's samples are borrowed: ask only while they live. Every query fails, and writes nothing, when
 * the frame has no usable curve.
 */
class RealTimeMeasure {
public:
    /** Makes a camera's first frame current. All camera models are measured alike. */
    bool startRealTimeMeasure(std::string_view /*model*/, const RawFrame& frame) {
        return refreshRealTimeMeasureParam(frame);
    }

    /** Makes the frame current. Returns `hasTemperatures`. */
    bool refreshRealTimeMeasureParam(const RawFrame& frame);

    bool hasTemperatures() const { return !m_samples.empty(); }

    /** Nothing for a pixel outside the frame. */
    std::optional<float> getRealTimePointTemperature(int32_t nX, int32_t nY) const;

    /** The low 16 bits are the sample, so 65535 and -1 are the same. */
    std::optional<float> getRealTimeTemperatureWithY16(int32_t nRaw) const;

    /** Fills width * height values, row by row. */
    bool getRealTimeImageTemperature(std::span<float> matrix) const;

    /**
     * Fills width * height levels, linear in temperature from 0 at the span's minimum to 255 at its maximum. With
     * `bAutoSpan` the span is first set to the frame's own range. Without, it is left alone, and the frame's own
     * range stands in for an empty one.
     */
    bool getRealTimeImageMapping(std::span<uint8_t> levels, float& fSpanMax, float& fSpanMin, bool bAutoSpan) const;

private:
    TemperatureTable m_table;
    std::span<const int16_t> m_samples;  ///< Empty while there are no temperatures.
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
};

}  // namespace ZFileAnalysis
