#include "command/CmdSenderHSKT17A384x288.h"

#include <thread>

#include "command/PictureRules.h"
#include "command/TextProtocol.h"
#include "platform/NetTcpSocket2.h"
#include "runtime/Log.h"
#include "runtime/Text.h"

namespace {

constexpr Milliseconds kFrameDelay{100};
constexpr Milliseconds kAnswerLimit{500};
constexpr int kMinAnswerSize = 6;
constexpr size_t kMaxAnswerSize = 1024;
constexpr int kMaxRegionSide = 255;

constexpr FrameCommand kCompensateTime{0x01, 0x0001};
constexpr FrameCommand kSaveParameters{0x01, 0x0004};
constexpr FrameCommand kPalette{0x02, 0x0004};
constexpr FrameCommand kShutter{0x02, 0x0108};
constexpr FrameCommand kGearParameter1{0x02, 0x020A};
constexpr FrameCommand kGearParameter2{0x02, 0x020B};
constexpr FrameCommand kVskGear{0x04, 0x0009};
constexpr FrameCommand kCursorMode{0x04, 0x0301};
constexpr FrameCommand kRegionOrigin{0x04, 0x0302};
constexpr FrameCommand kRegionSize{0x04, 0x0303};
constexpr FrameCommand kAnalyseNothing{0x04, 0x0304};
constexpr FrameCommand kAnalyseWholePicture{0x04, 0x0305};
constexpr FrameCommand kAnalyseRegion{0x04, 0x0306};
/** 1 for off, 0 for on. */
constexpr FrameCommand kSingleSwitchOff{0xA0, 0x0208};

/** Two settings that go with each measure range. */
struct GearParameters {
    uint16_t nFirst;
    uint16_t nSecond;
};

constexpr GearParameters kParametersOfGear[] = {{10, 45}, {45, 85}};
constexpr GearParameters kParametersOfOtherGears{50, 50};

int limitedSide(const char* szName, int nSide) {
    if (nSide <= kMaxRegionSide) {
        return nSide;
    }
    logPlain("%s=%d great than 255, modify it to 255. in CmdSenderHSKT17A384x288::addRectAnalyser", szName, nSide);
    return kMaxRegionSide;
}

}  // namespace

bool CmdSenderHSKT17A384x288::receiveAnswer(NetTcpSocket2& socket, const FrameBytes& frame) {
    logPlain("FPGA send [%s] ", bytesToHexList(frame).c_str());
    // The answer may come in pieces: what arrives within the wait counts together.
    uint8_t aAnswer[kMaxAnswerSize];
    const Clock::time_point end = Clock::now() + kAnswerLimit;
    int nReceived = 0;
    for (Clock::time_point now = Clock::now(); nReceived < kMinAnswerSize && now < end; now = Clock::now()) {
        const int nRead = socket.receive(std::span(aAnswer).subspan(static_cast<size_t>(nReceived)), end - now);
        if (nRead < 0) {
            break;
        }
        nReceived += nRead;
    }
    if (nReceived > 0) {
        logPlain("FPGA recv [%s] ", bytesToHexList({aAnswer, static_cast<size_t>(nReceived)}).c_str());
    } else {
        logError("FPGA recv [No bytes recvd]!");
    }
    return nReceived >= kMinAnswerSize;
}

CmdResult CmdSenderHSKT17A384x288::sendPaced(const std::string& strIpAddr, FrameCommand command, uint16_t nValue) {
    std::this_thread::sleep_for(kFrameDelay);
    return sendCommand(strIpAddr, command, {0, nValue});
}

bool CmdSenderHSKT17A384x288::sendConfirmed(const std::string& strIpAddr, FrameCommand command, uint16_t nLow,
                                            uint16_t nHigh) {
    std::this_thread::sleep_for(kFrameDelay);
    return sendFrame(strIpAddr, buildFrame(command, {nHigh, nLow})) == Delivery::Answered;
}

