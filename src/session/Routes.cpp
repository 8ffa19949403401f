#include "session/Routes.h"

#include "command/Replies.h"
#include "model/Messages.h"
#include "runtime/Log.h"
#include "runtime/Text.h"

namespace {

template <class T>
bool store(T* pOut, const T& value) {
    if (pOut != nullptr) {
        *pOut = value;
    }
    return pOut != nullptr;
}

void storeText(char* pOut, std::string_view text) {
    if (pOut != nullptr) {
        pOut[text.copy(pOut, text.size())] = '\0';
    }
}

template <class T>
bool copyValue(mu::Msg& answer) {
    const auto& query = fieldsOf<payload::Query<T>>(answer);
    store(query.pOutValue, query.value);
    return true;
}

bool copyText(mu::Msg& answer) {
    const auto& query = fieldsOf<payload::TextQuery>(answer);
    storeText(query.pOutText, fieldText(query.szText).substr(0, payload::TextQuery::kSize - 1));
    return true;
}

/** The value comes from the camera as text; one that is no number is not handed on. */
template <class T, std::optional<T> (*fnParse)(std::string_view)>
bool copyParmValue(mu::Msg& answer) {
    const ParamMap& params = fieldsOf<payload::KeyValues>(answer).params;
    const std::optional<T> value = fnParse(valueOf(params, param_key::kParmValue));
    if (value) {
        store(static_cast<T*>(textToAddress(valueOf(params, param_key::kParmValuePtr))), *value);
    }
    return value.has_value();
}

bool copyBrightnessAndContrast(mu::Msg& answer) {
    const auto& data = dataOf<MSG_TYPE_GET_BRIGHTNESS_AND_CONTRAST>(answer);
    if (store(data.pOutContrast, data.nContrast)) {
        logPlain("pTrueMsgData->nContrast=%d in DataCore", data.nContrast);
    }
    if (store(data.pOutBrightness, data.nBrightness)) {
        logPlain("pTrueMsgData->nBrightness=%d in DataCore", data.nBrightness);
    }
    return true;
}

bool copySpan(mu::Msg& answer) {
    const auto& span = dataOf<MSG_TYPE_GET_SPAN>(answer);
    store(span.pOutMin, span.fMin);
    store(span.pOutMax, span.fMax);
    return true;
}

bool copyPaletteData(mu::Msg& answer) {
    const auto& data = dataOf<MSG_TYPE_GET_PALETTE_DATA>(answer);
    if (data.pOutBuffer != nullptr) {
        std::copy(data.buffer.begin(), data.buffer.end(), static_cast<uint8_t*>(data.pOutBuffer));
    }
    store(data.pOutCount, data.nCount);
    store(data.pOutColours, data.nColours);
    store(data.pOutBytes, data.nBytes);
    storeText(data.pOutName, data.strName);
    return true;
}

bool copyExLevel(mu::Msg& answer) {
    const auto& zoom = dataOf<MSG_TYPE_GET_EX_LEVEL>(answer);
    if (zoom.pOutValues != nullptr) {
        zoom.pOutValues[0] = zoom.nExLevel;
        zoom.pOutValues[1] = zoom.nCenterX;
        zoom.pOutValues[2] = zoom.nCenterY;
    }
    return true;
}

constexpr Route kRoutes[] = {
    {MSG_TYPE_OPEN_STREAM, Route::Acquisition, nullptr, "MSG_TYPE_OPEN_STREAM"},
    {MSG_TYPE_OPEN_STREAM_EXPERT, Route::Acquisition, nullptr, "MSG_TYPE_OPEN_STREAM_EXPERT"},
    {MSG_TYPE_CLOSE_STREAM, Route::Processing},
    {MSG_TYPE_START_RECORD, Route::Processing},
    {MSG_TYPE_STOP_RECORD, Route::Processing},
    {MSG_TYPE_START_RECORD_AVI, Route::Processing},
    {MSG_TYPE_STOP_RECORD_AVI, Route::Processing},
    {MSG_TYPE_SNAP_PICTURE_UNIFORM, Route::Processing},
    {MSG_TYPE_SNAP_PICTURE_NO_CB, Route::Processing},
    {MSG_TYPE_SNAP_PICTURE_NO_CB_FULL_PATH, Route::Processing},
    {MSG_TYPE_SNAP_PICTURE_WITHOUT_TEMP_NO_CB, Route::Processing},
    {MSG_TYPE_SNAP_PICTURE_WITHOUT_IMG_NO_CB, Route::Processing},
    {MSG_TYPE_SET_PALETTE, Route::Processing, nullptr, "MSG_TYPE_SET_PALETTE"},
    {MSG_TYPE_GET_MOTOR_POS, Route::Processing, copyValue<int>, "MSG_TYPE_GET_MOTOR_POS"},
    {MSG_TYPE_SET_Y16_FRAME_RATE, Route::Processing, nullptr, "MSG_TYPE_SET_Y16_FRAME_RATE"},
    {MSG_TYPE_GET_ARM_VERSION, Route::Acquisition, copyText},
    {MSG_TYPE_GET_FPGA_VERSION, Route::Processing, copyText},
    {MSG_TYPE_SET_CALC_PARM, Route::Acquisition, nullptr, "MSG_TYPE_SET_CALC_PARM"},
    {MSG_TYPE_GET_CALC_PARM, Route::Processing, copyParmValue<float, replyFloat>, "MSG_TYPE_GET_CALC_PARM"},
    {MSG_TYPE_GET_MEASURE_PARAM, Route::Acquisition, copyValue<CalcParmInfo>},
    {MSG_TYPE_GET_DEVICE_PARM, Route::Acquisition, copyParmValue<int, replyInt>, "MSG_TYPE_GET_DEVICE_PARM"},
    {MSG_TYPE_DEVICE_INFO, Route::Processing, copyValue<DeviceInfo>, "MSG_TYPE_DEVICE_INFO"},
    {MSG_TYPE_DOWNLOAD_CMD, Route::Processing},
    {MSG_TYPE_GET_DEVICE_SERIAL_NUMBER, Route::Acquisition, copyText},
    {MSG_TYPE_GET_KF, Route::Processing, copyValue<int>, "MSG_TYPE_GET_KF", true},
    {MSG_TYPE_DETECTOR_GEAR, Route::Processing, copyValue<int>, "MSG_TYPE_DETECTOR_GEAR", true},
    {MSG_TYPE_SET_ADJUST_LIGHT_MODE, Route::Processing},
    {MSG_TYPE_GET_ADJUST_LIGHT_MODE, Route::Processing, copyValue<int>, nullptr, true},
    {MSG_TYPE_GET_BRIGHTNESS_AND_CONTRAST, Route::Processing, copyBrightnessAndContrast,
     "MSG_TYPE_GET_BRIGHTNESS_AND_CONTRAST"},
    {MSG_TYPE_SET_IGNORE_RATIO, Route::Processing},
    {MSG_TYPE_SET_BRIGHTNESS, Route::Processing},
    {MSG_TYPE_SET_CONTRAST, Route::Processing},
    {MSG_TYPE_GET_SPAN, Route::Processing, copySpan},
    {MSG_TYPE_SET_SPAN_MIN, Route::Processing},
    {MSG_TYPE_SET_SPAN_MAX, Route::Processing},
    {MSG_TYPE_GET_PALETTE_DATA_SIZE, Route::Processing, copyValue<int>, nullptr, true},
    {MSG_TYPE_GET_PALETTE_DATA, Route::Processing, copyPaletteData, "MSG_TYPE_GET_PALETTE_DATA"},
    {MSG_TYPE_GET_VSK_GEAR, Route::Processing, copyValue<int>, nullptr, true},
    {MSG_TYPE_GET_RECT_ANALYSER_INFO, Route::Processing, copyValue<RectAnalyserInfo>},
    {MSG_TYPE_GET_ADD_STRING_INFO, Route::Acquisition, copyValue<AddStringInfo>},
    {MSG_TYPE_SET_SHOW_PALETTE_INFO, Route::Processing},
    {MSG_TYPE_SET_EX_LEVEL, Route::Processing},
    {MSG_TYPE_GET_EX_LEVEL, Route::Processing, copyExLevel},
    {MSG_TYPE_GET_UART_CHECK_ADDRESS, Route::Processing, copyValue<int>, nullptr, true},
    {MSG_TYPE_GET_UART_RATE, Route::Processing, copyValue<int>, nullptr, true},
};

}  // namespace

const Route* findRoute(int nMsgType) {
    for (const Route& route : kRoutes) {
        if (route.nMsgType == nMsgType) {
            return &route;
        }
    }
    return nullptr;
}
