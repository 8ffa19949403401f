/*
 * Keeps the analyser region that the camera reports with its frames and measures the highest,
 * lowest and average temperature in it. A frame with the extension block replaces the stored
 * region, which is then turned into a rectangle for the temperature queries. Measuring happens on
 * one frame in `kFramesPerStatistics`, and the markers stay as they are in between. Forgetting a
 * stream restarts that count, so the next measurable frame is measured at once.
 */
#include "processing/Analyser.h"

namespace {

/** Figures that changed with every frame could not be read. */
constexpr int kFramesPerStatistics = 20;

int labelFlagOf(const Y16FrameDesc& frame) {
    switch (frame.cfg.deviceInfo.DevType) {
        case ZV_KTR_DEVICE_NET_HS:
            return 1;
        case ZV_KTR_DEVICE_NET_640X480_VELMO_HS:
            return frame.records().measureData.bDigitalTempWithCursor;
        default:
            return 0;
    }
}

RectAnalyserInfo reportedBy(const Y16FrameDesc& frame) {
    const RgbAndMeasureData& data = frame.records().measureData;
    // For the whole picture the reported rectangle is ignored, and the configured frame size takes
    // its place.
    if (data.nAnalyseMode == ZV_KTR_ANALYSER_WHOLE_PICTURE) {
        return {data.nAnalyseMode, data.nTempShowType, 0, 0, frame.cfg.nWidth, frame.cfg.nHeight, labelFlagOf(frame)};
    }
    return {data.nAnalyseMode, data.nTempShowType, data.nRectX,       data.nRectY,
            data.nRectW,       data.nRectH,        labelFlagOf(frame)};
}

TempRectInfo regionOf(const RectAnalyserInfo& info, const basic::DataCfg& cfg) {
    // The size comes from the current configuration, because the stored region may be older than
    // this frame.
    if (info.kind == ZV_KTR_ANALYSER_WHOLE_PICTURE) {
        return {0, 0, cfg.nWidth, cfg.nHeight};
    }
    return {static_cast<int16_t>(info.x), static_cast<int16_t>(info.y), info.width, info.height};
}

std::optional<AnalyserMarkers> measureMarkers(const TempRectInfo& region, TemperatureQueries& temperatures) {
    AnalyserMarkers markers;
    PointTempInfo average{};
    // One failed query is enough to give no markers, so a partly filled set never gets out.
    if (!temperatures.getRectHighTemperature(region, markers.maximum) ||
        !temperatures.getRectLowTemperature(region, markers.minimum) ||
        !temperatures.getRectAverageTemperature(region, average)) {
        return std::nullopt;
    }
    markers.fAverage = average.temp;
    return markers;
}

}  // namespace

void Analyser::takeFrame(const Y16FrameDesc& frame, TemperatureQueries& temperatures) {
    // Without the block the last reported region stays in force.
    if (frame.cfg.bExtBlock1) {
        m_rectAnalyserInfo = reportedBy(frame);
    }
    if (m_rectAnalyserInfo.kind != ZV_KTR_ANALYSER_WHOLE_PICTURE &&
        m_rectAnalyserInfo.kind != ZV_KTR_ANALYSER_RECTANGLE) {
        return;
    }
    // With 20 frames per turn, the 1st, 21st and 41st counted frames are measured. A failure
    // clears the markers until the next turn.
    if (m_nStatFrameCount == 0) {
        m_markers = measureMarkers(regionOf(m_rectAnalyserInfo, frame.cfg), temperatures);
    }
    m_nStatFrameCount = (m_nStatFrameCount + 1) % kFramesPerStatistics;
}

void Analyser::forgetStream() {
    m_markers.reset();
    m_nStatFrameCount = 0;
}
