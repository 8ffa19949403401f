// The command table and the frames of the newer families.

#include "command/CmdSenderHS.h"

#include "command/HsFrames.h"
#include "command/TextProtocol.h"
#include "command/WireText.h"
#include "platform/NetTcpSocket2.h"
#include "runtime/Log.h"
#include "runtime/Text.h"

namespace {

constexpr uint16_t kFramePort = 4954;

constexpr uint16_t kSaveRegion = 1;
constexpr uint16_t kSaveParameters = 3;

/** The camera's code for each `FocusAction`. */
constexpr uint16_t kFocusCodes[] = {0, 1, 2, 3, 5, 6};

}  // namespace

CmdResult CmdSenderHS::SendNetWorkCmd(NetCmd command, int nValue, const std::string& strIpAddr) {
    const ExchangeLock lock = lockExchange();
    switch (command) {
        case NetCmd::Brightness:
            return sendCommand(strIpAddr, hs_frame::kBrightness, {low8Bits(nValue)});
        case NetCmd::Contrast:
            return sendCommand(strIpAddr, hs_frame::kContrast, {low8Bits(nValue)});
        case NetCmd::Palette: {
            const CmdResult result = setPalette(strIpAddr, nValue);
            logPlain("Send change palette");
            return result;
        }
        case NetCmd::Shutter:
            return triggerShutter(strIpAddr);
        case NetCmd::BackgroundTempSwitch:
            return text_protocol::sendSetCalcParam(strIpAddr, formatString("recvBackFlag=%d", nValue));
        case NetCmd::Focus:
            return sendFocus(strIpAddr, nValue);
        case NetCmd::MotorPos:
            return sendCommand(strIpAddr, hs_frame::kMotorPos, {low12Bits(nValue)});
        case NetCmd::OsdEnable:
            return text_protocol::setOsdStatus(strIpAddr, nValue);
        case NetCmd::SwitchEnable:
            return sendSwitch(strIpAddr, nValue, &CmdSenderHS::setSwitchEnableOff, &CmdSenderHS::setSwitchEnableOn);
        case NetCmd::SingleSwitch:
            return sendSwitch(strIpAddr, nValue, &CmdSenderHS::setSingleSwitchOff, &CmdSenderHS::setSingleSwitchOn);
        case NetCmd::CompensateTime:
            return setCompensateTime(strIpAddr, nValue);
        case NetCmd::SaveCalcParam:
            return doneIf(isDone(saveParameters(strIpAddr)) && isDone(saveRegion(strIpAddr)) &&
                          isDone(text_protocol::saveCalcParam(strIpAddr)));
        case NetCmd::Y16Fps:
            return text_protocol::setY16Fps(strIpAddr, nValue);
        case NetCmd::UartCheckAddress:
            return text_protocol::sendSetUartCheckAddress(strIpAddr, nValue);
        case NetCmd::UartRate:
            return text_protocol::sendSetUartRate(strIpAddr, nValue);
        case NetCmd::ImageFlip:
            return sendCommand(strIpAddr, hs_frame::kImageFlip, {low8Bits(nValue)});
        default:
            return CmdResult::Unsupported;
    }
}

CmdSenderHS::Delivery CmdSenderHS::sendFrame(const std::string& strIpAddr, const FrameBytes& frame) {
    if (!checkAddresses({strIpAddr})) {
        return Delivery::NotSent;
    }
    NetTcpSocket2 socket(strIpAddr, kFramePort);
    if (socket.connect() < 0) {
        logWarning("Connect to %s:%d failed.", strIpAddr.c_str(), kFramePort);
        return Delivery::NotSent;
    }
    if (!socket.sendAll(frame)) {
        logError("Sending a frame failed");
        return Delivery::NotSent;
    }
    return receiveAnswer(socket, frame) ? Delivery::Answered : Delivery::Sent;
}

CmdResult CmdSenderHS::sendCommand(const std::string& strIpAddr, FrameCommand command,
                                   std::initializer_list<uint16_t> words) {
    return doneIf(sendFrame(strIpAddr, buildFrame(command, words)) != Delivery::NotSent);
}

CmdResult CmdSenderHS::sendSwitch(const std::string& strIpAddr, int nValue, FrameOperation pOff, FrameOperation pOn) {
    if (nValue != 0 && nValue != 1) {
        return CmdResult::Unsupported;
    }
    return (this->*(nValue == 1 ? pOn : pOff))(strIpAddr);
}

CmdResult CmdSenderHS::sendFocus(const std::string& strIpAddr, int nAction) {
    if (nAction < 0 || nAction >= std::ssize(kFocusCodes)) {
        return CmdResult::Unsupported;
    }
    return sendCommand(strIpAddr, hs_frame::kFocus, {kFocusCodes[nAction]});
}

CmdResult CmdSenderHS::saveRegion(const std::string& strIpAddr) {
    return sendCommand(strIpAddr, hs_frame::kSave, {kSaveRegion});
}

CmdResult CmdSenderHS::saveParameters(const std::string& strIpAddr) {
    return sendCommand(strIpAddr, hs_frame::kSave, {kSaveParameters});
}

CmdResult CmdSenderHS::triggerShutter(const std::string& strIpAddr) {
    return sendCommand(strIpAddr, hs_frame::kShutter, {1});
}

CmdResult CmdSenderHS::setSwitchEnableOff(const std::string& strIpAddr) {
    return sendCommand(strIpAddr, hs_frame::kSwitchEnable, {0});
}

CmdResult CmdSenderHS::setSwitchEnableOn(const std::string& strIpAddr) {
    return sendCommand(strIpAddr, hs_frame::kSwitchEnable, {1});
}

CmdResult CmdSenderHS::setSingleSwitchOff(const std::string& strIpAddr) {
    return sendCommand(strIpAddr, hs_frame::kSingleSwitch, {0});
}

CmdResult CmdSenderHS::setSingleSwitchOn(const std::string& strIpAddr) {
    return sendCommand(strIpAddr, hs_frame::kSingleSwitch, {1});
}

CmdResult CmdSenderHS::setCompensateTime(const std::string& strIpAddr, int nTime) {
    return sendCommand(strIpAddr, hs_frame::kCompensateTime, {low8Bits(nTime)});
}

CmdResult CmdSenderHS::setCursorMode(const std::string& strIpAddr, int nMode) {
    return sendCommand(strIpAddr, hs_frame::kCursorMode, {signedBytes(nMode)});
}

CmdResult CmdSenderHS::setAnalyseMode1(const std::string& strIpAddr) {
    return sendCommand(strIpAddr, hs_frame::kAnalyseMode, {ZV_KTR_ANALYSER_WHOLE_PICTURE});
}

CmdResult CmdSenderHS::setAnalyseMode2(const std::string& strIpAddr) {
    return sendCommand(strIpAddr, hs_frame::kAnalyseMode, {ZV_KTR_ANALYSER_RECTANGLE});
}

CmdResult CmdSenderHS::setAnalyseRegion(const std::string& strIpAddr, int x, int y, int nWidth, int nHeight) {
    return sendCommand(strIpAddr, hs_frame::kAnalyseRegion,
                       {signedBytes(x), signedBytes(y), signedBytes(nWidth), signedBytes(nHeight)});
}

CmdResult CmdSenderHS::setPalette(const std::string& strIpAddr, int nPalette) {
    return sendCommand(strIpAddr, hs_frame::kPalette, {low8Bits(nPalette)});
}

CmdResult CmdSenderHS::setVskGear(const std::string& strIpAddr, int nGear) {
    return sendCommand(strIpAddr, hs_frame::kVskGear, {low12Bits(nGear)});
}
