// The exports of identity.h.

#include <cstdio>
#include <cstring>

#include "api/Export.h"
#include "runtime/Text.h"

using namespace api;

static_assert(sizeof VANTREL_VERSION == ZV_KTR_SDK_VERSION_SIZE);
static_assert(payload::TextQuery::kSize == ZV_KTR_TEXT_SIZE);

namespace {

template <MsgType N>
int readText(int nLoginId, char* szText, int nFailure) {
    if (szText == nullptr) {
        return nFailure;
    }
    return collapsed(nFailure, [&] { return request<N>(byLoginId(nLoginId), {.pOutText = szText}); });
}

}  // namespace

int ZV_KTR_SDK_GetSDKVersion(int /*unused*/, char* version) {
    if (version == nullptr) {
        return ZV_KTR_ERROR;
    }
    std::memcpy(version, VANTREL_VERSION, ZV_KTR_SDK_VERSION_SIZE);
    return ZV_KTR_OK;
}

int ZV_KTR_SDK_SupportFunction(int devType, int nPullDataType, int key) {
    const DeviceVariant* pVariant = findVariant(devType);
    return pVariant != nullptr && pVariant->pDFS->isSupported(key, nPullDataType) ? 1 : 0;
}

int ZV_KTR_SDK_GetArmVersion(int loginId, char* version, int /*unused*/) {
    if (!hasServiceCore()) {
        return ZV_KTR_ERROR_GET_VERSION;
    }
    logPlain("ZV_KTR_SDK_GetArmVersion");
    const int nResult = readText<MSG_TYPE_GET_ARM_VERSION>(loginId, version, ZV_KTR_ERROR_GET_VERSION);
    if (nResult == ZV_KTR_OK) {
        logPlain("ZV_KTR_SDK_GetArmVersion return");
    }
    return nResult;
}

int ZV_KTR_SDK_GetFpgaVersion(int loginId, char* version, int /*unused*/) {
    return readText<MSG_TYPE_GET_FPGA_VERSION>(loginId, version, ZV_KTR_ERROR_GET_VERSION);
}

int ZV_KTR_SDK_GetDeviceVersion(int loginId, char* version, int unused) {
    if (version == nullptr) {
        return ZV_KTR_ERROR_GET_VERSION;
    }
    char szArm[ZV_KTR_TEXT_SIZE] = {};
    char szFpga[ZV_KTR_TEXT_SIZE] = {};
    const bool bArm = ZV_KTR_SDK_GetArmVersion(loginId, szArm, unused) == ZV_KTR_OK;
    const bool bFpga = ZV_KTR_SDK_GetFpgaVersion(loginId, szFpga, unused) == ZV_KTR_OK;
    if (!bArm && !bFpga) {
        return ZV_KTR_ERROR_GET_VERSION;
    }
    std::snprintf(version, ZV_KTR_DEVICE_VERSION_SIZE, "%s%s%s", szArm, bArm ? " " : "", szFpga);
    return ZV_KTR_OK;
}

int ZV_KTR_SDK_GetDeviceSerialNumber(int loginId, char* serialNumber, int /*unused*/) {
    return readText<MSG_TYPE_GET_DEVICE_SERIAL_NUMBER>(loginId, serialNumber, ZV_KTR_ERROR_GET_SERIAL_NUMBER);
}

int ZV_KTR_SDK_GetDeviceInfo(int loginId, DeviceInfo* info, int /*unused*/) {
    if (!hasServiceCore() || info == nullptr) {
        return ZV_KTR_ERROR_GET_DEVICE_INFO;
    }
    logPlain("ZV_KTR_SDK_GetDeviceInfo");
    // The version goes to the camera and waits its turn; the rest comes with the next frame, which the camera's own
    // frame callback must not wait for.
    if (guarded(true, [&] { return refusesHere<MSG_TYPE_DEVICE_INFO>(byLoginId(loginId)); })) {
        logError("MSG_TYPE_DEVICE_INFO failed.");
        return ZV_KTR_ERROR_GET_DEVICE_INFO;
    }
    char szArm[ZV_KTR_TEXT_SIZE] = {};
    if (ZV_KTR_SDK_GetArmVersion(loginId, szArm, 0) != ZV_KTR_OK) {
        logError("ZV_KTR_SDK_GetArmVersion failed.");
    }
    return collapsed(ZV_KTR_ERROR_GET_DEVICE_INFO, [&] {
        DeviceInfo answer{};
        if (query<MSG_TYPE_DEVICE_INFO>(byLoginId(loginId), &answer) != ZV_KTR_OK) {
            logError("MSG_TYPE_DEVICE_INFO failed.");
            return ZV_KTR_ERROR;
        }
        setFieldText(answer.Version, formatString("%s %s", szArm, answer.Version));
        logPlain("deviceInfo.DevType=%d", answer.DevType);
        *info = answer;
        return ZV_KTR_OK;
    });
}
