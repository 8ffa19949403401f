// The exports of control.h.

#include "api/Export.h"
#include "runtime/Text.h"

using namespace api;
using namespace device_command;

namespace {

constexpr int kMinShutterTime = 1;
constexpr int kMaxShutterTime = 255;
constexpr std::string_view kTextEncoding = "utf16";

int command(int nLoginId, int nFailure, const char* szType) {
    return collapsed(nFailure, [&] { return sendDownloadCmd(byLoginId(nLoginId), szType); });
}

int command(int nLoginId, int nFailure, const char* szType, int nValue) {
    return collapsed(nFailure, [&] { return sendDownloadCmd(byLoginId(nLoginId), szType, std::to_string(nValue)); });
}

int focus(int nSessionId, int nAction) {
    return unchanged([&] { return sendDownloadCmd(bySessionId(nSessionId), kFocus, std::to_string(nAction)); });
}

int setReconnection(int nLoginId, bool bOn) {
    return unchanged([&] { return request<MSG_TYPE_ENABLE_STREAM_RECONNECTION>(byLoginId(nLoginId), {bOn}); });
}

}  // namespace

int ZV_KTR_SDK_Shutter(int loginId, int /*unused*/) {
    return command(loginId, ZV_KTR_ERROR_SHUTTER, kShutter);
}

int ZV_KTR_SDK_EnableShutter(int loginId, int /*unused*/) {
    return command(loginId, ZV_KTR_ERROR_ENABLE_SHUTTER, kEnableShutter);
}

int ZV_KTR_SDK_DisableShutter(int loginId, int /*unused*/) {
    return command(loginId, ZV_KTR_ERROR_DISABLE_SHUTTER, kDisableShutter);
}

int ZV_KTR_SDK_SetShutterTime(int loginId, int time, int /*unused*/) {
    if (time < kMinShutterTime || time > kMaxShutterTime) {
        return ZV_KTR_ERROR_SET_SHUTTER_TIME;
    }
    return command(loginId, ZV_KTR_ERROR_SET_SHUTTER_TIME, kSetShutterTime, time);
}

int ZV_KTR_SDK_ShutterClose(int loginId, int /*unused*/) {
    return command(loginId, ZV_KTR_ERROR, kCloseShutter, 1);
}

int ZV_KTR_SDK_ShutterOpen(int loginId, int /*unused*/) {
    return command(loginId, ZV_KTR_ERROR, kCloseShutter, 0);
}

int ZV_KTR_SDK_FocusStop(int sessionId) {
    return focus(sessionId, kFocusStop);
}

int ZV_KTR_SDK_FocusFar(int sessionId) {
    return focus(sessionId, kFocusFar);
}

int ZV_KTR_SDK_FocusNear(int sessionId) {
    return focus(sessionId, kFocusNear);
}

int ZV_KTR_SDK_FocusAuto(int sessionId) {
    return focus(sessionId, kFocusAuto);
}

int ZV_KTR_SDK_FocusFarFine(int sessionId) {
    return focus(sessionId, kFocusFarFine);
}

int ZV_KTR_SDK_FocusNearFine(int sessionId) {
    return focus(sessionId, kFocusNearFine);
}

int ZV_KTR_SDK_SendNetWorkCmd(int sessionId, int command, int value, int /*unused*/) {
    return command == ZV_KTR_COMMAND_FOCUS ? focus(sessionId, value) : ZV_KTR_ERROR;
}

int ZV_KTR_SDK_setMotorPostition(int loginId, int position, int /*unused*/) {
    return command(loginId, ZV_KTR_ERROR_SET_MOTOR_POS, kSetMotorPos, position);
}

int ZV_KTR_SDK_getMotorPostition(int loginId, int* position, int /*unused*/) {
    return collapsed(ZV_KTR_ERROR_GET_MOTOR_POS,
                     [&] { return query<MSG_TYPE_GET_MOTOR_POS>(byLoginId(loginId), position); });
}

int ZV_KTR_SDK_AddRectAnalyser(int loginId, int x, int y, int width, int height, int showType) {
    ZV_KTR_SDK_ChangeAnalyserTemperatureShowType(loginId, showType);
    return collapsed(ZV_KTR_ERROR_ADD_RECT_ANALYSER, [&] {
        return postDownloadCmd(byLoginId(loginId), {{param_key::kType, kAddRectAnalyser},
                                                    {param_key::kData, ""},
                                                    {param_key::kX, std::to_string(x)},
                                                    {param_key::kY, std::to_string(y)},
                                                    {param_key::kWidth, std::to_string(width)},
                                                    {param_key::kHeight, std::to_string(height)},
                                                    {param_key::kShowType, std::to_string(showType)}});
    });
}

