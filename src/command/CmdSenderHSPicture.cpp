// The analyser, the overlay text, the palette bar and the electronic zoom of the newer families.

#include <thread>

#include "command/CmdSenderHS.h"
#include "command/HsFrames.h"
#include "command/PictureRules.h"
#include "command/Replies.h"
#include "command/TextProtocol.h"
#include "runtime/Log.h"
#include "runtime/Text.h"

namespace {

constexpr Milliseconds kPauseAfterAnalyseMode{40};

/** The camera's display status for each analyser type. */
constexpr int kDisplayStatusOfType[] = {1, 2, 3, 5, 4, 6, 7};
constexpr uint16_t kDefaultCursorMode = 2;

constexpr uint16_t kBarHidden = 0;
constexpr uint16_t kBarRight = 1;
constexpr uint16_t kBarLeft = 3;

constexpr int kMaxExLevel = 2;

constexpr NumberKey<AddStringInfo> kOverlayNumberKeys[] = {
    {"osd_status", &AddStringInfo::osd_status},
    {"osd_x", &AddStringInfo::osd_x},
    {"osd_y", &AddStringInfo::osd_y},
};

bool isKnownType(int nType) {
    return nType >= 0 && nType < std::ssize(kDisplayStatusOfType);
}

uint16_t paletteBarFlag(const ShowPaletteInfo& info) {
    if (info.show != 0 && info.position == ZV_KTR_BAR_LEFT) {
        return kBarLeft;
    }
    return info.show != 0 && info.position == ZV_KTR_BAR_RIGHT ? kBarRight : kBarHidden;
}

void storeOverlayText(std::string_view list, AddStringInfo& info) {
    std::vector<uint8_t> vecBytes = decListToBytes(list);
    info.length = static_cast<int32_t>(std::min(vecBytes.size(), sizeof info.osd_string));
    vecBytes.resize(sizeof info.osd_string);
    std::copy(vecBytes.begin(), vecBytes.end(), info.osd_string);
}

}  // namespace

CmdResult CmdSenderHS::setCursorModeIfKnown(const std::string& strIpAddr, int nType) {
    if (!isKnownType(nType)) {
        logError("Unknow MaxMin type, type=%d ", nType);
        return CmdResult::Done;
    }
    return setCursorMode(strIpAddr, nType);
}

CmdResult CmdSenderHS::addRectAnalyser(int x, int y, int nWidth, int nHeight, int nType, int nPicWidth, int nPicHeight,
                                       const std::string& strIpAddr) {
    const AnalyserRequest request{x, y, nWidth, nHeight, nType, nPicWidth, nPicHeight};
    request.log(strIpAddr);

    const bool bRegion = request.hasValidRect();
    if (!isDone(setCursorModeIfKnown(strIpAddr, nType)) ||
        !isDone(bRegion ? setAnalyseMode2(strIpAddr) : setAnalyseMode1(strIpAddr))) {
        return CmdResult::Failed;
    }
    std::this_thread::sleep_for(kPauseAfterAnalyseMode);
    if (!bRegion) {
        return CmdResult::Done;
    }
    return doneIf(isDone(setAnalyseRegion(strIpAddr, x, y, nWidth, nHeight)) && isDone(saveParameters(strIpAddr)));
}

CmdResult CmdSenderHS::deleteRectAnalyser(const std::string& strIpAddr) {
    return doneIf(isDone(setCursorMode(strIpAddr, kDefaultCursorMode)) && isDone(setAnalyseMode1(strIpAddr)) &&
                  isDone(text_protocol::setMaxMinDisplayStatus(strIpAddr, 0)) && isDone(saveParameters(strIpAddr)));
}

CmdResult CmdSenderHS::changeAnalyserTemperatureShowType(const std::string& strIpAddr, int nType) {
    const int nStatus = isKnownType(nType) ? kDisplayStatusOfType[nType] : nType;
    return doneIf(isDone(setCursorMode(strIpAddr, nType)) &&
                  isDone(text_protocol::setMaxMinDisplayStatus(strIpAddr, nStatus)));
}

