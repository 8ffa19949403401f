// The exports of the compact interface.

#include <vector>

#include "api/Export.h"
#include "api/compact/Vantrel2Impl.h"
#include "runtime/Text.h"

namespace {

Vantrel2Impl& impl() {
    return Vantrel2Impl::instance();
}

/** The result of an export that has no failure number. */
int resultOf(int nMainResult) {
    return nMainResult == ZV_KTR_OK ? LIVE_STREAM_OK : LIVE_STREAM_FAILED;
}

/** Runs `fnBody`, which says whether it succeeded. */
template <class Body>
int attempt(int nFailure, Body fnBody) {
    if (api::guarded(false, fnBody, "the compact interface")) {
        return LIVE_STREAM_OK;
    }
    impl().setLastError(nFailure);
    return LIVE_STREAM_FAILED;
}

/** Calls a function of the main interface. */
template <class Target, class... Args>
int call(int nFailure, Target fnTarget, Args... args) {
    return attempt(nFailure, [&] { return fnTarget(args...) == ZV_KTR_OK; });
}

template <class Body>
int withDevice(int nFailure, const Vantrel2Impl::Device& pDevice, Body fnBody) {
    return attempt(nFailure, [&] { return pDevice && fnBody(*pDevice); });
}

/** `call` with the camera's login id in front of the arguments. */
template <class Target, class... Args>
int byLogin(int nFailure, const char* szIp, Target fnTarget, Args... args) {
    return withDevice(nFailure, impl().findDeviceByIp(szIp),
                      [&](DeviceMedia& device) { return fnTarget(device.loginHandle(), args...) == ZV_KTR_OK; });
}

/** `call` with the camera's session id in front of the arguments. */
template <class Target, class... Args>
int bySession(int nFailure, const Vantrel2Impl::Device& pDevice, Target fnTarget, Args... args) {
    return withDevice(nFailure, pDevice,
                      [&](DeviceMedia& device) { return fnTarget(device.streamHandle(), args...) == ZV_KTR_OK; });
}

template <class Target, class... Args>
int bySession(int nFailure, const char* szIp, Target fnTarget, Args... args) {
    return bySession(nFailure, impl().findDeviceByIp(szIp), fnTarget, args...);
}

/** Writes no more of the caller's buffer than the text needs. */
void copyText(char* szBuffer, std::string_view text) {
    szBuffer[text.copy(szBuffer, text.size())] = '\0';
}

struct Search {
    LiveStreamSearchCallback fnCallback;
    void* pUserData;
};

void onSearchDevice(const DeviceInfo* pList, int nCount, void* pSearch) {
    std::vector<LiveStreamDeviceInfo> vecFound;
    for (const DeviceInfo& info : std::span(pList, nCount)) {
        LiveStreamDeviceInfo& found = vecFound.emplace_back();
        setFieldText(found.Ip, fieldText(info.Ip));
        setFieldText(found.NetMask, fieldText(info.NetMask));
        setFieldText(found.Mac, fieldText(info.Mac));
        setFieldText(found.GateWay, fieldText(info.GateWay));
    }
    if (const Search& search = *static_cast<Search*>(pSearch); search.fnCallback != nullptr) {
        search.fnCallback(vecFound.empty() ? nullptr : vecFound.data(), nCount, search.pUserData);
    }
}

}  // namespace

int LiveStream_GetLastError() {
    return impl().lastError();
}

int LiveStream_GetSDKVersion(char* version) {
    return resultOf(ZV_KTR_SDK_GetSDKVersion(0, version));
}

int LiveStream_StartSearchDevice(LiveStreamSearchCallback callback, void* userData) {
    Search search{callback, userData};
    return resultOf(ZV_KTR_SDK_StartSearchDevice(onSearchDevice, &search));
}

int LiveStream_ChangeDeviceAddress(const char* newIp, const char* netMask, const char* gateway, const char* dns,
                                   const char* oldIp) {
    return call(LIVE_STREAM_ERROR_CHANGE_ADDRESS, ZV_KTR_SDK_ChangeDeviceAddressWithoutConnection, newIp, netMask,
                gateway, dns, oldIp, false);
}

// The stream

