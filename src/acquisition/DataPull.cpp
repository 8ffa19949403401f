#include "acquisition/DataPull.h"

#include <limits>

#include "acquisition/B2Conversion.h"
#include "acquisition/DeviceCommands.h"
#include "command/CommandFrame.h"
#include "runtime/Log.h"
#include "runtime/Text.h"

namespace {

constexpr int kMaxIgnoreRatio = 3;
/** Brightness and contrast take effect only under this dimming algorithm. */
constexpr int kManualDimming = 0;

/** A setting that the family does not have is no failure. */
bool isAccepted(CmdResult result) {
    return result != CmdResult::Failed;
}

/** The library keeps these settings itself, so they need no camera to succeed. */
bool isKeptLocally(int nMsgType) {
    return nMsgType == MSG_TYPE_SET_PALETTE || nMsgType == MSG_TYPE_SET_Y16_FRAME_RATE ||
           nMsgType == MSG_TYPE_SET_SHOW_PALETTE_INFO || nMsgType == MSG_TYPE_SET_EX_LEVEL;
}

/** A read that fails halfway hands nothing to the caller. */
template <class T>
bool readValue(CmdSender& sender, CmdResult (CmdSender::*pfnRead)(const std::string&, T&), const std::string& strIp,
               mu::Msg& request) {
    T value{};
    if (!isDone((sender.*pfnRead)(strIp, value))) {
        return false;
    }
    fieldsOf<payload::Query<T>>(request).value = value;
    return true;
}

}  // namespace

void DataPull::shutDown() {
    if (cfg().type != DeviceType::Jx2) {
        stop();
        return;
    }
    logPlain("Before ~DataPull()");
    stop();
    logPlain("After ~DataPull()");
}

void DataPull::onRequest(mu::Msg& msg) {
    if (msg.nMsgType == MSG_TYPE_REQ_ONE_FRAME) {
        if (m_pY16Puller) {
            m_pY16Puller->requestOneFrame();
        }
        return;
    }
    bool bSuccess = false;
    // A caller that has given up was told of a failure, so its request must not reach the camera now. A close goes
    // ahead all the same: the processing object has ended its side of the stream already.
    if (msg.nMsgType == MSG_TYPE_CLOSE_STREAM || m_dataCore.isAwaited(msg.nMsgId)) {
        runGuarded("DataPull::onMsg", [&] { bSuccess = carryOut(msg); });
    }
    if (basic::isAnsweredThroughDataDeal(msg.nMsgType)) {
        replyToDataDeal(msg, bSuccess);
    } else {
        reply(msg, bSuccess);
    }
}

bool DataPull::carryOut(mu::Msg& request) {
    switch (request.nMsgType) {
        case MSG_TYPE_OPEN_STREAM:
        case MSG_TYPE_OPEN_STREAM_EXPERT:
            return openStream(request.nMsgType == MSG_TYPE_OPEN_STREAM_EXPERT);
        case MSG_TYPE_CLOSE_STREAM:
            return closeStream();
        default:
            return m_pCmdSender && m_pY16Puller ? askCamera(request) : isKeptLocally(request.nMsgType);
    }
}

bool DataPull::askCamera(mu::Msg& request) {
    const std::string strIp = cfg().cameraAddress();
    switch (request.nMsgType) {
        case MSG_TYPE_DOWNLOAD_CMD:
            return runDeviceCommand(dataOf<MSG_TYPE_DOWNLOAD_CMD>(request).params, *m_pCmdSender, cfg());
        case MSG_TYPE_SET_PALETTE:
            return send(NetCmd::Palette, cameraPalette(dataOf<MSG_TYPE_SET_PALETTE>(request).value));
        case MSG_TYPE_SET_Y16_FRAME_RATE:
            return send(NetCmd::Y16Fps, dataOf<MSG_TYPE_SET_Y16_FRAME_RATE>(request).value);
        case MSG_TYPE_SET_ADJUST_LIGHT_MODE:
            // The requested mode names one of our own mappings, not one of the camera's algorithms.
            return send(NetCmd::DimmingAlgorithm, kManualDimming);
        case MSG_TYPE_SET_BRIGHTNESS:
            return sendLightSetting(NetCmd::Brightness, dataOf<MSG_TYPE_SET_BRIGHTNESS>(request).value);
        case MSG_TYPE_SET_CONTRAST:
            return sendLightSetting(NetCmd::Contrast, dataOf<MSG_TYPE_SET_CONTRAST>(request).value);
        case MSG_TYPE_SET_IGNORE_RATIO:
            return queueIgnoreRatio(dataOf<MSG_TYPE_SET_IGNORE_RATIO>(request).value);
        case MSG_TYPE_SET_SHOW_PALETTE_INFO:
            return isAccepted(
                m_pCmdSender->setShowPaletteInfoData(strIp, dataOf<MSG_TYPE_SET_SHOW_PALETTE_INFO>(request).value));
        case MSG_TYPE_SET_EX_LEVEL: {
            const auto& zoom = dataOf<MSG_TYPE_SET_EX_LEVEL>(request);
            return isAccepted(m_pCmdSender->setExLevel(strIp, zoom.nExLevel, zoom.nCenterX, zoom.nCenterY));
        }
        case MSG_TYPE_SET_CALC_PARM:
            return writeCalcParm(dataOf<MSG_TYPE_SET_CALC_PARM>(request).params);
        case MSG_TYPE_GET_CALC_PARM:
            return readB2(dataOf<MSG_TYPE_GET_CALC_PARM>(request).params);
        case MSG_TYPE_GET_DEVICE_PARM:
            return readDeviceParm(dataOf<MSG_TYPE_GET_DEVICE_PARM>(request).params);
        case MSG_TYPE_GET_MEASURE_PARAM:
            return isDone(m_pCmdSender->getAllCalcParm(strIp, dataOf<MSG_TYPE_GET_MEASURE_PARAM>(request).value));
        case MSG_TYPE_GET_ARM_VERSION:
            return readText(&CmdSender::getARMVersion, dataOf<MSG_TYPE_GET_ARM_VERSION>(request));
        case MSG_TYPE_GET_DEVICE_SERIAL_NUMBER:
            return readText(&CmdSender::getDeviceSerialNumber, dataOf<MSG_TYPE_GET_DEVICE_SERIAL_NUMBER>(request));
        case MSG_TYPE_GET_ADD_STRING_INFO:
            return readValue(*m_pCmdSender, &CmdSender::getAddStringInfo, strIp, request);
        case MSG_TYPE_GET_UART_CHECK_ADDRESS:
            return readValue(*m_pCmdSender, &CmdSender::getUartCheckAddress, strIp, request);
        case MSG_TYPE_GET_UART_RATE:
            return readValue(*m_pCmdSender, &CmdSender::getUartRate, strIp, request);
        default:
            return false;
    }
}

