// The exports of measurement.h. The cameras work in integers: hundredths for the emissivity, otherwise tenths.

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "api/Export.h"
#include "runtime/Text.h"

using namespace api;

namespace {

constexpr float kTenths = 10;
constexpr float kHundredths = 100;
/** The largest factor by which a model family scales B2. */
constexpr float kThousandths = 1000;

constexpr int kMinHumidity = 1;
constexpr int kMaxHumidity = 100;

/** False also for NaN. */
bool fitsInt(float fValue) {
    constexpr float kTwoTo31 = 2147483648.0F;
    return fValue >= -kTwoTo31 && fValue < kTwoTo31;
}

int writeText(Target target, const char* szKey, std::string strValue) {
    return request<MSG_TYPE_SET_CALC_PARM>(target, {{{szKey, std::move(strValue)}}});
}

int writeInt(Target target, const char* szKey, int nValue) {
    return unchanged([&] { return writeText(target, szKey, std::to_string(nValue)); });
}

int writeTenths(Target target, const char* szKey, float fValue) {
    // In single precision 2.3 makes 23; in double precision it would make 22.
    const float fScaled = fValue * kTenths;
    return fitsInt(fScaled) ? writeInt(target, szKey, static_cast<int>(fScaled)) : ZV_KTR_ERROR;
}

template <MsgType N>
int readParm(Target target, const char* szName, void* pValue) {
    if (pValue == nullptr) {
        return ZV_KTR_ERROR;
    }
    return unchanged([&] {
        return request<N>(target,
                          {{{param_key::kParmName, szName}, {param_key::kParmValuePtr, addressToText(pValue)}}});
    });
}

int readAlarmLimit(int nSessionId, const char* szName, float* pLimit) {
    int nTenths = 0;
    if (pLimit == nullptr ||
        readParm<MSG_TYPE_GET_DEVICE_PARM>(bySessionId(nSessionId), szName, &nTenths) != ZV_KTR_OK) {
        return ZV_KTR_ERROR;
    }
    *pLimit = static_cast<float>(nTenths) / kTenths;
    return ZV_KTR_OK;
}

/** A word of the calibration record that the camera's reply leaves out keeps this, so that it does not pass for 0. */
constexpr int32_t kUnread = std::numeric_limits<int32_t>::min();

using CalibrationWord = int32_t CalcParmInfo::*;
constexpr CalibrationWord kMeasureWords[] = {&CalcParmInfo::recvEmiss, &CalcParmInfo::recvDistance,
                                             &CalcParmInfo::recvHumidity, &CalcParmInfo::background_temp,
                                             &CalcParmInfo::bg_temp_flag};

/** Fills the values of `info` that the camera's calibration record holds; false when one of `needed` is not in it. */
bool readCalibration(int nLoginId, std::span<const CalibrationWord> needed, MeasureParmInfo& info) {
    CalcParmInfo unread{};
    for (const CalibrationWord pWord : kMeasureWords) {
        unread.*pWord = kUnread;
    }
    CalcParmInfo record{};
    const int nResult = unchanged([&] {
        return request<MSG_TYPE_GET_MEASURE_PARAM>(byLoginId(nLoginId), {.value = unread, .pOutValue = &record});
    });
    if (nResult != ZV_KTR_OK ||
        std::ranges::any_of(needed, [&](CalibrationWord pWord) { return record.*pWord == kUnread; })) {
        return false;
    }
    info.emiss = static_cast<float>(record.recvEmiss) / kHundredths;
    info.distance = static_cast<float>(record.recvDistance) / kTenths;
    info.humidity = record.recvHumidity;
    info.backgroundTemp = static_cast<float>(record.background_temp) / kTenths;
    info.backgroundTempSwitch = record.bg_temp_flag;
    return true;
}

template <class Value>
int readCalibrationValue(int nLoginId, CalibrationWord pWord, Value MeasureParmInfo::*pField, Value* pValue) {
    MeasureParmInfo info{};
    if (pValue == nullptr || !readCalibration(nLoginId, {&pWord, 1}, info)) {
        return ZV_KTR_ERROR;
    }
    *pValue = info.*pField;
    return ZV_KTR_OK;
}

int callFailed(const char* szExport) {
    logWarning("Call %s failed", szExport);
    return ZV_KTR_ERROR;
}

int readKf(Target target, int* pKf, const char* szExport) {
    const int nResult = unchanged([&] { return query<MSG_TYPE_GET_KF>(target, pKf); });
    return nResult == ZV_KTR_OK ? ZV_KTR_OK : callFailed(szExport);
}

/**
 * Whether one of the reads of `ZV_KTR_SDK_getMeasureParamInfo` would be refused on this thread. The calibration goes
 * to the camera and waits its turn; B2, KF and the VSK gear come with the next frame, which the camera's own frame
 * callback must not wait for.
 */
bool refusesAMeasureParamRead(int nLoginId) {
    const Target target = byLoginId(nLoginId);
    return guarded(true, [&] {
        return refusesHere<MSG_TYPE_GET_MEASURE_PARAM>(target) ||
               refusesHere<MSG_TYPE_GET_CALC_PARM>(target, {{{param_key::kParmName, parm_name::kReadB2}}}) ||
               refusesHere<MSG_TYPE_GET_KF>(target) || refusesHere<MSG_TYPE_GET_VSK_GEAR>(target);
    });
}

}  // namespace

