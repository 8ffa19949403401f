/*
 * Colours raw frames in one of two ways, chosen by the light mode: the mapper works on the samples
 * directly, while the other modes turn measured temperatures into 8-bit levels and then apply the
 * palette. `colour` and `pass` share the settings, the mapper and the level buffer, so a frame
 * should go through one of them even if its picture is not wanted.
 */
#include "processing/FrameColouring.h"

bool FrameColouring::colour(const Y16FrameDesc& frame, std::span<uint8_t> picture) {
    if (m_settings.nAdjustLightMode == ImageSettings::kModeMapper) {
        m_pMapper->setMeasureRange(frame.records().measureData.nVskGear);
        m_pMapper->convertToRgb24(picture, frame.pack.samples(), frame.cfg.nPaletteIndex, m_settings.nBrightness,
                                  m_settings.nContrast, frame.cfg.nMapMode);
        return true;
    }
    if (!mapTemperatures(frame)) {
        return false;
    }
    convertY8ToRgb24(picture, m_levels, frame.cfg.nPaletteIndex);
    return true;
}

void FrameColouring::pass(const Y16FrameDesc& frame) {
    if (m_settings.nAdjustLightMode == ImageSettings::kModeMapper) {
        m_pMapper->setMeasureRange(frame.records().measureData.nVskGear);
        m_pMapper->passFrame(frame.pack.samples(), m_settings.nBrightness, m_settings.nContrast, frame.cfg.nMapMode);
    } else if (m_settings.nAdjustLightMode == ImageSettings::kModeAutoSpan) {
        // Run for the span alone; the levels are overwritten next time. With a fixed span there is
        // nothing to keep up to date.
        mapTemperatures(frame);
    }
}

bool FrameColouring::mapTemperatures(const Y16FrameDesc& frame) {
    if (m_levels.empty()) {
        m_levels = TrackedBuffer<uint8_t>::uninitialised(frame.cfg.pixelCount());
    }
    return m_measure.getRealTimeImageMapping(m_levels, m_settings.fSpanMax, m_settings.fSpanMin,
                                             m_settings.nAdjustLightMode == ImageSettings::kModeAutoSpan);
}
