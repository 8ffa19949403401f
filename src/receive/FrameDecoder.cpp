#include "receive/FrameDecoder.h"

#include "receive/Formulas.h"
#include "runtime/Log.h"

FrameDecoder::FrameDecoder(int nWidth, int nHeight) {
    m_records.parmBasicData.image_width = nWidth;
    m_records.parmBasicData.image_height = nHeight;
    m_records.paramMeasure.nWidth = static_cast<uint16_t>(nWidth);
    m_records.paramMeasure.nHeight = static_cast<uint16_t>(nHeight);
}

bool FrameDecoder::accepts(const ParmLine& line) const {
    if (!line.hasHeader() && logsBadLines()) {
        logWarning("Invalid Y16 data head.");
    }
    return line.hasHeader();
}

bool FrameDecoder::selectCurve(const ReceivedFrame& frame) {
    const bool bOtherCurves = m_pCurves && m_pCurves != frame.pCurves && *m_pCurves != *frame.pCurves;
    m_pCurves = frame.pCurves;
    return chooseCurve(frame.line, *m_pCurves) || bOtherCurves;
}

bool FrameDecoder::chooseCurve(const ParmLine& line, const CurveTable& /*curves*/) {
    if (const auto nIndex = gearIndex(line.bits(ParmLine::kGear))) {
        m_nCurveIndex = nIndex;
    }
    return false;
}

FramePack FrameDecoder::decode(ReceivedFrame&& frame, const std::optional<CalcParmInfo>& calibration) {
    m_records.calcParmInfo = calibration.value_or(CalcParmInfo{});
    scaleCalibration(m_records);
    decodeLine(frame.line);
    const auto curve = calibration && m_nCurveIndex ? frame.pCurves->curve(*m_nCurveIndex) : std::span<const int16_t>();
    return {m_records, std::move(frame.samples), TrackedBuffer<int16_t>(curve)};
}
