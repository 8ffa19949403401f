#pragma once

#include "imaging/OverlayCache.h"
#include "model/Payloads.h"

/** What the analyser has measured in its rectangle. */
struct AnalyserMarkers {
    PointTempInfo maximum{};
    PointTempInfo minimum{};
    float fAverage = 0;
};

/**
 * Draws the palette bar and the analyser's rectangle, crosses, labels and summary line into a camera's pictures.
 * Used by the processing thread; any thread may destroy it. Only the analyser overlays need an X display with
 * OpenGL, and are left out without one.
 */
class RgbDataDecorator {
public:
    void setPaletteIndex(int nPaletteIndex) { m_nPaletteIndex = nPaletteIndex; }
    /** The analyser is drawn with `ZV_KTR_STREAM_RAW` only: the camera draws it into its video itself. */
    void setStreamType(int nPullDataType) { m_nPullDataType = nPullDataType; }
    void setShowPaletteInfo(const ShowPaletteInfo& info) { m_showPaletteInfo = info; }
    void setRectAnalyserInfo(const RectAnalyserInfo& info) { m_rectAnalyserInfo = info; }
    /** Without markers, as at first or when the frame has no temperatures, only the rectangle is drawn. */
    void setMarkers(const std::optional<AnalyserMarkers>& markers) { m_markers = markers; }

    /** Draws in place. `picture` has `nWidth` * `nHeight` pixels; the size may change from call to call. */
    void drawRectAnalyser(std::span<uint8_t> picture, int nWidth, int nHeight);

private:
    void pastePaletteBar(std::span<uint8_t> picture, int nWidth, int nHeight) const;
    OverlayScene analyserScene(int nWidth, int nHeight) const;

    int m_nPaletteIndex = ZV_KTR_PALETTE_WHITE_HOT;
    int m_nPullDataType = ZV_KTR_STREAM_H264;
    ShowPaletteInfo m_showPaletteInfo = kDefaultShowPaletteInfo;
    RectAnalyserInfo m_rectAnalyserInfo = kDefaultRectAnalyserInfo;
    std::optional<AnalyserMarkers> m_markers;
    OverlayCache m_overlays;
};
