// The requests that are answered, refused or passed on at once. A `handle...` function with a result tells whether
// the request was one of its own.

#include "processing/DataDeal.h"
#include "runtime/Log.h"

namespace {

void fillPaletteData(payload::PaletteData& data) {
    data.buffer = TrackedBuffer<uint8_t>(kPaletteTableSize);
    copyPaletteTable(data.buffer, data.nCount, data.nColours, data.nBytes, data.strName);
}

}  // namespace

bool DataDeal::handleRecordingRequest(mu::Msg& msg) {
    // A session id outlives its stream, but a recording that was started then would never get a frame.
    switch (msg.nMsgType) {
        case MSG_TYPE_START_RECORD:
            reply(msg,
                  m_bStreamOpen && m_irzvRecording.irzvStartRecord(dataOf<MSG_TYPE_START_RECORD>(msg).value, cfg()));
            return true;
        case MSG_TYPE_STOP_RECORD:
            reply(msg, m_irzvRecording.irzvStopRecord());
            return true;
        case MSG_TYPE_START_RECORD_AVI:
            reply(msg,
                  m_bStreamOpen && m_aviRecording.startRecordAvi(dataOf<MSG_TYPE_START_RECORD_AVI>(msg).value, cfg()));
            return true;
        case MSG_TYPE_STOP_RECORD_AVI:
            reply(msg, m_aviRecording.stopRecordAvi());
            return true;
        default:
            return false;
    }
}

/** Those that concern only the pictures made here. */
bool DataDeal::handleImageRequest(mu::Msg& msg) {
    ImageSettings& settings = m_colouring.settings();
    switch (msg.nMsgType) {
        case MSG_TYPE_GET_ADJUST_LIGHT_MODE:
            dataOf<MSG_TYPE_GET_ADJUST_LIGHT_MODE>(msg).value = settings.nAdjustLightMode;
            break;
        case MSG_TYPE_GET_BRIGHTNESS_AND_CONTRAST:
            dataOf<MSG_TYPE_GET_BRIGHTNESS_AND_CONTRAST>(msg).nBrightness = settings.nBrightness;
            dataOf<MSG_TYPE_GET_BRIGHTNESS_AND_CONTRAST>(msg).nContrast = settings.nContrast;
            logPlain("pTrueMsgData->nBrightness=%d in DeataDeal", settings.nBrightness);
            logPlain("pTrueMsgData->nContrast=%d in DeataDeal", settings.nContrast);
            break;
        case MSG_TYPE_GET_SPAN:
            dataOf<MSG_TYPE_GET_SPAN>(msg).fMin = settings.fSpanMin;
            dataOf<MSG_TYPE_GET_SPAN>(msg).fMax = settings.fSpanMax;
            break;
        case MSG_TYPE_SET_SPAN_MIN:
            settings.fSpanMin = dataOf<MSG_TYPE_SET_SPAN_MIN>(msg).value;
            break;
        case MSG_TYPE_SET_SPAN_MAX:
            settings.fSpanMax = dataOf<MSG_TYPE_SET_SPAN_MAX>(msg).value;
            break;
        case MSG_TYPE_GET_PALETTE_DATA_SIZE:
            dataOf<MSG_TYPE_GET_PALETTE_DATA_SIZE>(msg).value = kPaletteTableSize;
            break;
        case MSG_TYPE_GET_PALETTE_DATA:
            fillPaletteData(dataOf<MSG_TYPE_GET_PALETTE_DATA>(msg));
            break;
        case MSG_TYPE_GET_EX_LEVEL:
            m_zoom.get(dataOf<MSG_TYPE_GET_EX_LEVEL>(msg));
            break;
        default:
            return false;
    }
    reply(msg, true);
    return true;
}