int LiveStream_OpenStream(const char* ip, void* window, LiveStreamPacketCallback packetCallback,
                          LiveStreamFrameCallback frameCallback, LiveStreamStatusCallback statusCallback,
                          void* /*unused*/) {
    Vantrel2Impl::Device pDevice;
    attempt(LIVE_STREAM_ERROR_OPEN, [&] {
        pDevice = impl().openStream(ip, {window, packetCallback, frameCallback, statusCallback});
        return pDevice != nullptr;
    });
    return pDevice ? pDevice->streamHandle() : LIVE_STREAM_FAILED;
}

int LiveStream_CloseStream(int stream) {
    return attempt(LIVE_STREAM_ERROR_CLOSE, [&] { return impl().closeStream(stream); });
}

int LiveStream_GetDeviceInfo(int* width, int* height) {
    return withDevice(LIVE_STREAM_ERROR_DEVICE_INFO, impl().device(), [&](DeviceMedia& device) {
        if (width == nullptr || height == nullptr) {
            return false;
        }
        *width = device.deviceInfo().Width;
        *height = device.deviceInfo().Height;
        return true;
    });
}

int LiveStream_DecodeH264Stream(const LiveStreamPacket* packet, void* window) {
    return withDevice(LIVE_STREAM_ERROR_DECODE, impl().device(), [&](DeviceMedia& device) {
        return packet != nullptr && packet->data != nullptr && packet->size >= 0 &&
               device.decodeH264({packet->data, static_cast<size_t>(packet->size)}, window);
    });
}

int LiveStream_StopDecodeH264Stream() {
    return withDevice(LIVE_STREAM_ERROR_STOP_DECODE, impl().device(), [](DeviceMedia& device) {
        device.stopDecodeH264();
        return true;
    });
}

int LiveStream_QueryVersionInfo(const char* ip, char* first, char* second) {
    return withDevice(LIVE_STREAM_ERROR_VERSION, impl().findDeviceByIp(ip), [&](DeviceMedia& device) {
        char szVersion[ZV_KTR_DEVICE_VERSION_SIZE]{};
        if (first == nullptr || second == nullptr ||
            ZV_KTR_SDK_GetDeviceVersion(device.loginHandle(), szVersion, 0) != ZV_KTR_OK) {
            return false;
        }
        const std::string_view version = fieldText(szVersion);
        const size_t nBlank = version.find(' ');
        copyText(first, version.substr(0, nBlank));
        copyText(second, nBlank == std::string_view::npos ? version : version.substr(nBlank + 1));
        return true;
    });
}

int LiveStream_GetDeviceSerialNumber(const char* ip, char* serialNumber) {
    return byLogin(LIVE_STREAM_ERROR_SERIAL_NUMBER, ip, ZV_KTR_SDK_GetDeviceSerialNumber, serialNumber, 0);
}

// Files

int LiveStream_Slap(const char* file, int stream) {
    return bySession(LIVE_STREAM_ERROR_SNAPSHOT, impl().findDeviceByStream(stream), ZV_KTR_SDK_SnapPictureUniform, file,
                     /*fullPath=*/true, /*withImage=*/true, /*withTemp=*/true, nullptr, nullptr);
}

int LiveStream_ScopeStart(const char* file) {
    return bySession(LIVE_STREAM_ERROR_START_RECORD, impl().device(), ZV_KTR_SDK_StartRecordAvi, file);
}

int LiveStream_ScopeStop() {
    return bySession(LIVE_STREAM_ERROR_STOP_RECORD, impl().device(), ZV_KTR_SDK_StopRecordAvi);
}

int LiveStream_GetTempPictureDemension(const char* file, int* width, int* height) {
    return resultOf(ZV_KTR_SDK_GetTempPictureDemension(file, width, height));
}

int LiveStream_GetPointTemperatureFromPicture(const char* file, int x, int y, float* temperature) {
    return call(LIVE_STREAM_ERROR_READ_PICTURE, ZV_KTR_SDK_GetPointTemperatureFromPicture, file, x, y, temperature);
}

int LiveStream_GetGlobalTemperatureFromPicture(const char* file, float* matrix) {
    return call(LIVE_STREAM_ERROR_READ_PICTURE, ZV_KTR_SDK_GetGlobalTemperatureFromPicture, file, matrix);
}