int ZV_KTR_SDK_DeleteRectAnalyser(int loginId) {
    return command(loginId, ZV_KTR_ERROR_DELETE_RECT_ANALYSER, kDeleteRectAnalyser);
}

int ZV_KTR_SDK_ChangeAnalyserTemperatureShowType(int loginId, int showType) {
    return command(loginId, ZV_KTR_ERROR_CHANGE_SHOW_TYPE, kChangeAnalyserShowType, showType);
}

int ZV_KTR_SDK_EnableRectAnalyserDigitalTempWithCursor(int loginId) {
    return command(loginId, ZV_KTR_ERROR, kEnableDigitalTempWithCursor, 1);
}

int ZV_KTR_SDK_DisableRectAnalyserDigitalTempWithCursor(int loginId) {
    return command(loginId, ZV_KTR_ERROR, kEnableDigitalTempWithCursor, 0);
}

int ZV_KTR_SDK_GetRectAnalyserInfo(int loginId, RectAnalyserInfo* info) {
    return collapsed(ZV_KTR_ERROR, [&] { return query<MSG_TYPE_GET_RECT_ANALYSER_INFO>(byLoginId(loginId), info); });
}

int ZV_KTR_SDK_AddStringToStream(int loginId, int x, int y, const unsigned char* text, int byteCount,
                                 const char* encoding) {
    if (encoding == nullptr || encoding != kTextEncoding || (text == nullptr && byteCount > 0)) {
        return ZV_KTR_ERROR_ADD_STRING;
    }
    const std::span<const uint8_t> bytes(text, static_cast<size_t>(std::max(byteCount, 0)));
    return collapsed(ZV_KTR_ERROR_ADD_STRING, [&] {
        return postDownloadCmd(byLoginId(loginId), {{param_key::kType, kAddString},
                                                    {param_key::kData, ""},
                                                    {param_key::kX, std::to_string(x)},
                                                    {param_key::kY, std::to_string(y)},
                                                    {param_key::kText, bytesToDecList(bytes)}});
    });
}

int ZV_KTR_SDK_EnableAddStringToStream(int loginId) {
    return command(loginId, ZV_KTR_ERROR_ENABLE_ADD_STRING, kEnableAddString);
}

int ZV_KTR_SDK_DisableAddStringToStream(int loginId) {
    return command(loginId, ZV_KTR_ERROR_DISABLE_ADD_STRING, kDisableAddString);
}

int ZV_KTR_SDK_GetAddStringInfo(int loginId, AddStringInfo* info) {
    return collapsed(ZV_KTR_ERROR, [&] { return query<MSG_TYPE_GET_ADD_STRING_INFO>(byLoginId(loginId), info); });
}

int ZV_KTR_SDK_SetUartCheckAddress(int loginId, int address) {
    return command(loginId, ZV_KTR_ERROR, kSetUartCheckAddress, address);
}

int ZV_KTR_SDK_GetUartCheckAddress(int loginId, int* address) {
    return collapsed(ZV_KTR_ERROR, [&] { return query<MSG_TYPE_GET_UART_CHECK_ADDRESS>(byLoginId(loginId), address); });
}

int ZV_KTR_SDK_SetUartRate(int loginId, int rate) {
    return command(loginId, ZV_KTR_ERROR, kSetUartRate, rate);
}

int ZV_KTR_SDK_GetUartRate(int loginId, int* rate) {
    return collapsed(ZV_KTR_ERROR, [&] { return query<MSG_TYPE_GET_UART_RATE>(byLoginId(loginId), rate); });
}

int ZV_KTR_SDK_setY16FramePerSecond(int loginId, int framesPerSecond, int /*unused*/) {
    return collapsed(ZV_KTR_ERROR_SET_FRAME_RATE,
                     [&] { return request<MSG_TYPE_SET_Y16_FRAME_RATE>(byLoginId(loginId), {framesPerSecond}); });
}

int ZV_KTR_SDK_EnableStreamReconnection(int loginId, int /*unused*/) {
    return setReconnection(loginId, true);
}

int ZV_KTR_SDK_DisableStreamReconnection(int loginId, int /*unused*/) {
    return setReconnection(loginId, false);
}