/** Those that may go on to the camera. */
void DataDeal::handleCameraRequest(mu::Msg& msg) {
    switch (msg.nMsgType) {
        case MSG_TYPE_SET_ADJUST_LIGHT_MODE:
            return setLocallyOrPassOn(msg, &m_colouring.settings().nAdjustLightMode);
        case MSG_TYPE_SET_BRIGHTNESS:
            return setLocallyOrPassOn(msg, &m_colouring.settings().nBrightness);
        case MSG_TYPE_SET_CONTRAST:
            return setLocallyOrPassOn(msg, &m_colouring.settings().nContrast);
        case MSG_TYPE_SET_IGNORE_RATIO:
            return setLocallyOrPassOn(msg, nullptr);
        case MSG_TYPE_SET_PALETTE:
            return setPalette(msg);
        case MSG_TYPE_SET_Y16_FRAME_RATE:
            // The file's header holds the rate.
            if (m_irzvRecording.isRunning()) {
                logWarning("MSG_TYPE_SET_Y16_FRAME_RATE ignored when recording irzv");
                return replyFailed(msg);
            }
            return passOn(msg);
        case MSG_TYPE_SET_CALC_PARM:
            if (ParamMap& params = dataOf<MSG_TYPE_SET_CALC_PARM>(msg).params;
                params.contains(parm_name::kWriteB2) && device_class::keepsB2PerGear(cfg().strDeviceClass)) {
                params[param_key::kGearAdded] = std::to_string(m_frameValues.gear());
            }
            return passOn(msg);
        case MSG_TYPE_DOWNLOAD_CMD:
            if (const char* szRefusal = refusalOf(dataOf<MSG_TYPE_DOWNLOAD_CMD>(msg).params)) {
                writeLog(LogLevel::Warning, szRefusal);
                return replyFailed(msg);
            }
            return passOn(msg);
        case MSG_TYPE_SET_SHOW_PALETTE_INFO:
            return passOn(msg);
        case MSG_TYPE_SET_EX_LEVEL:
            return ElectronicZoom::accepts(dataOf<MSG_TYPE_SET_EX_LEVEL>(msg), cfg()) ? passOn(msg) : replyFailed(msg);
        case MSG_TYPE_GET_UART_CHECK_ADDRESS:
        case MSG_TYPE_GET_UART_RATE:
            return passOn(msg);
        default:
            return;
    }
}

/** The setting belongs to whoever makes the pictures. `pSetting` is null for one that the mappers do not have. */
void DataDeal::setLocallyOrPassOn(mu::Msg& msg, int* pSetting) {
    if (cfg().streamType() != ZV_KTR_STREAM_RAW) {
        return passOn(msg);
    }
    if (pSetting != nullptr) {
        *pSetting = fieldsOf<payload::Value<int>>(msg).value;
    }
    reply(msg, true);
}

void DataDeal::setPalette(mu::Msg& msg) {
    // The file's header holds the palette.
    if (m_irzvRecording.isRunning()) {
        return replyFailed(msg);
    }
    passOn(msg);
}

/**
 * The camera's answer to a picture setting. With the raw stream alone the library colours the frames and draws the
 * bar itself, so palette and bar are its own, and the camera's answer does not decide. Otherwise the camera makes the
 * pictures, and a setting that it did not take changes nothing here either. The zoom is always the camera's: the
 * newer families are sent it, and those whose frames report their zoom overwrite ours with every frame.
 */
void DataDeal::takeSetting(mu::Msg& answer) {
    const bool bOwn = cfg().streamType() == ZV_KTR_STREAM_RAW && answer.nMsgType != MSG_TYPE_SET_EX_LEVEL;
    const bool bTaken = bOwn || answer.outcome().nResult == mu::kResultSuccess;
    // A caller that has given up was told of a failure.
    if (bTaken && m_dataCore.isAwaited(answer.nMsgId)) {
        switch (answer.nMsgType) {
            case MSG_TYPE_SET_PALETTE:
                // The device core keeps the palette; this goes ahead of the answer, so that the new configuration is
                // in our queue before the caller has its answer.
                m_dataCore.sendToDataCore(
                    createMsg<MSG_TYPE_UPDATE_PALETTE_INDEX>({dataOf<MSG_TYPE_SET_PALETTE>(answer).value}));
                break;
            case MSG_TYPE_SET_SHOW_PALETTE_INFO:
                m_decorator.setShowPaletteInfo(dataOf<MSG_TYPE_SET_SHOW_PALETTE_INFO>(answer).value);
                break;
            case MSG_TYPE_SET_EX_LEVEL:
                m_zoom.set(dataOf<MSG_TYPE_SET_EX_LEVEL>(answer));
                break;
            default:
                break;
        }
    }
    reply(answer, bTaken);
}

/** The lens and the shutter must not move at the same time. Null when the command may go ahead. */
const char* DataDeal::refusalOf(const ParamMap& command) const {
    using namespace device_command;
    const std::string strType = valueOf(command, param_key::kType);
    if (m_nFocusing == 1 && (strType == kShutter || strType == kCloseShutter)) {
        return "true == m_nFocusing shutter related cmd failed.";
    }
    if (m_nShuttering != 1) {
        return nullptr;
    }
    const int nData = intOf(command, param_key::kData);
    if (strType == kFocus && nData >= kFocusStop && nData <= kFocusNearFine) {
        return "true == m_nShuttering focus related cmd failed.";
    }
    if (strType == kSetMotorPos) {
        return "true == m_nShuttering setMotorPos cmd failed.";
    }
    return strType == kCloseShutter ? "true == m_nShuttering closeShutter cmd failed." : nullptr;
}
