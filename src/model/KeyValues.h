#pragma once

// The vocabulary of the key/value messages. Numbers travel as decimal text.

#include <map>
#include <string>
#include <string_view>

using ParamMap = std::map<std::string, std::string, std::less<>>;

/** Empty for a missing key. */
std::string valueOf(const ParamMap& params, std::string_view key);
/** 0 for a missing key or a value that is no number. */
int intOf(const ParamMap& params, std::string_view key);

/** The address of a caller's variable as the value of `param_key::kParmValuePtr`, and back. */
std::string addressToText(const void* pVariable);
void* textToAddress(std::string_view text);

namespace param_key {

constexpr const char* kLoginId = "nLoginId";

// Device commands: the command, its value, and the further values that three of them have.
constexpr const char* kType = "nType";
constexpr const char* kData = "nData";
constexpr const char* kX = "x";
constexpr const char* kY = "y";
constexpr const char* kWidth = "w";
constexpr const char* kHeight = "h";
constexpr const char* kShowType = "t";
constexpr const char* kText = "s";
constexpr const char* kNewIp = "newIp";
constexpr const char* kNetMask = "netMask";
constexpr const char* kNewNetGate = "newNetGate";
constexpr const char* kNewDns = "newDNS";
constexpr const char* kOldIp = "oldIp";
constexpr const char* kDhcp = "dhcp";

// Reading one parameter.
constexpr const char* kParmName = "parmName";
constexpr const char* kParmValue = "parmValue";
constexpr const char* kParmValuePtr = "parmValuePtr";

// The detector gear that the processing object adds to a write of B2.
constexpr const char* kGearAdded = "nGearAdded";

}  // namespace param_key

/** Camera parameters: the keys of a parameter write, and the values of `param_key::kParmName`. */
namespace parm_name {

constexpr const char* kWriteB2 = "recvb2";
constexpr const char* kReadB2 = "recvB2";
constexpr const char* kEmiss = "recvemiss";
constexpr const char* kBackgroundTemp = "background_temp";
constexpr const char* kDistance = "recvdistance";
constexpr const char* kHumidity = "recvhumidity";
constexpr const char* kKfOfGear[] = {"recvkf0", "recvkf1", "recvkf2", "recvkf3", "recvkf4"};
constexpr const char* kB0OfGear[] = {"recvb00", "recvb01", "recvb02", "recvb03", "recvb04"};
constexpr const char* kVskGear = "ir_vskgear";
constexpr const char* kWriteAlarmState = "tmp_alarm_enable";
constexpr const char* kReadAlarmState = "tmp_alarm_state";
constexpr const char* kAlarmMax = "tmp_alarm_max_value";
constexpr const char* kAlarmMin = "tmp_alarm_min_value";

/** Detector gears 1 to 5 have a key each; any other gear counts as the first. */
constexpr const char* keyOfGear(const char* const (&aKeys)[5], int nGear) {
    return nGear >= 1 && nGear <= std::ssize(aKeys) ? aKeys[nGear - 1] : aKeys[0];
}

}  // namespace parm_name

/** The values of `param_key::kType`. */
namespace device_command {

constexpr const char* kFocus = "focus";
constexpr const char* kSetMotorPos = "setMotorPos";
constexpr const char* kSetUartCheckAddress = "setUartCheckAddress";
constexpr const char* kSetUartRate = "setUartRate";
constexpr const char* kShutter = "shutter";
constexpr const char* kEnableShutter = "enableShutter";
constexpr const char* kDisableShutter = "disableShutter";
constexpr const char* kSetShutterTime = "setShutterTime";
constexpr const char* kCloseShutter = "closeShutter";
constexpr const char* kAddRectAnalyser = "addRectAnalyser";
constexpr const char* kDeleteRectAnalyser = "deleteRectAnalyser";
constexpr const char* kChangeAnalyserShowType = "changeAnalyserTemperatureShowType";
constexpr const char* kEnableDigitalTempWithCursor = "enableDigitalTempWithCursor";
constexpr const char* kEnableAddString = "enableAddStringToStream";
constexpr const char* kDisableAddString = "disableAddStringToStream";
constexpr const char* kAddString = "addStringToStream";
constexpr const char* kSaveCalcParm = "saveCalcParm";
constexpr const char* kChangeIp = "changeIp";
constexpr const char* kBackgroundTempSwitch = "backgroundTempSwitch";
constexpr const char* kSetContrast = "setContrast";
constexpr const char* kSetBrightness = "setBrightness";
constexpr const char* kSetImageFlip = "setImageFlip";

}  // namespace device_command

/** The values of `device_command::kFocus`. */
enum FocusAction { kFocusStop, kFocusFar, kFocusNear, kFocusAuto, kFocusFarFine, kFocusNearFine };