/** Some cameras number their palettes otherwise; the request keeps the caller's number, which the library uses. */
int DataPull::cameraPalette(int nPalette) const {
    const std::span<const int> vecRemap = cfg().vecPaletteRemap;
    return nPalette >= 0 && nPalette < std::ssize(vecRemap) ? vecRemap[nPalette] : nPalette;
}

bool DataPull::send(NetCmd command, int nValue) {
    return isAccepted(m_pCmdSender->SendNetWorkCmd(command, nValue, cfg().cameraAddress()));
}

bool DataPull::sendLightSetting(NetCmd command, int nValue) {
    return send(NetCmd::DimmingAlgorithm, kManualDimming) && send(command, nValue);
}

bool DataPull::queueIgnoreRatio(int nRatio) {
    if (nRatio < 0 || nRatio > kMaxIgnoreRatio) {
        return false;
    }
    const FrameBytes frame = buildIgnoreRatioFrame(nRatio);
    m_pY16Puller->queueCommand(frame, 0);
    return true;
}

bool DataPull::writeCalcParm(const ParamMap& params) {
    const bool bSetsGear = params.contains(parm_name::kVskGear);
    const int nGear = intOf(params, parm_name::kVskGear);
    bool bWritten = false;
    if (bSetsGear && (nGear < cfg().nGearMin || nGear > cfg().nGearMax)) {
        logError("ir_vskgear=%d no in range[%d, %d]", nGear, cfg().nGearMin, cfg().nGearMax);
    } else {
        bWritten =
            isAccepted(m_pCmdSender->setCalcParam(cfg().cameraAddress(), convertB2(params, cfg().strDeviceClass)));
        // Also after a failure, since part of the write may have arrived.
        m_pY16Puller->setNeedCalcParam(true);
    }
    const bool bSaved = !bSetsGear || send(NetCmd::SaveParameters, 0);
    return bWritten && bSaved;
}

bool DataPull::readB2(ParamMap& params) {
    // A reply without the key leaves the word as it was, so a word that no camera sends tells that it is missing.
    constexpr int32_t kUnread = std::numeric_limits<int32_t>::min();
    CalcParmInfo calibration{};
    calibration.CorrectionTemp = kUnread;
    if (valueOf(params, param_key::kParmName) != parm_name::kReadB2 ||
        !device_class::keepsB2AsCorrectionTemp(cfg().strDeviceClass) ||
        !isDone(m_pCmdSender->getAllCalcParm(cfg().cameraAddress(), calibration)) ||
        calibration.CorrectionTemp == kUnread) {
        return false;
    }
    params[param_key::kParmValue] = formatString("%f", static_cast<float>(calibration.CorrectionTemp) / 10);
    return true;
}

bool DataPull::readDeviceParm(ParamMap& params) {
    ParamMap query{{param_key::kParmName, valueOf(params, param_key::kParmName)}};
    if (!isDone(m_pCmdSender->getCalcParam(cfg().cameraAddress(), query))) {
        return false;
    }
    params[param_key::kParmValue] = query[param_key::kParmValue];
    return true;
}

bool DataPull::readText(CmdResult (CmdSender::*pfnRead)(const std::string&, std::string&), payload::TextQuery& query) {
    std::string strText;
    if (!isDone((*m_pCmdSender.*pfnRead)(cfg().cameraAddress(), strText)) || strText.empty()) {
        return false;
    }
    setFieldText(query.szText, strText);
    return true;
}
