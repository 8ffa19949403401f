#pragma once

#include "model/Payloads.h"
#include "processing/Y16FrameDesc.h"

/** The zoom level and centre in force, and their effect on raw frames. Used by the processing thread. */
class ElectronicZoom {
public:
    /** False, with a line in the log, when the window around that centre would leave the picture. */
    static bool accepts(const payload::ExLevel& request, const basic::DataCfg& cfg);
    /** Takes a level and centre that `accepts`. */
    void set(const payload::ExLevel& request);
    void get(payload::ExLevel& answer) const;

    /** Enlarges the frame in place. Where frames report the camera's own zoom, that takes over first. */
    void apply(const Y16FrameDesc& frame);

private:
    int m_nExLevel = 0;
    int m_nCenterX = 0;
    int m_nCenterY = 0;
    TrackedBuffer<int16_t> m_zoomBuf;
};
