#pragma once

#include "analysis/RealTimeMeasure.h"
#include "imaging/RawScans.h"
#include "processing/TemperatureJitter.h"
#include "processing/Y16FrameDesc.h"

/**
 * Answers questions about the temperatures of the frame last given to `measureRealTime`, for as long as that frame
 * lives. Points and rectangles are moved into the frame. A query fails, and writes nothing, when the frame has no
 * usable curve. Used by the processing thread.
 */
class TemperatureQueries {
public:
    explicit TemperatureQueries(std::string_view deviceClass);

    void measureRealTime(const Y16FrameDesc& frame);
    const ZFileAnalysis::RealTimeMeasure& measure() const { return m_measure; }

    /** `pMatrix` has room for a value for each pixel. */
    bool getImageTemperature(float* pMatrix);
    /** Reads the point's position and fills its temperature. */
    bool getPointTemperature(PointTempInfo& point);

    bool getHighTemperature(PointTempInfo& point) { return getRectHighTemperature(m_frame.whole(), point); }
    bool getLowTemperature(PointTempInfo& point) { return getRectLowTemperature(m_frame.whole(), point); }
    bool getAverageTemperature(PointTempInfo& point) { return getRectAverageTemperature(m_frame.whole(), point); }

    bool getRectHighTemperature(const TempRectInfo& rect, PointTempInfo& point);
    bool getRectLowTemperature(const TempRectInfo& rect, PointTempInfo& point);
    bool getRectAverageTemperature(const TempRectInfo& rect, PointTempInfo& point);
    /** The right column and the bottom row lie just outside the rectangle. */
    bool getRectTemperatureInfoE1(int nLeft, int nBottom, int nRight, int nTop, RectTempInfoE1& info);

private:
    std::optional<float> pointTemperature(int nX, int nY);
    std::optional<float> temperatureWithY16(int nRaw);
    std::optional<float> withJitter(std::optional<float> fTemp);

    ZFileAnalysis::RealTimeMeasure m_measure;
    bool m_bFirstMeasure = true;
    RawFrameView m_frame;
    /** Only for the device classes that have it. */
    std::optional<TemperatureJitter> m_jitter;
};
