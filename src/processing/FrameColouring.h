#pragma once

#include "analysis/RealTimeMeasure.h"
#include "imaging/Y16ToY8Mapper.h"
#include "processing/Y16FrameDesc.h"

/** How raw frames become pictures. The application's choices outlast its streams. */
struct ImageSettings {
    /** The family's own contrast method, with brightness and contrast. */
    static constexpr int kModeMapper = 0;
    /** Linear in temperature over each frame's range, which becomes the span. Other modes use the span as set. */
    static constexpr int kModeAutoSpan = 1;

    int nAdjustLightMode = kModeMapper;
    int nBrightness = 50;
    int nContrast = 50;
    float fSpanMin = 0;
    float fSpanMax = 0;
};

/** Turns a camera's raw frames into palette pictures. Used by the processing thread. */
class FrameColouring {
public:
    /** `measure` is kept up to date with each frame by its owner. */
    FrameColouring(Tracked<Y16ToY8Mapper> pMapper, const ZFileAnalysis::RealTimeMeasure& measure)
        : m_pMapper(std::move(pMapper)), m_measure(measure) {}

    ImageSettings& settings() { return m_settings; }

    /** False when the mode needs temperatures and the frame has none. */
    bool colour(const Y16FrameDesc& frame, std::span<uint8_t> picture);

    /** For a frame whose picture nobody wants: does only what the span and later pictures depend on. */
    void pass(const Y16FrameDesc& frame);

private:
    bool mapTemperatures(const Y16FrameDesc& frame);

    ImageSettings m_settings;
    Tracked<Y16ToY8Mapper> m_pMapper;
    const ZFileAnalysis::RealTimeMeasure& m_measure;
    TrackedBuffer<uint8_t> m_levels;
};
