// The analyser and the overlay text over HTTP.

#include <thread>

#include "command/CmdSender.h"
#include "command/PictureRules.h"
#include "runtime/Log.h"
#include "runtime/Text.h"

namespace {

constexpr Milliseconds kStepDelay{60};
constexpr Milliseconds kPauseBeforeSave{40};

constexpr int kAnalyseNothing = 0;
constexpr int kSaveAnalyser = 3;
constexpr const char* kSaveLabel = "SaveParameters, 3";

}  // namespace

CmdResult CmdSender::runAnalyserSteps(std::span<const AnalyserStep> steps, const std::string& strIpAddr,
                                      bool bLogSuccess) {
    for (const AnalyserStep& step : steps) {
        std::this_thread::sleep_for(kStepDelay);
        if (const CmdResult result = SendNetWorkCmd(step.command, step.nValue, strIpAddr); !isDone(result)) {
            logError("SendNetWorkCmd(%s, strIpAddr); failed.", step.szLabel);
            return result;
        }
        if (bLogSuccess) {
            logPlain("SendNetWorkCmd(%s, strIpAddr); OK.", step.szLabel);
        }
    }
    return CmdResult::Done;
}

CmdResult CmdSender::addRectAnalyser(int x, int y, int nWidth, int nHeight, int nType, int nPicWidth, int nPicHeight,
                                     const std::string& strIpAddr) {
    const AnalyserRequest request{x, y, nWidth, nHeight, nType, nPicWidth, nPicHeight};
    request.log(strIpAddr);

    std::vector<AnalyserStep> vecSteps = {{NetCmd::OpenAnalyseMode, 1, "OpenAnalyseMode, 1"},
                                          {NetCmd::CursorMode, nType, "CursorMode, type"}};
    if (request.hasValidRect()) {
        vecSteps.push_back({NetCmd::AnalyseMode, ZV_KTR_ANALYSER_RECTANGLE, "AnalyseMode, 2"});
        vecSteps.push_back({NetCmd::RegionX, x, "RegionX, x"});
        vecSteps.push_back({NetCmd::RegionY, y, "RegionY, y"});
        vecSteps.push_back({NetCmd::RegionWidth, nWidth, "RegionWidth, width"});
        vecSteps.push_back({NetCmd::RegionHeight, nHeight, "RegionHeight, height"});
        vecSteps.push_back({NetCmd::SaveRegion, 1, "SaveRegion, 1"});
    } else {
        vecSteps.push_back({NetCmd::AnalyseMode, ZV_KTR_ANALYSER_WHOLE_PICTURE, "AnalyseMode, 1"});
    }
    vecSteps.push_back({NetCmd::SaveParameters, kSaveAnalyser, kSaveLabel});
    return runAnalyserSteps(vecSteps, strIpAddr, /*bLogSuccess=*/true);
}

CmdResult CmdSender::deleteRectAnalyser(const std::string& strIpAddr) {
    constexpr AnalyserStep kSteps[] = {
        {NetCmd::CloseAnalyseMode, 0, "CloseAnalyseMode, 0"},
        {NetCmd::AnalyseMode, kAnalyseNothing, "AnalyseMode, 0"},
        {NetCmd::SaveParameters, kSaveAnalyser, kSaveLabel},
    };
    return runAnalyserSteps(kSteps, strIpAddr, /*bLogSuccess=*/false);
}

CmdResult CmdSender::changeAnalyserTemperatureShowType(const std::string& strIpAddr, int nType) {
    if (const CmdResult result = SendNetWorkCmd(NetCmd::CursorMode, nType, strIpAddr); !isDone(result)) {
        return result;
    }
    std::this_thread::sleep_for(kPauseBeforeSave);
    return SendNetWorkCmd(NetCmd::SaveParameters, kSaveAnalyser, strIpAddr);
}

CmdResult CmdSender::addStringToStream(int x, int y, const std::string& strText, int nPicWidth, int nPicHeight,
                                       const std::string& strIpAddr) {
    const std::vector<uint8_t> vecBytes = checkedOverlayBytes(x, y, strText, nPicWidth, nPicHeight);
    if (vecBytes.empty()) {
        return CmdResult::Failed;
    }
    std::string strValue = formatString("%d.%d.%zu.", x, y, vecBytes.size() / kBytesPerOverlayCharacter);
    // These cameras take the second byte of each character first.
    for (size_t i = 0; i + 1 < vecBytes.size(); i += kBytesPerOverlayCharacter) {
        strValue += formatString("%d.%d.", vecBytes[i + 1], vecBytes[i]);
    }
    return SendControlCmd(strValue, strIpAddr);
}

CmdResult CmdSender::SendControlCmd(const std::string& strValue, const std::string& strIpAddr) {
    return writeHttp(strIpAddr, {.strQuery = "ir_set_osd=" + strValue,
                                 .strConnectFailure = connectFailureLine(strIpAddr, "CmdSender::SendControlCmd"),
                                 .nMaxLength = kMaxLongRequestLength});
}
