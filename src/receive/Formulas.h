#pragma once

// The steps that several decoders share. Precision and order of the arithmetic matter: results are cut to integers,
// and stored files must measure the same wherever they were made.

#include <optional>

#include "model/FramePack.h"
#include "receive/ParmLine.h"
#include "vantrel/expert_frame.h"

/** The value of `adjust_tamb` where the calibration has none. */
constexpr int32_t kDefaultAdjustTamb = 246;

inline float scaled(int32_t nValue, float fDivisor) {
    return static_cast<float>(nValue) / fDivisor;
}

/** The place of a detector gear among the older families' five; gear 0 counts as 1. Nothing above 5. */
std::optional<size_t> gearIndex(int nGear);

struct GearCalibration {
    int32_t nKF;
    int32_t nB0;
};
GearCalibration calibrationOfGear(const CalcParmInfo& calibration, size_t nIndex);

/** Fills the words of `paramMeasure` that come from the calibration, except those that depend on the gear. */
void scaleCalibration(ExpertFrameInfo& records);
/** Sets `nGear` and that gear's `nKF` and `fB0`; an unknown gear keeps the previous two. */
void takeGear(ExpertFrameInfo& records, const ParmLine& line, float fB0Divisor);
/** The temperatures inside the cameras that have them at 0x10, 0x12 and 0x44. */
void takeHeadTemperatures(ParamMeasure& measure, const ParmLine& line);

/** `fillConditions` and the temperatures that every line but the KT12B's and the KT17A's has. */
void fillAnalysisParams(ExpertFrameInfo& records, const ParmLine& line, int16_t nShutterTemp);
/** What a JX-format line changes after `fillAnalysisParams`: both corrections and scaled coefficients. */
void fillJxFormat(ExpertFrameInfo& records, const ParmLine& line);

/** The two corrections, in degrees, for a difference of temperatures inside the camera. */
float linearCorrection(const ParamMeasure& measure, float fDifference);
float squareCorrection(const ParamMeasure& measure, float fDifference);
/** Both corrections in tenths of a degree. */
void setCorrectionsInTenths(ExpertFrameInfo& records, float fDetectorTemp, float fDrift);
/** Gears 1 and 2 hold the detector at a set point; a tenth of its distance from there, times `fScale`, is added. */
void addSetPointCorrection(ExpertFrameInfo& records, float fDetectorTemp, double fScale);
