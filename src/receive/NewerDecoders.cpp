#include "receive/NewerDecoders.h"

#include "model/DeviceType.h"
#include "receive/Formulas.h"
#include "receive/LineFields.h"
#include "runtime/Log.h"

namespace {

struct StateField {
    int32_t RgbAndMeasureData::*pWord;
    LineBits bits;
};

constexpr StateField kHsState[] = {
    {&RgbAndMeasureData::nFocusing, ParmLine::kFocusing}, {&RgbAndMeasureData::nShuttering, ParmLine::kShuttering},
    {&RgbAndMeasureData::nCenterX, {0x18, 1, 10}},        {&RgbAndMeasureData::nCenterY, {0x1A, 0, 10}},
    {&RgbAndMeasureData::nExLevel, {0x1B, 2, 2}},         {&RgbAndMeasureData::nTempShowType, {0x42, 0, 3}},
    {&RgbAndMeasureData::nAnalyseMode, {0x43, 0, 2}},     {&RgbAndMeasureData::bDigitalTempWithCursor, {0x43, 2, 1}},
    {&RgbAndMeasureData::nRectX, {0x46, 0, 10}},          {&RgbAndMeasureData::nRectY, {0x48, 0, 10}},
    {&RgbAndMeasureData::nRectW, {0x4A, 0, 10}},          {&RgbAndMeasureData::nRectH, {0x4C, 0, 10}},
};

constexpr size_t kHsShutterTemp = 0x4E;

constexpr LineBits kKt17aRange{0x24, 0, 1};
constexpr LineField kKt17aFields[] = {
    {0x4E, 16, {0x08, 4, 12}}, {0x50, 16, {0x0A, 0, 8}}, {0xD2, 16, {0x2A, 2, 2}}, {0xD4, 16, ParmLine::kGear}};

}  // namespace

HsDecoder::CurveKey HsDecoder::curveKey(const ParmLine& line) const {
    return {line.bits(ParmLine::kRange), line.bits(ParmLine::kGear)};
}

/**
 * Looks the curve up for every frame: each connection and each single frame brings a table of its own. Only a change
 * of range or gear asks for the calibration again: the first frame's is the one just read at the connection.
 */
bool HsDecoder::chooseCurve(const ParmLine& line, const CurveTable& curves) {
    const CurveKey key = curveKey(line);
    const std::optional<size_t> nFound = curves.findCurveIndex(key.nRange, key.nGear);
    if (key == m_key && nFound.value_or(0) == m_nCurveIndex) {
        return false;
    }
    const bool bChanged = m_key.has_value();
    m_key = key;
    m_nCurveIndex = nFound.value_or(0);
    m_records.measureData.nVskGear = key.nRange;
    if (nFound) {
        logPlain("Use HsCurve[%zu], range=%d, gear=%d", *nFound, key.nRange, key.nGear);
    } else {
        logError("Cannot find curve by CurveStruct[range=%d, gear=%d, len=0], use 0", key.nRange, key.nGear);
    }
    return bChanged && nFound.has_value();
}

void HsDecoder::decodeLine(const ParmLine& line) {
    takeMeasureParams(line);
    takeCameraState(line);
    fillAnalysisParams(m_records, line, line.signedWord(kHsShutterTemp));
    setCorrectionsInTenths(m_records, line.degrees(0x12), line.degrees(0x10) - line.degrees(0x50));
    if (line.isJxFormat()) {
        // Unlike the older families, these have the first correction in tenths in either format.
        const int32_t nCorrection1 = m_records.parmBasicData.Correction1;
        fillJxFormat(m_records, line);
        m_records.parmBasicData.Correction1 = nCorrection1;
    } else {
        fillJx2Format(line);
    }
}

void HsDecoder::takeFirstGear() {
    m_records.paramMeasure.nKF = static_cast<uint16_t>(m_records.calcParmInfo.recvKF0);
    m_records.paramMeasure.fB0 = scaled(m_records.calcParmInfo.recvB00, 100);
}

