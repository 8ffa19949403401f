#include "processing/TemperatureQueries.h"

#include <algorithm>

#include "runtime/Log.h"
#include "runtime/Numbers.h"

namespace {

constexpr bool needTempJitter(std::string_view deviceClass) {
    return deviceClass == device_class::kJx2 || deviceClass == device_class::kNet800x600;
}

bool report(PixelPosition position, std::optional<float> fTemp, PointTempInfo& point) {
    if (fTemp) {
        point = {position.x, position.y, *fTemp};
    }
    return fTemp.has_value();
}

/** Saturates where the difference does not fit. */
int32_t distanceBetween(int nFrom, int nTo) {
    return truncateToInt(static_cast<double>(nTo) - nFrom);
}

int32_t hundredthsOf(const PointTempInfo& point) {
    return truncateToInt(point.temp * 100.0F);
}

}  // namespace

TemperatureQueries::TemperatureQueries(std::string_view deviceClass) {
    if (needTempJitter(deviceClass)) {
        m_jitter.emplace();
    }
}

void TemperatureQueries::measureRealTime(const Y16FrameDesc& frame) {
    m_frame = {frame.pack.samples(), frame.cfg.nWidth, frame.cfg.nHeight};
    if (std::exchange(m_bFirstMeasure, false)) {
        m_measure.startRealTimeMeasure(frame.cfg.szModel, frame.forAnalysis());
    } else {
        m_measure.refreshRealTimeMeasureParam(frame.forAnalysis());
    }
}

bool TemperatureQueries::getImageTemperature(float* pMatrix) {
    const std::span<float> matrix(pMatrix, m_frame.samples.size());
    logPlain("Before getRealTimeImageTemperature in DataDeal");
    const bool bFilled = m_measure.getRealTimeImageTemperature(matrix);
    logPlain("After getRealTimeImageTemperature in DataDeal");
    if (bFilled && m_jitter) {
        m_jitter->addTo(matrix);
    }
    return bFilled;
}

bool TemperatureQueries::getPointTemperature(PointTempInfo& point) {
    const int nX = std::clamp<int>(point.x, 0, m_frame.nWidth - 1);
    const int nY = std::clamp<int>(point.y, 0, m_frame.nHeight - 1);
    return report({point.x, point.y}, pointTemperature(nX, nY), point);
}

bool TemperatureQueries::getRectHighTemperature(const TempRectInfo& rect, PointTempInfo& point) {
    const PixelPosition position = findMaximum(m_frame, rect);
    return report(position, pointTemperature(position.x, position.y), point);
}

bool TemperatureQueries::getRectLowTemperature(const TempRectInfo& rect, PointTempInfo& point) {
    const PixelPosition position = findMinimum(m_frame, rect);
    return report(position, pointTemperature(position.x, position.y), point);
}

bool TemperatureQueries::getRectAverageTemperature(const TempRectInfo& rect, PointTempInfo& point) {
    return report({}, temperatureWithY16(meanSample(m_frame, rect)), point);
}

bool TemperatureQueries::getRectTemperatureInfoE1(int nLeft, int nBottom, int nRight, int nTop, RectTempInfoE1& info) {
    const TempRectInfo rect{static_cast<int16_t>(nLeft), static_cast<int16_t>(nTop), distanceBetween(nLeft, nRight),
                            distanceBetween(nTop, nBottom)};
    PointTempInfo high{};
    PointTempInfo low{};
    PointTempInfo mean{};
    if (!getRectHighTemperature(rect, high) || !getRectLowTemperature(rect, low) ||
        !getRectAverageTemperature(rect, mean)) {
        return false;
    }
    info = {.minTemp = hundredthsOf(low),
            .maxTemp = hundredthsOf(high),
            .avgTemp = hundredthsOf(mean),
            .minIndex = m_frame.nWidth * low.y + low.x,
            .maxIndex = m_frame.nWidth * high.y + high.x};
    return true;
}

std::optional<float> TemperatureQueries::pointTemperature(int nX, int nY) {
    return withJitter(m_measure.getRealTimePointTemperature(nX, nY));
}

std::optional<float> TemperatureQueries::temperatureWithY16(int nRaw) {
    return withJitter(m_measure.getRealTimeTemperatureWithY16(nRaw));
}

std::optional<float> TemperatureQueries::withJitter(std::optional<float> fTemp) {
    return fTemp && m_jitter ? *fTemp + m_jitter->next() : fTemp;
}