int LiveStream_GetRectTemperatureFromPicture(const char* file, int x, int y, int width, int height,
                                             PictureTempPoint* maximum, PictureTempPoint* minimum, float* average) {
    return call(LIVE_STREAM_ERROR_READ_PICTURE, ZV_KTR_SDK_GetRectTemperatureFromPicture, file, x, y, width, height,
                maximum, minimum, average);
}

// Commands

int LiveStream_GetSteppingMotorPosition(const char* ip) {
    int nPosition = 0;
    const int nResult = byLogin(LIVE_STREAM_ERROR_GET_MOTOR_POS, ip, ZV_KTR_SDK_getMotorPostition, &nPosition, 0);
    return nResult == LIVE_STREAM_OK ? nPosition : nResult;
}

int LiveStream_Shutter(const char* ip) {
    return byLogin(LIVE_STREAM_ERROR_SHUTTER, ip, ZV_KTR_SDK_Shutter, 0);
}

int LiveStream_EnableShutter(const char* ip) {
    return byLogin(LIVE_STREAM_ERROR_ENABLE_SHUTTER, ip, ZV_KTR_SDK_EnableShutter, 0);
}

int LiveStream_DisableShutter(const char* ip) {
    return byLogin(LIVE_STREAM_ERROR_DISABLE_SHUTTER, ip, ZV_KTR_SDK_DisableShutter, 0);
}

int LiveStream_SetShutterTime(const char* ip, int time) {
    return byLogin(LIVE_STREAM_ERROR_SHUTTER_TIME, ip, ZV_KTR_SDK_SetShutterTime, time, 0);
}

int LiveStream_Palette(const char* ip, int palette) {
    return bySession(LIVE_STREAM_ERROR_PALETTE, ip, ZV_KTR_SDK_SetPalette, palette, 0);
}

int LiveStream_NearFocus(const char* ip) {
    return bySession(LIVE_STREAM_ERROR_NEAR_FOCUS, ip, ZV_KTR_SDK_FocusNear);
}

int LiveStream_FarFocus(const char* ip) {
    return bySession(LIVE_STREAM_ERROR_FAR_FOCUS, ip, ZV_KTR_SDK_FocusFar);
}

int LiveStream_AutoFocus(const char* ip) {
    return bySession(LIVE_STREAM_ERROR_AUTO_FOCUS, ip, ZV_KTR_SDK_FocusAuto);
}

int LiveStream_StopFocus(const char* ip) {
    return bySession(LIVE_STREAM_ERROR_STOP_FOCUS, ip, ZV_KTR_SDK_FocusStop);
}

int LiveStream_SetSteppingMotorPosition(const char* ip, int position) {
    return byLogin(LIVE_STREAM_ERROR_WRITE, ip, ZV_KTR_SDK_setMotorPostition, position, 0);
}

int LiveStream_AddRectAnalyser(const char* ip, int x, int y, int width, int height, int showType) {
    return byLogin(LIVE_STREAM_ERROR_ADD_ANALYSER, ip, ZV_KTR_SDK_AddRectAnalyser, x, y, width, height, showType);
}

int LiveStream_DeleteRectAnalyser(const char* ip) {
    return byLogin(LIVE_STREAM_ERROR_DELETE_ANALYSER, ip, ZV_KTR_SDK_DeleteRectAnalyser);
}

int LiveStream_ChangeAnalyserTemperatureShowType(const char* ip, int showType) {
    return byLogin(LIVE_STREAM_ERROR_SHOW_TYPE, ip, ZV_KTR_SDK_ChangeAnalyserTemperatureShowType, showType);
}

int LiveStream_AddStringToStream(const char* ip, int x, int y, const unsigned char* text, int byteCount,
                                 const char* encoding) {
    return byLogin(LIVE_STREAM_ERROR_ADD_STRING, ip, ZV_KTR_SDK_AddStringToStream, x, y, text, byteCount, encoding);
}

int LiveStream_EnableAddStringToStream(const char* ip) {
    return byLogin(LIVE_STREAM_ERROR_ENABLE_STRING, ip, ZV_KTR_SDK_EnableAddStringToStream);
}