CmdResult CmdSenderHS::enableDigitalTempWithCursor(const std::string& strIpAddr, int nFlag) {
    const uint16_t nEnabled = nFlag != 0 ? 1 : 0;
    const CmdResult result = sendCommand(strIpAddr, hs_frame::kDigitalTempWithCursor, {nEnabled});
    logPlain("enableDigitalTempWithCursor, nFlag=%d", nEnabled);
    return result;
}

CmdResult CmdSenderHS::addStringToStream(int x, int y, const std::string& strText, int nPicWidth, int nPicHeight,
                                         const std::string& strIpAddr) {
    // The camera gets the list as it stands, so anything but a list could change the request or be misread.
    if (!isOverlayList(strText) || checkedOverlayBytes(x, y, strText, nPicWidth, nPicHeight).empty()) {
        return CmdResult::Failed;
    }
    // The camera takes even positions only.
    x -= x % 2;
    y -= y % 2;
    logPlain("AddString [%s] at [%d,%d], ip=%s", strText.c_str(), x, y, strIpAddr.c_str());
    return text_protocol::sendAddString(strIpAddr, x, y, strText);
}

CmdResult CmdSenderHS::getAddStringInfo(const std::string& strIpAddr, AddStringInfo& info) {
    const std::optional<std::string> reply = text_protocol::getInitParam(strIpAddr);
    if (!reply) {
        return CmdResult::Failed;
    }
    logPlain("CmdSenderHS::getAddStringInfo recv %s", reply->c_str());

    const std::vector<ReplyPair> vecPairs = readPairList(*reply);
    AddStringInfo found{};
    size_t nMatches = storeWholeRecord(vecPairs, kOverlayNumberKeys, found).value_or(0);
    for (const ReplyPair& pair : vecPairs) {
        if (pair.key == "osd_string") {
            storeOverlayText(pair.value, found);
            ++nMatches;
        }
    }
    if (nMatches != std::size(kOverlayNumberKeys) + 1) {
        return CmdResult::Failed;
    }
    info = found;
    return CmdResult::Done;
}

CmdResult CmdSenderHS::setShowPaletteInfoData(const std::string& strIpAddr, const ShowPaletteInfo& info) {
    const uint16_t nFlag = paletteBarFlag(info);
    const CmdResult result = sendCommand(strIpAddr, hs_frame::kShowPaletteInfo, {nFlag});
    logPlain("setShowPaletteInfoData in CmdSenderHS, nFlag=%d", nFlag);
    return result;
}

CmdResult CmdSenderHS::setExLevel(const std::string& strIpAddr, int nLevel, int nCenterX, int nCenterY) {
    const int nFlag = nLevel >= 0 && nLevel <= kMaxExLevel ? nLevel : 0;
    const CmdResult result = sendCommand(strIpAddr, hs_frame::kExLevel, {low8Bits(nFlag)});
    logPlain("setExLevel nFlagEx=%d, nCenterX=%d, nCenterY=%d", nFlag, nCenterX, nCenterY);
    return doneIf(isDone(result) && isDone(sendExLevelCenter(strIpAddr, hs_frame::kExLevelCenterX, nCenterX)) &&
                  isDone(sendExLevelCenter(strIpAddr, hs_frame::kExLevelCenterY, nCenterY)));
}

CmdResult CmdSenderHS::sendExLevelCenter(const std::string& strIpAddr, FrameCommand command, int nCenter) {
    const FrameBytes frame = buildFrame(command, {low16Bits(nCenter)});
    const Delivery delivery = sendFrame(strIpAddr, frame);
    writeLog(LogLevel::Plain, bytesToHexList(frame));
    return doneIf(delivery != Delivery::NotSent);
}