int ZV_KTR_SDK_getMeasureParamInfo(int loginId, MeasureParmInfo* info) {
    MeasureParmInfo values{};
    if (refusesAMeasureParamRead(loginId) || !readCalibration(loginId, kMeasureWords, values) ||
        ZV_KTR_SDK_getB2(loginId, &values.b2, 0) != ZV_KTR_OK ||
        ZV_KTR_SDK_GetGearKfL(loginId, &values.kf) != ZV_KTR_OK ||
        ZV_KTR_SDK_GetVskGearL(loginId, &values.vskGear) != ZV_KTR_OK) {
        return ZV_KTR_ERROR;
    }
    if (info == nullptr) {
        logError("pMeasureParmInfo is NULL");
        return ZV_KTR_ERROR;
    }
    *info = values;
    return ZV_KTR_OK;
}

int ZV_KTR_SDK_setEmiss(int loginId, float emiss, int /*unused*/) {
    if (std::isnan(emiss) || emiss < 0 || emiss > 1) {
        return ZV_KTR_ERROR;
    }
    return writeInt(byLoginId(loginId), parm_name::kEmiss, static_cast<int>(std::lround(emiss * kHundredths)));
}

int ZV_KTR_SDK_getEmiss(int loginId, float* emiss, int /*unused*/) {
    return readCalibrationValue(loginId, &CalcParmInfo::recvEmiss, &MeasureParmInfo::emiss, emiss);
}

int ZV_KTR_SDK_setDistance(int loginId, float distance, int /*unused*/) {
    return writeTenths(byLoginId(loginId), parm_name::kDistance, distance);
}

int ZV_KTR_SDK_getDistance(int loginId, float* distance, int /*unused*/) {
    return readCalibrationValue(loginId, &CalcParmInfo::recvDistance, &MeasureParmInfo::distance, distance);
}

int ZV_KTR_SDK_setHumidity(int loginId, int humidity, int /*unused*/) {
    if (humidity < kMinHumidity || humidity > kMaxHumidity) {
        return ZV_KTR_ERROR;
    }
    return writeInt(byLoginId(loginId), parm_name::kHumidity, humidity);
}

int ZV_KTR_SDK_getHumidity(int loginId, int* humidity, int /*unused*/) {
    return readCalibrationValue(loginId, &CalcParmInfo::recvHumidity, &MeasureParmInfo::humidity, humidity);
}

int ZV_KTR_SDK_setBackgroundTemp(int loginId, float temperature, int /*unused*/) {
    return writeTenths(byLoginId(loginId), parm_name::kBackgroundTemp, temperature);
}

int ZV_KTR_SDK_getBackgroundTemp(int loginId, float* temperature, int /*unused*/) {
    return readCalibrationValue(loginId, &CalcParmInfo::background_temp, &MeasureParmInfo::backgroundTemp, temperature);
}

int ZV_KTR_SDK_setBackgroundTempSwitch(int loginId, int on, int /*unused*/) {
    return unchanged(
        [&] { return sendDownloadCmd(byLoginId(loginId), device_command::kBackgroundTempSwitch, on > 0 ? "1" : "0"); });
}

