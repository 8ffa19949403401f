/*
 * Turns a command given as text parameters into calls on the command sender. runDeviceCommand
 * bundles its arguments into a Call, finds the command's name in a table and runs the function
 * stored there, which reads further parameters through the Call. Most entries are instances of two
 * small templates; the others check a range, log or gather several parameters. The CmdResult that
 * comes back decides success, and only Failed counts against it.
 */
#include "acquisition/DeviceCommands.h"

#include "runtime/Log.h"

namespace {

using namespace param_key;

/** One command with all that carrying it out needs. */
struct Call {
    const ParamMap& params;
    CmdSender& sender;
    const basic::DataCfg& cfg;
    // This member and the next are initialised from the references above, in order of declaration,
    // so they must stay below them. The references make a Call valid only as long as the arguments
    // of runDeviceCommand.
    std::string strIp = cfg.cameraAddress();
    int nValue = number(kData);

    int number(const char* szKey) const { return intOf(params, szKey); }
    std::string text(const char* szKey) const { return valueOf(params, szKey); }
};

// The command is a template argument so that each instance is a plain function with the signature
// the table stores.
template <NetCmd kCommand>
CmdResult sendValue(const Call& call) {
    return call.sender.SendNetWorkCmd(kCommand, call.nValue, call.strIp);
}

// For commands whose name already implies the value; what the request holds under kData is
// ignored.
template <NetCmd kCommand, int kValue>
CmdResult sendFixed(const Call& call) {
    return call.sender.SendNetWorkCmd(kCommand, kValue, call.strIp);
}

CmdResult focus(const Call& call) {
    // Both ends are included. A value outside gives Unsupported, so nothing is sent and the
    // command still succeeds, unlike a motor position out of range.
    const bool bKnown = call.nValue >= kFocusStop && call.nValue <= kFocusNearFine;
    return bKnown ? sendValue<NetCmd::Focus>(call) : CmdResult::Unsupported;
}

CmdResult setMotorPos(const Call& call) {
    // The limits themselves are allowed: with a range of 0 to 100, 100 is sent, while 101 is
    // logged and makes the command fail.
    if (call.nValue < call.cfg.nMotorPosMin || call.nValue > call.cfg.nMotorPosMax) {
        logError("Set motor pos failed, pos=%d out of range[%d, %d]", call.nValue, call.cfg.nMotorPosMin,
                 call.cfg.nMotorPosMax);
        return CmdResult::Failed;
    }
    return sendValue<NetCmd::MotorPos>(call);
}

CmdResult shutter(const Call& call) {
    logPlain("Send shutter cmd in SendNetWorkCmd");
    return sendFixed<NetCmd::Shutter, 1>(call);
}

CmdResult addRectAnalyser(const Call& call) {
    // The frame size comes from the configuration, not from the request. isDone reduces the
    // sender's answer to yes or no, whereas deleteRectAnalyser below passes its result on
    // unchanged.
    return doneIf(
        isDone(call.sender.addRectAnalyser(call.number(kX), call.number(kY), call.number(kWidth), call.number(kHeight),
                                           call.number(kShowType), call.cfg.nWidth, call.cfg.nHeight, call.strIp)));
}

CmdResult deleteRectAnalyser(const Call& call) {
    return call.sender.deleteRectAnalyser(call.strIp);
}

CmdResult changeAnalyserShowType(const Call& call) {
    return call.sender.changeAnalyserTemperatureShowType(call.strIp, call.nValue);
}

CmdResult enableDigitalTempWithCursor(const Call& call) {
    return call.sender.enableDigitalTempWithCursor(call.strIp, call.nValue);
}

CmdResult addString(const Call& call) {
    return doneIf(isDone(call.sender.addStringToStream(call.number(kX), call.number(kY), call.text(kText),
                                                       call.cfg.nWidth, call.cfg.nHeight, call.strIp)));
}

CmdResult changeIp(const Call& call) {
    // The old address is taken from the request rather than from strIp. Only the number 1 turns
    // DHCP on; 2 counts as off.
    return doneIf(
        isDone(call.sender.changeDeviceAddress(call.text(kNewIp), call.text(kNetMask), call.text(kNewNetGate),
                                               call.text(kNewDns), call.text(kOldIp), call.number(kDhcp) == 1)));
}

struct DeviceCommand {
    std::string_view name;
    CmdResult (*fnRun)(const Call& call);
};

// The first matching name wins, so names must be unique. Pairs that enable and disable share one
// NetCmd and differ in the value, 1 or 0.
constexpr DeviceCommand kCommands[] = {
    {device_command::kFocus, focus},
    {device_command::kSetMotorPos, setMotorPos},
    {device_command::kSetUartCheckAddress, sendValue<NetCmd::UartCheckAddress>},
    {device_command::kSetUartRate, sendValue<NetCmd::UartRate>},
    {device_command::kShutter, shutter},
    {device_command::kEnableShutter, sendFixed<NetCmd::SwitchEnable, 1>},
    {device_command::kDisableShutter, sendFixed<NetCmd::SwitchEnable, 0>},
    {device_command::kSetShutterTime, sendValue<NetCmd::CompensateTime>},
    {device_command::kCloseShutter, sendValue<NetCmd::SingleSwitch>},
    {device_command::kAddRectAnalyser, addRectAnalyser},
    {device_command::kDeleteRectAnalyser, deleteRectAnalyser},
    {device_command::kChangeAnalyserShowType, changeAnalyserShowType},
    {device_command::kEnableDigitalTempWithCursor, enableDigitalTempWithCursor},
    {device_command::kEnableAddString, sendFixed<NetCmd::OsdEnable, 1>},
    {device_command::kDisableAddString, sendFixed<NetCmd::OsdEnable, 0>},
    {device_command::kAddString, addString},
    {device_command::kSaveCalcParm, sendFixed<NetCmd::SaveCalcParam, 1>},
    {device_command::kChangeIp, changeIp},
    {device_command::kBackgroundTempSwitch, sendValue<NetCmd::BackgroundTempSwitch>},
    {device_command::kSetContrast, sendValue<NetCmd::Contrast>},
    {device_command::kSetBrightness, sendValue<NetCmd::Brightness>},
    {device_command::kSetImageFlip, sendValue<NetCmd::ImageFlip>},
};

}  // namespace

bool runDeviceCommand(const ParamMap& params, CmdSender& sender, const basic::DataCfg& cfg) {
    const Call call{params, sender, cfg};
    const std::string strCmdType = call.text(kType);
    logPlain(R"(Recv MSG_TYPE_DOWNLOAD_CMD msg in DataPull, strCmdType="%s", strCmdValue="%s")", strCmdType.c_str(),
             call.text(kData).c_str());
    for (const DeviceCommand& command : kCommands) {
        // The comparison is exact, including upper and lower case.
        if (command.name == strCmdType) {
            return command.fnRun(call) != CmdResult::Failed;
        }
    }
    return true;
}
