#include "receive/OlderDecoders.h"

#include "receive/Formulas.h"
#include "receive/LineFields.h"
#include "runtime/Numbers.h"

namespace {

constexpr int kShutterEvent = 1;
constexpr LineBits kKt12bFocusing{0x6E, 0, 1};
constexpr size_t kRecordChangedRtemp = 0x114;

/** Month and day of the FPGA version. The 800 x 600 firmware of 30 October reports hundredths of a degree. */
constexpr LineBits kFirmwareDay{0x22, 0, 12};
constexpr int kFirmwareInHundredths = 0x0A1E;

// The first two replace common fields.
// clang-format off
constexpr LineField kJx2Fields[] = {
    {0xB4, 32, {0x28, 0, 4}},       {0xB8, 32, {0x28, 5, 11}},      {0x124, 32, {0x62}},
    {0x128, 32, {0x64, 0, 4}},      {0x12C, 32, {0x64, 4, 4}},      {0x130, 32, {0x65, 0, 4}},
    {0x134, 32, {0x65, 4, 4}},      {0x138, 32, {0x66, 0, 1}},      {0x13C, 32, {0x66, 1, 1}},
    {0x140, 32, {0x66, 2, 1}},      {0x144, 32, {0x68}},            {0x148, 32, {0x6A}},
    {0x14C, 32, {0x6C}},            {0x150, 32, {0x6E}},            {0x154, 32, {0x70, 0, 1}},
    {0x158, 32, {0x71, 0, 8}},      {0x15C, 32, {0x72, 0, 8}},      {0x160, 32, {0x73, 0, 8}},
    {0x164, 16, {0x74}},            {0x166, 16, {0x76}},            {0x178, 32, {0x78, 0, 8}},
    {0x180, 32, {0x66, 3, 1}},      {0x184, 32, {0x66, 6, 1}},      {0x188, 32, {0x66, 4, 2}},
    {0x190, 32, {0x7A}},            {0x194, 32, {0x7C, 0, 8}},
};
// clang-format on

/** The measurement parameters and the record as the JX, JX2 and KT12B cameras have them. */
void takeJxLine(ExpertFrameInfo& records, const ParmLine& line) {
    ParamMeasure& measure = records.paramMeasure;
    measure.nJpmTemp = line.word(0x20);
    measure.nAuxTemp = line.word(0x44);
    measure.nChangedRtemp = line.signedWord(0x50);
    measure.nShutterTemp = line.signedWord(0x52);
    measure.fShutterTemp = line.degrees(0x52);
    measure.nAmbientTemp = line.signedWord(0x56);
    measure.fAmbientTemp = line.degrees(0x56);
    takeGear(records, line, 10);
    copyCommonFields(line, measure, records.measureData);
}

}  // namespace

void JxDecoder::decodeLine(const ParmLine& line) {
    const ParamMeasure& measure = m_records.paramMeasure;
    Y16ParmBasicData& block = m_records.parmBasicData;
    takeJxLine(m_records, line);
    fillAnalysisParams(m_records, line, measure.nShutterTemp);
    if (line.isJxFormat()) {
        fillJxFormat(m_records, line);
    } else {
        block.Correction1 = truncateToInt(linearCorrection(measure, measure.fAmbientTemp - line.degrees(0x50)));
        block.Correction2 = truncateToInt(squareCorrection(measure, measure.fAmbientTemp - measure.fShutterTemp));
    }
}

void Jx2Decoder::decodeLine(const ParmLine& line) {
    JxDecoder::decodeLine(line);
    RgbAndMeasureData& record = m_records.measureData;
    copyLineFields(line, kJx2Fields, record);
    setRecordWord(record, kRecordChangedRtemp, 32, m_records.paramMeasure.nChangedRtemp);
    record.bTypeKnown = 1;
    record.bJX2Line = line.isJxFormat() ? 0 : 1;
    if (!line.isJxFormat()) {
        m_records.parmBasicData.ChangedRtemp = m_records.paramMeasure.nChangedRtemp;
    }
}

void Net640x480Decoder::decodeLine(const ParmLine& line) {
    ParamMeasure& measure = m_records.paramMeasure;
    takeHeadTemperatures(measure, line);
    measure.nStateWord = line.word(0x14);
    measure.fShutterTemp = line.degrees(0x52);
    takeGear(m_records, line, 100);
    copyCommonFields(line, measure, m_records.measureData);
    if (!m_fReferenceTemp || line.bits(ParmLine::kShuttering) == kShutterEvent) {
        m_fReferenceTemp = line.degrees(0x10);
    }

    fillAnalysisParams(m_records, line, line.signedWord(0x52));
    if (line.isJxFormat()) {
        fillJxFormat(m_records, line);
    } else {
        setCorrectionsInTenths(m_records, line.degrees(0x12), line.degrees(0x10) - *m_fReferenceTemp);
        addSetPointCorrection(m_records, line.degrees(0x12), 10);
    }
}

void Kt12bDecoder::decodeLine(const ParmLine& line) {
    ParamMeasure& measure = m_records.paramMeasure;
    const CalcParmInfo& calibration = m_records.calcParmInfo;
    takeJxLine(m_records, line);
    m_records.measureData.nFocusing = line.bits(kKt12bFocusing);
    const GearCalibration gear = calibrationOfGear(calibration, gearIndex(measure.nGear).value_or(0));
    measure.fB0 = scaled(gear.nB0, 10);

    Y16ParmBasicData& block = m_records.parmBasicData;
    block.emiss = calibration.recvEmiss;
    block.rel_hum = calibration.recvHumidity;
    block.distance = calibration.recvDistance;
    block.reflectT = calibration.background_temp;
    block.ambient = block.word180 = block.word188 = line.signedWord(0x52);
    block.Shutter_temp = block.word184 = line.signedWord(0x56);
    block.K_F = gear.nKF;
    block.B0 = gear.nB0;
    block.Distance_a0 = calibration.recvDis_a0;
    block.Distance_a1 = calibration.recvDis_a1;
    block.K1 = calibration.recvK1;
    block.K2 = calibration.recvK2;
    block.K3 = calibration.recvK3;
    block.K4 = calibration.recvK4;
    block.B2 = calibration.recvB2;
}

void Net800x600Decoder::decodeLine(const ParmLine& line) {
    const int nDivisor = line.bits(kFirmwareDay) == kFirmwareInHundredths ? 10 : 1;
    const auto tenths = [&](size_t nOffset) { return static_cast<int16_t>(line.signedWord(nOffset) / nDivisor); };
    const auto degrees = [&](size_t nOffset) { return line.degrees(nOffset) / static_cast<float>(nDivisor); };

    ParamMeasure& measure = m_records.paramMeasure;
    takeHeadTemperatures(measure, line);
    measure.nShutterTemp = tenths(0x44);
    measure.fAmbientTemp = scaled(measure.nShutterTemp, 10);
    measure.fShutterTemp = degrees(0x52);
    takeGear(m_records, line, 100);
    copyCommonFields(line, measure, m_records.measureData);
    setRecordWord(m_records.measureData, kRecordShutterTemp, 16, tenths(0x52));

    fillAnalysisParams(m_records, line, tenths(0x52));
    if (line.isJxFormat()) {
        fillJxFormat(m_records, line);
    } else {
        setCorrectionsInTenths(m_records, degrees(0x12), degrees(0x10) - degrees(0x54));
        addSetPointCorrection(m_records, degrees(0x12), 1);
    }
}
