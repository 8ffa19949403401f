#include "session/SupportGate.h"

#include "model/Messages.h"

namespace {

template <class Subject>
struct Requirement {
    Subject subject;
    int nFunction;
};

constexpr Requirement<int> kByMsgType[] = {
    {MSG_TYPE_START_RECORD, ZV_KTR_FUNCTION_RECORD_IRZV},
    {MSG_TYPE_STOP_RECORD, ZV_KTR_FUNCTION_RECORD_IRZV},
    {MSG_TYPE_START_RECORD_AVI, ZV_KTR_FUNCTION_RECORD_AVI},
    {MSG_TYPE_STOP_RECORD_AVI, ZV_KTR_FUNCTION_RECORD_AVI},
    {MSG_TYPE_SNAP_PICTURE_UNIFORM, ZV_KTR_FUNCTION_SNAPSHOT_UNIFORM},
    {MSG_TYPE_SNAP_PICTURE_NO_CB, ZV_KTR_FUNCTION_SNAPSHOT},
    {MSG_TYPE_SNAP_PICTURE_NO_CB_FULL_PATH, ZV_KTR_FUNCTION_SNAPSHOT},
    {MSG_TYPE_SNAP_PICTURE_WITHOUT_TEMP_NO_CB, ZV_KTR_FUNCTION_SNAPSHOT_WITHOUT_TEMP},
    {MSG_TYPE_SNAP_PICTURE_WITHOUT_IMG_NO_CB, ZV_KTR_FUNCTION_SNAPSHOT_WITHOUT_IMG},
    {MSG_TYPE_SET_PALETTE, ZV_KTR_FUNCTION_SET_PALETTE},
    {MSG_TYPE_GET_MOTOR_POS, ZV_KTR_FUNCTION_GET_MOTOR_POS},
    {MSG_TYPE_SET_Y16_FRAME_RATE, ZV_KTR_FUNCTION_SET_Y16_FRAME_RATE},
    {MSG_TYPE_GET_ARM_VERSION, ZV_KTR_FUNCTION_GET_ARM_VERSION},
    {MSG_TYPE_GET_FPGA_VERSION, ZV_KTR_FUNCTION_GET_FPGA_VERSION},
    {MSG_TYPE_GET_DEVICE_SERIAL_NUMBER, ZV_KTR_FUNCTION_GET_SERIAL_NUMBER},
    {MSG_TYPE_GET_BRIGHTNESS_AND_CONTRAST, ZV_KTR_FUNCTION_GET_BRIGHTNESS_AND_CONTRAST},
    {MSG_TYPE_SET_BRIGHTNESS, ZV_KTR_FUNCTION_SET_BRIGHTNESS},
    {MSG_TYPE_SET_CONTRAST, ZV_KTR_FUNCTION_SET_CONTRAST},
    {MSG_TYPE_GET_PALETTE_DATA_SIZE, ZV_KTR_FUNCTION_GET_PALETTE_DATA_SIZE},
    {MSG_TYPE_GET_PALETTE_DATA, ZV_KTR_FUNCTION_GET_PALETTE_DATA},
    {MSG_TYPE_GET_VSK_GEAR, ZV_KTR_FUNCTION_GET_VSK_GEAR},
    {MSG_TYPE_GET_RECT_ANALYSER_INFO, ZV_KTR_FUNCTION_GET_RECT_ANALYSER_INFO},
    {MSG_TYPE_GET_ADD_STRING_INFO, ZV_KTR_FUNCTION_GET_ADD_STRING_INFO},
    {MSG_TYPE_SET_EX_LEVEL, ZV_KTR_FUNCTION_SET_EX_LEVEL},
    {MSG_TYPE_GET_UART_CHECK_ADDRESS, ZV_KTR_FUNCTION_UART_CHECK_ADDRESS},
    {MSG_TYPE_GET_UART_RATE, ZV_KTR_FUNCTION_UART_RATE},
};

// Of several keys in one write, the last in this table decides.
constexpr Requirement<std::string_view> kByWrittenParm[] = {
    {parm_name::kVskGear, ZV_KTR_FUNCTION_SET_VSK_GEAR},
    {parm_name::kWriteAlarmState, ZV_KTR_FUNCTION_SET_ALARM_STATE},
    {parm_name::kAlarmMax, ZV_KTR_FUNCTION_SET_ALARM_MAX},
    {parm_name::kAlarmMin, ZV_KTR_FUNCTION_SET_ALARM_MIN},
};

constexpr Requirement<std::string_view> kByReadParm[] = {
    {parm_name::kReadAlarmState, ZV_KTR_FUNCTION_GET_ALARM_STATE},
    {parm_name::kAlarmMax, ZV_KTR_FUNCTION_GET_ALARM_MAX},
    {parm_name::kAlarmMin, ZV_KTR_FUNCTION_GET_ALARM_MIN},
};

constexpr Requirement<std::string_view> kByCommand[] = {
    {device_command::kSetMotorPos, ZV_KTR_FUNCTION_SET_MOTOR_POS},
    {device_command::kSetUartCheckAddress, ZV_KTR_FUNCTION_UART_CHECK_ADDRESS},
    {device_command::kSetUartRate, ZV_KTR_FUNCTION_UART_RATE},
    {device_command::kShutter, ZV_KTR_FUNCTION_SHUTTER},
    {device_command::kEnableShutter, ZV_KTR_FUNCTION_ENABLE_SHUTTER},
    {device_command::kDisableShutter, ZV_KTR_FUNCTION_DISABLE_SHUTTER},
    {device_command::kSetShutterTime, ZV_KTR_FUNCTION_SET_SHUTTER_TIME},
    {device_command::kCloseShutter, ZV_KTR_FUNCTION_CLOSE_SHUTTER},
    {device_command::kAddRectAnalyser, ZV_KTR_FUNCTION_ADD_RECT_ANALYSER},
    {device_command::kDeleteRectAnalyser, ZV_KTR_FUNCTION_DELETE_RECT_ANALYSER},
    {device_command::kChangeAnalyserShowType, ZV_KTR_FUNCTION_ANALYSER_SHOW_TYPE},
    {device_command::kEnableDigitalTempWithCursor, ZV_KTR_FUNCTION_DIGITAL_TEMP_WITH_CURSOR},
    {device_command::kEnableAddString, ZV_KTR_FUNCTION_ENABLE_ADD_STRING},
    {device_command::kDisableAddString, ZV_KTR_FUNCTION_DISABLE_ADD_STRING},
    {device_command::kAddString, ZV_KTR_FUNCTION_ADD_STRING},
};

constexpr Requirement<int> kByFocusAction[] = {
    {kFocusStop, ZV_KTR_FUNCTION_FOCUS},         {kFocusFar, ZV_KTR_FUNCTION_FOCUS},
    {kFocusNear, ZV_KTR_FUNCTION_FOCUS},         {kFocusAuto, ZV_KTR_FUNCTION_FOCUS_AUTO},
    {kFocusFarFine, ZV_KTR_FUNCTION_FOCUS_FINE}, {kFocusNearFine, ZV_KTR_FUNCTION_FOCUS_FINE},
};

template <class Table, class Subject>
std::optional<int> lookUp(const Table& table, const Subject& subject) {
    for (const auto& row : table) {
        if (row.subject == subject) {
            return row.nFunction;
        }
    }
    return std::nullopt;
}

std::optional<int> requiredForWrite(const ParamMap& params) {
    std::optional<int> nFunction;
    for (const auto& row : kByWrittenParm) {
        if (params.contains(row.subject)) {
            nFunction = row.nFunction;
        }
    }
    return nFunction;
}

std::optional<int> requiredForCommand(const ParamMap& params) {
    const std::string strCmdType = valueOf(params, param_key::kType);
    return strCmdType == device_command::kFocus ? lookUp(kByFocusAction, intOf(params, param_key::kData))
                                                : lookUp(kByCommand, strCmdType);
}

}  // namespace

std::optional<int> requiredFunction(mu::Msg& request) {
    switch (request.nMsgType) {
        case MSG_TYPE_SET_CALC_PARM:
            return requiredForWrite(dataOf<MSG_TYPE_SET_CALC_PARM>(request).params);
        case MSG_TYPE_GET_DEVICE_PARM:
            return lookUp(kByReadParm, valueOf(dataOf<MSG_TYPE_GET_DEVICE_PARM>(request).params, param_key::kParmName));
        case MSG_TYPE_DOWNLOAD_CMD:
            return requiredForCommand(dataOf<MSG_TYPE_DOWNLOAD_CMD>(request).params);
        default:
            return lookUp(kByMsgType, request.nMsgType);
    }
}
