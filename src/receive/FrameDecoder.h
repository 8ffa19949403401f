#pragma once

#include "model/FramePack.h"
#include "receive/WireFormat.h"

/**
 * Turns a camera's frames into frame packs, on one thread at a time. The records live on from frame to frame: a word
 * that a line does not carry keeps its value. For each frame call `accepts`, `selectCurve` and `decode`.
 */
class FrameDecoder {
public:
    FrameDecoder(int nWidth, int nHeight);
    FrameDecoder(const FrameDecoder&) = delete;
    FrameDecoder& operator=(const FrameDecoder&) = delete;
    virtual ~FrameDecoder() = default;

    bool accepts(const ParmLine& line) const;
    /** Picks the frame's curve. True when the camera's calibration may have changed with it. */
    bool selectCurve(const ReceivedFrame& frame);
    /** Without a calibration the pack gets no curve: it still makes a picture, but no temperature that would be wrong.
     */
    FramePack decode(ReceivedFrame&& frame, const std::optional<CalcParmInfo>& calibration);

    /** The next frame is the first of a new start of the stream. */
    virtual void restart() {}
    /** Whether a single-frame exchange has ended; later frames carry it in their record. */
    void setOneFrameDone(bool bDone) { m_records.measureData.bOneFrameDone = bDone ? 1 : 0; }
    /** The shuttering state of a line that came without a frame. */
    virtual int shuttering(const ParmLine& line) const { return line.bits(ParmLine::kShuttering) != 0 ? 1 : 0; }

protected:
    virtual bool logsBadLines() const { return true; }
    /** The older families' rule: by gear. True when the calibration depends on the change. */
    virtual bool chooseCurve(const ParmLine& line, const CurveTable& curves);
    /** The calibration is in the records already, scaled as most families have it. */
    virtual void decodeLine(const ParmLine& line) = 0;

    ExpertFrameInfo m_records = defaultFrameRecords();
    std::optional<size_t> m_nCurveIndex;

private:
    std::shared_ptr<const CurveTable> m_pCurves;
};
