/*
 * Holds one zoom level and centre and enlarges raw frames around that point in place. A request is
 * checked with the static `accepts`, stored by `set`, and takes effect from the next `apply`.
 * Frames that carry zoom values overwrite the stored ones, so `get` then answers with what the
 * last such frame reported.
 */
#include "processing/ElectronicZoom.h"

#include "imaging/Zoom.h"
#include "runtime/Log.h"

namespace {

constexpr int kEighths = 8;

// Levels 1 and 2 enlarge 2 and 4 times; other levels count as 1, which `apply` treats as no zoom.
constexpr int factorOf(int nExLevel) {
    switch (nExLevel) {
        case 1:
            return 2;
        case 2:
            return 4;
        default:
            return 1;
    }
}

// For a width of 640 at level 1 the window is 320 wide and nHalf is 159, so centres 159 to 479
// pass.
bool isValidCentre(int nCentre, int nSize, int nExLevel) {
    const int nHalf = nSize / factorOf(nExLevel) / 2 - 1;
    return nCentre >= nHalf && nCentre < nSize - nHalf - 1;
}

}  // namespace

bool ElectronicZoom::accepts(const payload::ExLevel& request, const basic::DataCfg& cfg) {
    if (request.nExLevel != 0 && !(isValidCentre(request.nCenterX, cfg.nWidth, request.nExLevel) &&
                                   isValidCentre(request.nCenterY, cfg.nHeight, request.nExLevel))) {
        logError("Invalid center pt in MSG_TYPE_SET_EX_LEVEL, nExLevel=%d, nCenterX=%d, nCenterY=%d", request.nExLevel,
                 request.nCenterX, request.nCenterY);
        return false;
    }
    return true;
}

void ElectronicZoom::set(const payload::ExLevel& request) {
    m_nExLevel = request.nExLevel;
    m_nCenterX = request.nCenterX;
    m_nCenterY = request.nCenterY;
}

void ElectronicZoom::get(payload::ExLevel& answer) const {
    answer.nExLevel = m_nExLevel;
    answer.nCenterX = m_nCenterX;
    answer.nCenterY = m_nCenterY;
}

void ElectronicZoom::apply(const Y16FrameDesc& frame) {
    if (frame.cfg.bExtBlock2) {
        const RgbAndMeasureData& data = frame.records().measureData;
        m_nExLevel = data.nExLevel;
        m_nCenterX = data.nCenterX;
        m_nCenterY = data.nCenterY;
    }
    const int nFactor = factorOf(m_nExLevel);
    if (nFactor == 1) {
        return;
    }
    // Sized once, by the first enlarged frame; later frames must have the same pixel count,
    // because the whole buffer is copied back over the samples.
    if (m_zoomBuf.empty()) {
        m_zoomBuf = TrackedBuffer<int16_t>::uninitialised(frame.cfg.pixelCount());
    }
    const std::span<int16_t> samples = frame.pack.samples();
    // The factor goes in as eighths: 2 is passed as 16.
    exLevelZoom(m_zoomBuf, samples, frame.cfg.nWidth, frame.cfg.nHeight, nFactor * kEighths, m_nCenterX, m_nCenterY);
    std::copy(m_zoomBuf.begin(), m_zoomBuf.end(), samples.begin());
}
