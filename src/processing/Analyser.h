#pragma once

#include "imaging/RgbDataDecorator.h"
#include "processing/TemperatureQueries.h"

/** Follows the camera's analyser and measures what the overlays show of it. Used by the processing thread. */
class Analyser {
public:
    /** Call it once `temperatures` has the frame. */
    void takeFrame(const Y16FrameDesc& frame, TemperatureQueries& temperatures);
    /** The markers of one stream must not show in the next. */
    void forgetStream();

    const RectAnalyserInfo& info() const { return m_rectAnalyserInfo; }
    const std::optional<AnalyserMarkers>& markers() const { return m_markers; }

private:
    RectAnalyserInfo m_rectAnalyserInfo = kDefaultRectAnalyserInfo;
    std::optional<AnalyserMarkers> m_markers;
    int m_nStatFrameCount = 0;
};