CmdResult CmdSenderHSKT17A384x288::addRectAnalyser(int x, int y, int nWidth, int nHeight, int nType, int nPicWidth,
                                                   int nPicHeight, const std::string& strIpAddr) {
    const AnalyserRequest request{
        x, y, limitedSide("width", nWidth), limitedSide("height", nHeight), nType, nPicWidth, nPicHeight};
    request.log(strIpAddr);

    if (!isDone(setCursorModeIfKnown(strIpAddr, nType))) {
        return CmdResult::Failed;
    }
    if (!request.hasValidRect()) {
        return setAnalyseMode1(strIpAddr);
    }
    return doneIf(isDone(setAnalyseRegion(strIpAddr, x, y, request.nWidth, request.nHeight)) &&
                  isDone(setAnalyseMode2(strIpAddr)) && isDone(saveParameters(strIpAddr)));
}

CmdResult CmdSenderHSKT17A384x288::deleteRectAnalyser(const std::string& strIpAddr) {
    return doneIf(isDone(sendCommand(strIpAddr, kAnalyseNothing, {0, 0})) &&
                  isDone(text_protocol::setMaxMinDisplayStatus(strIpAddr, 0)));
}

CmdResult CmdSenderHSKT17A384x288::saveParameters(const std::string& strIpAddr) {
    return sendPaced(strIpAddr, kSaveParameters, 1);
}

CmdResult CmdSenderHSKT17A384x288::triggerShutter(const std::string& strIpAddr) {
    return sendCommand(strIpAddr, kShutter, {0, 1});
}

// This camera has no switch for its automatic shutter: an interval of 0 turns it off, any other turns it on.
CmdResult CmdSenderHSKT17A384x288::setSwitchEnableOff(const std::string& strIpAddr) {
    return setCompensateTime(strIpAddr, 0);
}

CmdResult CmdSenderHSKT17A384x288::setSwitchEnableOn(const std::string& /*strIpAddr*/) {
    return CmdResult::Unsupported;
}

CmdResult CmdSenderHSKT17A384x288::setSingleSwitchOff(const std::string& strIpAddr) {
    return sendPaced(strIpAddr, kSingleSwitchOff, 1);
}

CmdResult CmdSenderHSKT17A384x288::setSingleSwitchOn(const std::string& strIpAddr) {
    return sendPaced(strIpAddr, kSingleSwitchOff, 0);
}

CmdResult CmdSenderHSKT17A384x288::setCompensateTime(const std::string& strIpAddr, int nTime) {
    return sendPaced(strIpAddr, kCompensateTime, low16Bits(nTime));
}

CmdResult CmdSenderHSKT17A384x288::setCursorMode(const std::string& strIpAddr, int nMode) {
    return doneIf(sendConfirmed(strIpAddr, kCursorMode, low16Bits(nMode)));
}

CmdResult CmdSenderHSKT17A384x288::setAnalyseMode1(const std::string& strIpAddr) {
    // This frame needs twice the delay.
    std::this_thread::sleep_for(kFrameDelay);
    return doneIf(sendConfirmed(strIpAddr, kAnalyseWholePicture, 0));
}

CmdResult CmdSenderHSKT17A384x288::setAnalyseMode2(const std::string& strIpAddr) {
    return doneIf(sendConfirmed(strIpAddr, kAnalyseRegion, 0));
}

CmdResult CmdSenderHSKT17A384x288::setAnalyseRegion(const std::string& strIpAddr, int x, int y, int nWidth,
                                                    int nHeight) {
    return doneIf(sendConfirmed(strIpAddr, kRegionOrigin, low16Bits(y), low16Bits(x)) &&
                  sendConfirmed(strIpAddr, kRegionSize, low16Bits(nHeight), low16Bits(nWidth)));
}

CmdResult CmdSenderHSKT17A384x288::setPalette(const std::string& strIpAddr, int nPalette) {
    return sendCommand(strIpAddr, kPalette, {0, low8Bits(nPalette)});
}

CmdResult CmdSenderHSKT17A384x288::setVskGear(const std::string& strIpAddr, int nGear) {
    const uint16_t nWord = low16Bits(nGear);
    const GearParameters parameters =
        nWord < std::size(kParametersOfGear) ? kParametersOfGear[nWord] : kParametersOfOtherGears;
    return doneIf(sendConfirmed(strIpAddr, kVskGear, nWord) &&
                  sendConfirmed(strIpAddr, kGearParameter1, parameters.nFirst) &&
                  sendConfirmed(strIpAddr, kGearParameter2, parameters.nSecond) && isDone(saveParameters(strIpAddr)));
}
