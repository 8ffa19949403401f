#include "receive/Formulas.h"

#include "receive/CurveTable.h"
#include "runtime/Numbers.h"

namespace {

constexpr double kGear1SetPoint = 3.0;
constexpr double kGear2SetPoint = 23.0;

}  // namespace

std::optional<size_t> gearIndex(int nGear) {
    const size_t nIndex = std::max(nGear, 1) - 1;
    return nIndex < CurveTable::kGears ? std::optional(nIndex) : std::nullopt;
}

GearCalibration calibrationOfGear(const CalcParmInfo& calibration, size_t nIndex) {
    const GearCalibration aGears[] = {{calibration.recvKF0, calibration.recvB00},
                                      {calibration.recvKF1, calibration.recvB01},
                                      {calibration.recvKF2, calibration.recvB02},
                                      {calibration.recvKF3, calibration.recvB03},
                                      {calibration.recvKF4, calibration.recvB04}};
    return aGears[nIndex];
}

void scaleCalibration(ExpertFrameInfo& records) {
    const CalcParmInfo& calibration = records.calcParmInfo;
    ParamMeasure& measure = records.paramMeasure;
    measure.nEmiss = measure.nEmissivity = static_cast<uint16_t>(calibration.recvEmiss);
    measure.nBgTempSwitch = calibration.bg_temp_flag;
    measure.nBgTemp = static_cast<int16_t>(calibration.background_temp);
    measure.nHumidity = static_cast<uint16_t>(calibration.recvHumidity);
    measure.nDistance = static_cast<uint16_t>(calibration.recvDistance);
    measure.fK1 = static_cast<float>(calibration.recvK1);
    measure.fK2 = scaled(calibration.recvK2, 1000);
    measure.fK3 = scaled(calibration.recvK3, 1000);
    measure.fK4 = scaled(calibration.recvK4, 1000);
    measure.fB2 = scaled(calibration.recvB2, 100);
    measure.fDisA0 = scaled(calibration.recvDis_a0, 1e9F);
    measure.fDisA1 = scaled(calibration.recvDis_a1, 1e8F);
    measure.fDisB0 = scaled(calibration.recvDis_b0, 10000);
    measure.fDisB1 = scaled(calibration.recvDis_b1, 1000);
    measure.fDisC0 = scaled(calibration.recvDis_c0, 100);
    measure.fDisC1 = scaled(calibration.recvDis_c1, 10);
}

void takeGear(ExpertFrameInfo& records, const ParmLine& line, float fB0Divisor) {
    ParamMeasure& measure = records.paramMeasure;
    measure.nGear = static_cast<int16_t>(line.bits(ParmLine::kGear));
    if (const auto nIndex = gearIndex(measure.nGear)) {
        const GearCalibration gear = calibrationOfGear(records.calcParmInfo, *nIndex);
        measure.nKF = static_cast<uint16_t>(gear.nKF);
        measure.fB0 = scaled(gear.nB0, fB0Divisor);
    }
}

void takeHeadTemperatures(ParamMeasure& measure, const ParmLine& line) {
    measure.nAuxTemp = line.word(0x10);
    measure.nChangedRtemp = line.signedWord(0x12);
    measure.nJpmTemp = line.word(0x20);
    measure.nShutterTemp = line.signedWord(0x44);
    measure.fAmbientTemp = line.degrees(0x44);
    measure.nAmbientTemp = -1;
}

void fillAnalysisParams(ExpertFrameInfo& records, const ParmLine& line, int16_t nShutterTemp) {
    fillConditions(records);
    Y16ParmBasicData& block = records.parmBasicData;
    block.reflectT = block.ambient = line.signedWord(0x56);
    block.adjust_tamb = kDefaultAdjustTamb;
    block.Shutter_temp = nShutterTemp;
    block.JpmTemp = line.signedWord(0x20);
    block.ChangedRtemp = 0;
}

void fillJxFormat(ExpertFrameInfo& records, const ParmLine& line) {
    const ParamMeasure& measure = records.paramMeasure;
    Y16ParmBasicData& block = records.parmBasicData;
    const double fDifference = measure.fAmbientTemp - block.Shutter_temp / 10.0;
    block.Correction1 = truncateToInt(fDifference * measure.fK2 + measure.fB0);
    block.Correction2 = truncateToInt(squareCorrection(measure, static_cast<float>(truncateToInt(fDifference))));
    block.K1 = truncateToInt(measure.fK1);
    block.K3 = truncateToInt(measure.fK3);
    block.K4 = truncateToInt(measure.fK4);
    block.B2 = truncateToInt(measure.fB2);
    block.JpmTempShutter = line.word(0x74);
    block.ChangedRtemp = line.word(0x76);
}

float linearCorrection(const ParamMeasure& measure, float fDifference) {
    return fDifference * measure.fK2 + measure.fB0;
}

float squareCorrection(const ParamMeasure& measure, float fDifference) {
    return measure.fK3 * fDifference * fDifference + measure.fK4 * fDifference + measure.fB2;
}

void setCorrectionsInTenths(ExpertFrameInfo& records, float fDetectorTemp, float fDrift) {
    const ParamMeasure& measure = records.paramMeasure;
    Y16ParmBasicData& block = records.parmBasicData;
    block.Correction1 = truncateToInt(linearCorrection(measure, measure.fShutterTemp - fDetectorTemp) * 10);
    block.Correction2 = truncateToInt(squareCorrection(measure, fDrift) * 10);
}

void addSetPointCorrection(ExpertFrameInfo& records, float fDetectorTemp, double fScale) {
    const int nGear = records.paramMeasure.nGear;
    if (nGear == 1 || nGear == 2) {
        const double fDistance = fDetectorTemp - (nGear == 1 ? kGear1SetPoint : kGear2SetPoint);
        int32_t& nCorrection = records.parmBasicData.Correction2;
        nCorrection = truncateToInt(nCorrection + fDistance * 0.1 * fScale);
    }
}
