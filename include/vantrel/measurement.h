/*
 * The parameters by which raw values become temperatures, and the camera's temperature alarm. Temperatures are in
 * degrees Celsius. The rules at the top of control.h apply.
 */
#ifndef VANTREL_MEASUREMENT_H
#define VANTREL_MEASUREMENT_H

#include "base.h"
#include "constants.h"

typedef struct MeasureParmInfo {
    float emiss;
    float distance;
    int32_t humidity;
    float backgroundTemp;
    int32_t backgroundTempSwitch;
    float b2;
    int32_t kf;
    int32_t vskGear;
} MeasureParmInfo;
ZV_KTR_SIZE(MeasureParmInfo, 32);

/**
 * Reads all of the record's values, in four requests; it fails on a family that does not offer
 * `ZV_KTR_FUNCTION_GET_VSK_GEAR`. Failure: `ZV_KTR_ERROR`, with the record untouched.
 */
ZV_KTR_API int ZV_KTR_SDK_getMeasureParamInfo(int loginId, MeasureParmInfo* info);

/* ---- Failure of a `set` function: general. Of a `get` function: `ZV_KTR_ERROR`, with the variable untouched. ---- */

/** The emissivity, 0 to 1, rounded to hundredths. */
ZV_KTR_API int ZV_KTR_SDK_setEmiss(int loginId, float emiss, int unused);
ZV_KTR_API int ZV_KTR_SDK_getEmiss(int loginId, float* emiss, int unused);

/** The distance in metres, cut to tenths. */
ZV_KTR_API int ZV_KTR_SDK_setDistance(int loginId, float distance, int unused);
ZV_KTR_API int ZV_KTR_SDK_getDistance(int loginId, float* distance, int unused);

/** The relative humidity, 1 to 100 percent. */
ZV_KTR_API int ZV_KTR_SDK_setHumidity(int loginId, int humidity, int unused);
ZV_KTR_API int ZV_KTR_SDK_getHumidity(int loginId, int* humidity, int unused);

/** The reflected temperature, cut to tenths. */
ZV_KTR_API int ZV_KTR_SDK_setBackgroundTemp(int loginId, float temperature, int unused);
ZV_KTR_API int ZV_KTR_SDK_getBackgroundTemp(int loginId, float* temperature, int unused);

/** Whether the camera uses the reflected temperature: any value above 0 is on. */
ZV_KTR_API int ZV_KTR_SDK_setBackgroundTempSwitch(int loginId, int on, int unused);
ZV_KTR_API int ZV_KTR_SDK_getBackgroundTempSwitch(int loginId, int* on, int unused);

/** The calibration offset B2. Reading it waits for the next frame; device type 13 does not report it and reads 0. */
ZV_KTR_API int ZV_KTR_SDK_setB2(int loginId, float b2, int unused);
ZV_KTR_API int ZV_KTR_SDK_getB2(int loginId, float* b2, int unused);

/** Three names for one command: the camera keeps its parameters over a restart. Failure: general. */
ZV_KTR_API int ZV_KTR_SDK_saveB2(int loginId, int unused);
ZV_KTR_API int ZV_KTR_SDK_saveCalcParm(int loginId, int unused);
ZV_KTR_API int ZV_KTR_SDK_SaveParam(int sessionId);

/* ---- Gears: each read waits for the next frame, and may write its variable also when it fails ---- */

/** The gear that the detector has chosen. Failure: general. */
ZV_KTR_API int ZV_KTR_SDK_GetDetectorGear(int sessionId, int* gear);

/** The correction factor KF of that gear. Failure: `ZV_KTR_ERROR`. */
ZV_KTR_API int ZV_KTR_SDK_GetGearKf(int sessionId, int* kf);
ZV_KTR_API int ZV_KTR_SDK_GetGearKfL(int loginId, int* kf);

/** Reads the gear and writes its KF. Failure: `ZV_KTR_ERROR` when the gear cannot be read, otherwise general. */
ZV_KTR_API int ZV_KTR_SDK_SetGearKf(int sessionId, int kf);

/** The measure range, by its position from 0 in `DeviceInfo::VskGearDesc`. Failure: general. */
ZV_KTR_API int ZV_KTR_SDK_GetVskGear(int sessionId, int* gear);
ZV_KTR_API int ZV_KTR_SDK_GetVskGearL(int loginId, int* gear);
ZV_KTR_API int ZV_KTR_SDK_SetVskGear(int sessionId, int gear);

/* ---- The camera's temperature alarm ---- */

/** 1 when it is on. Failure: general. */
ZV_KTR_API int ZV_KTR_SDK_SetDeviceAlarmState(int sessionId, int state);
ZV_KTR_API int ZV_KTR_SDK_GetDeviceAlarmState(int sessionId, int* state);

/**
 * Its limits, cut to tenths; the newer families keep whole degrees. Failure of a write: general. Of a read:
 * `ZV_KTR_ERROR`.
 */
ZV_KTR_API int ZV_KTR_SDK_SetDeviceAlarmMax(int sessionId, float limit);
ZV_KTR_API int ZV_KTR_SDK_GetDeviceAlarmMax(int sessionId, float* limit);
ZV_KTR_API int ZV_KTR_SDK_SetDeviceAlarmMin(int sessionId, float limit);
ZV_KTR_API int ZV_KTR_SDK_GetDeviceAlarmMin(int sessionId, float* limit);

#endif