int ZV_KTR_SDK_getBackgroundTempSwitch(int loginId, int* on, int /*unused*/) {
    return readCalibrationValue(loginId, &CalcParmInfo::bg_temp_flag, &MeasureParmInfo::backgroundTempSwitch, on);
}

int ZV_KTR_SDK_setB2(int loginId, float b2, int /*unused*/) {
    if (!fitsInt(b2 * kThousandths)) {
        return ZV_KTR_ERROR;
    }
    return unchanged([&] { return writeText(byLoginId(loginId), parm_name::kWriteB2, formatString("%f", b2)); });
}

int ZV_KTR_SDK_getB2(int loginId, float* b2, int /*unused*/) {
    float fB2 = 0;
    if (b2 == nullptr || readParm<MSG_TYPE_GET_CALC_PARM>(byLoginId(loginId), parm_name::kReadB2, &fB2) != ZV_KTR_OK) {
        return callFailed(__func__);
    }
    *b2 = fB2;
    return ZV_KTR_OK;
}

int ZV_KTR_SDK_saveB2(int loginId, int /*unused*/) {
    return unchanged([&] { return sendDownloadCmd(byLoginId(loginId), device_command::kSaveCalcParm, "1"); });
}

int ZV_KTR_SDK_saveCalcParm(int loginId, int unused) {
    return ZV_KTR_SDK_saveB2(loginId, unused);
}

int ZV_KTR_SDK_SaveParam(int sessionId) {
    return unchanged([&] { return sendDownloadCmd(bySessionId(sessionId), device_command::kSaveCalcParm); });
}

int ZV_KTR_SDK_GetDetectorGear(int sessionId, int* gear) {
    return unchanged([&] { return query<MSG_TYPE_DETECTOR_GEAR>(bySessionId(sessionId), gear); });
}

int ZV_KTR_SDK_GetGearKf(int sessionId, int* kf) {
    return readKf(bySessionId(sessionId), kf, __func__);
}

int ZV_KTR_SDK_GetGearKfL(int loginId, int* kf) {
    return readKf(byLoginId(loginId), kf, __func__);
}

int ZV_KTR_SDK_SetGearKf(int sessionId, int kf) {
    int nGear = 0;
    if (ZV_KTR_SDK_GetDetectorGear(sessionId, &nGear) != ZV_KTR_OK) {
        return ZV_KTR_ERROR;
    }
    return writeInt(bySessionId(sessionId), parm_name::keyOfGear(parm_name::kKfOfGear, nGear), kf);
}

int ZV_KTR_SDK_GetVskGear(int sessionId, int* gear) {
    return unchanged([&] { return query<MSG_TYPE_GET_VSK_GEAR>(bySessionId(sessionId), gear); });
}

int ZV_KTR_SDK_GetVskGearL(int loginId, int* gear) {
    return unchanged([&] { return query<MSG_TYPE_GET_VSK_GEAR>(byLoginId(loginId), gear); });
}

int ZV_KTR_SDK_SetVskGear(int sessionId, int gear) {
    return writeInt(bySessionId(sessionId), parm_name::kVskGear, gear);
}

int ZV_KTR_SDK_SetDeviceAlarmState(int sessionId, int state) {
    return writeInt(bySessionId(sessionId), parm_name::kWriteAlarmState, state);
}

int ZV_KTR_SDK_GetDeviceAlarmState(int sessionId, int* state) {
    return readParm<MSG_TYPE_GET_DEVICE_PARM>(bySessionId(sessionId), parm_name::kReadAlarmState, state);
}

int ZV_KTR_SDK_SetDeviceAlarmMax(int sessionId, float limit) {
    return writeTenths(bySessionId(sessionId), parm_name::kAlarmMax, limit);
}

int ZV_KTR_SDK_GetDeviceAlarmMax(int sessionId, float* limit) {
    return readAlarmLimit(sessionId, parm_name::kAlarmMax, limit);
}

int ZV_KTR_SDK_SetDeviceAlarmMin(int sessionId, float limit) {
    return writeTenths(bySessionId(sessionId), parm_name::kAlarmMin, limit);
}

int ZV_KTR_SDK_GetDeviceAlarmMin(int sessionId, float* limit) {
    return readAlarmLimit(sessionId, parm_name::kAlarmMin, limit);
}