void HsDecoder::fillNewerCoefficients() {
    m_records.parmBasicData.adjust_tamb = m_records.calcParmInfo.CorrectionTemp;
    m_records.parmBasicData.B0 = m_records.calcParmInfo.recvB00;
    m_records.parmBasicData.K2 = m_records.calcParmInfo.recvK2;
}

void HsDecoder::takeMeasureParams(const ParmLine& line) {
    ParamMeasure& measure = m_records.paramMeasure;
    takeHeadTemperatures(measure, line);
    measure.nAmbientTemp = line.signedWord(kHsShutterTemp);
    measure.fShutterTemp = line.degrees(kHsShutterTemp);
    measure.nRefTemp = line.word(0x50);
    measure.nStateWord = line.word(0x14);
    measure.nGear = static_cast<int16_t>(line.bits(ParmLine::kGear));
    takeFirstGear();
    if (m_strDeviceClass == device_class::kNet384x288NoClipHs) {
        measure.fK1 = scaled(m_records.calcParmInfo.recvK1, 1000);
        measure.fK2 = scaled(m_records.calcParmInfo.recvK2, 10000);
    }
}

void HsDecoder::takeCameraState(const ParmLine& line) {
    RgbAndMeasureData& record = m_records.measureData;
    copyCommonFields(line, m_records.paramMeasure, record);
    setRecordWord(record, kRecordShutterTemp, 16, line.word(kHsShutterTemp));
    for (const StateField& field : kHsState) {
        record.*field.pWord = line.bits(field.bits);
    }
}

void HsDecoder::fillJx2Format(const ParmLine& line) {
    Y16ParmBasicData& block = m_records.parmBasicData;
    fillNewerCoefficients();
    block.word180 = line.signedWord(0x44);
    if (m_strDeviceClass == device_class::kNet384x288NoClipHs) {
        fillNoClip(line);
    } else if (m_strDeviceClass == device_class::kNet384x288VelmoHs ||
               m_strDeviceClass == device_class::kNet640x480VelmoHs) {
        block.word184 = line.signedWord(kHsShutterTemp);
        block.word188 = line.signedWord(0x44);
    } else {
        block.word184 = line.signedWord(0x10);
        block.word188 = line.signedWord(0x50);
    }
}

void HsDecoder::fillNoClip(const ParmLine& line) {
    const CalcParmInfo& calibration = m_records.calcParmInfo;
    Y16ParmBasicData& block = m_records.parmBasicData;
    block.reflectT = calibration.background_temp;
    block.ambient = line.signedWord(0x12);
    block.Shutter_temp = block.word184 = block.word188 = line.signedWord(0x44);
    block.Correction1 = block.Correction2 = 0;
    block.JpmTemp = line.word(0x20);
    block.JpmTempShutter = line.signedWord(0x20);
    block.ChangedRtemp = line.word(0x76);
    block.word108 = line.bits(ParmLine::kRange);
    block.word224 = calibration.recvK5;
    block.word228 = calibration.recvK6;
    block.word232 = calibration.recvB3;
}

HsDecoder::CurveKey Kt17aDecoder::curveKey(const ParmLine& line) const {
    return {line.bits(kKt17aRange), 1};
}

void Kt17aDecoder::decodeLine(const ParmLine& line) {
    takeFirstGear();
    m_records.paramMeasure.fB2 = scaled(m_records.calcParmInfo.recvB00, -1000);
    m_records.paramMeasure.nStateWord = line.word(0x14);
    copyLineFields(line, kKt17aFields, m_records.measureData);
    m_records.measureData.nFpgaVersion = uint32_t{line.word(0x4A)} << 16 | line.word(0x4C);

    Y16ParmBasicData& block = m_records.parmBasicData;
    fillConditions(m_records);
    fillNewerCoefficients();
    block.reflectT = block.ambient = line.signedWord(0x36);
    block.Shutter_temp = line.signedWord(0x3E);
    block.word108 = block.word200 = line.bits(kKt17aRange);
    block.word180 = line.word(0x34);
    block.word184 = line.word(0x30);
    block.word188 = line.word(0x32);
    block.word192 = 10000;
    block.word208 = line.bits({0x38, 0, 1});
    block.word212 = line.word(0x3A);
    block.word216 = 100;
}