int LiveStream_DisableAddStringToStream(const char* ip) {
    return byLogin(LIVE_STREAM_ERROR_DISABLE_STRING, ip, ZV_KTR_SDK_DisableAddStringToStream);
}

// Measurement parameters

int LiveStream_GetEmiss(const char* ip, float* emiss) {
    return byLogin(LIVE_STREAM_ERROR_PARAMETER, ip, ZV_KTR_SDK_getEmiss, emiss, 0);
}

int LiveStream_SetEmiss(const char* ip, float emiss) {
    return byLogin(LIVE_STREAM_ERROR_PARAMETER, ip, ZV_KTR_SDK_setEmiss, emiss, 0);
}

int LiveStream_GetDistance(const char* ip, float* distance) {
    return byLogin(LIVE_STREAM_ERROR_PARAMETER, ip, ZV_KTR_SDK_getDistance, distance, 0);
}

int LiveStream_SetDistance(const char* ip, float distance) {
    return byLogin(LIVE_STREAM_ERROR_PARAMETER, ip, ZV_KTR_SDK_setDistance, distance, 0);
}

int LiveStream_GetHumidity(const char* ip, int* humidity) {
    return byLogin(LIVE_STREAM_ERROR_PARAMETER, ip, ZV_KTR_SDK_getHumidity, humidity, 0);
}

int LiveStream_SetHumidity(const char* ip, int humidity) {
    return byLogin(LIVE_STREAM_ERROR_PARAMETER, ip, ZV_KTR_SDK_setHumidity, humidity, 0);
}

int LiveStream_GetBackgroundTemp(const char* ip, float* temperature) {
    return byLogin(LIVE_STREAM_ERROR_PARAMETER, ip, ZV_KTR_SDK_getBackgroundTemp, temperature, 0);
}

int LiveStream_SetBackgroundTemp(const char* ip, float temperature) {
    return byLogin(LIVE_STREAM_ERROR_PARAMETER, ip, ZV_KTR_SDK_setBackgroundTemp, temperature, 0);
}

int LiveStream_GetBackgroundTempSwitch(const char* ip, int* on) {
    return byLogin(LIVE_STREAM_ERROR_PARAMETER, ip, ZV_KTR_SDK_getBackgroundTempSwitch, on, 0);
}

int LiveStream_SetBackgroundTempSwitch(const char* ip, int on) {
    return byLogin(LIVE_STREAM_ERROR_PARAMETER, ip, ZV_KTR_SDK_setBackgroundTempSwitch, on, 0);
}

int LiveStream_GetB2(const char* ip, float* b2) {
    return byLogin(LIVE_STREAM_ERROR_PARAMETER, ip, ZV_KTR_SDK_getB2, b2, 0);
}

int LiveStream_SetB2(const char* ip, float b2) {
    return byLogin(LIVE_STREAM_ERROR_PARAMETER, ip, ZV_KTR_SDK_setB2, b2, 0);
}

int LiveStream_GetGearKf(const char* ip, int* kf) {
    return withDevice(LIVE_STREAM_ERROR_PARAMETER, impl().findDeviceByIp(ip), [&](DeviceMedia& device) {
        int nKf = 0;
        if (kf == nullptr || ZV_KTR_SDK_GetGearKf(device.streamHandle(), &nKf) != ZV_KTR_OK) {
            return false;
        }
        *kf = nKf;
        return true;
    });
}

int LiveStream_SetGearKf(const char* ip, int kf) {
    return bySession(LIVE_STREAM_ERROR_PARAMETER, ip, ZV_KTR_SDK_SetGearKf, kf);
}

int LiveStream_GetVskGear(const char* ip, int* gear) {
    return bySession(LIVE_STREAM_ERROR_PARAMETER, ip, ZV_KTR_SDK_GetVskGear, gear);
}

int LiveStream_SetVskGear(const char* ip, int gear) {
    return bySession(LIVE_STREAM_ERROR_WRITE, ip, ZV_KTR_SDK_SetVskGear, gear);
}

int LiveStream_SaveParam(const char* ip) {
    return byLogin(LIVE_STREAM_ERROR_WRITE, ip, ZV_KTR_SDK_saveB2, 0);
}
