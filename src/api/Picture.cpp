// The exports of picture.h.

#include <cmath>

#include "api/Export.h"

using namespace api;

namespace {

constexpr int kMaxFlipMode = 3;

template <MsgType N>
int bySession(int nSessionId, basic::MsgFields<N> fields) {
    return unchanged([&] { return request<N>(bySessionId(nSessionId), std::move(fields)); });
}

/** For a request that cannot be made without `pRequired`. */
template <MsgType N>
int bySession(int nSessionId, const void* pRequired, basic::MsgFields<N> fields) {
    return pRequired != nullptr ? bySession<N>(nSessionId, std::move(fields)) : ZV_KTR_ERROR;
}

}  // namespace

int ZV_KTR_SDK_SetPalette(int sessionId, int palette, int /*unused*/) {
    return collapsed(ZV_KTR_ERROR_SET_PALETTE, [&] { return bySession<MSG_TYPE_SET_PALETTE>(sessionId, {palette}); });
}

int ZV_KTR_SDK_GetPaletteDataSize(int sessionId, int* size) {
    return bySession<MSG_TYPE_GET_PALETTE_DATA_SIZE>(sessionId, size, {.pOutValue = size});
}

int ZV_KTR_SDK_GetPaletteData(int sessionId, unsigned char* data, int* paletteCount, int* coloursPerPalette,
                              int* bytesPerColour, char* format) {
    return bySession<MSG_TYPE_GET_PALETTE_DATA>(sessionId,
                                                {data, paletteCount, coloursPerPalette, bytesPerColour, format});
}

int ZV_KTR_SDK_SetShowPaletteInfo(int sessionId, const ShowPaletteInfo* info) {
    const ShowPaletteInfo bar = info != nullptr ? *info : kDefaultShowPaletteInfo;
    return collapsed(ZV_KTR_ERROR, [&] { return bySession<MSG_TYPE_SET_SHOW_PALETTE_INFO>(sessionId, {bar}); });
}

int ZV_KTR_SDK_SetAdjustLightMode(int sessionId, int mode) {
    return bySession<MSG_TYPE_SET_ADJUST_LIGHT_MODE>(sessionId, {mode});
}

int ZV_KTR_SDK_GetAdjustLightMode(int sessionId, int* mode) {
    return bySession<MSG_TYPE_GET_ADJUST_LIGHT_MODE>(sessionId, mode, {.pOutValue = mode});
}

int ZV_KTR_SDK_SetSpanMin(int sessionId, float minimum) {
    return std::isfinite(minimum) ? bySession<MSG_TYPE_SET_SPAN_MIN>(sessionId, {minimum}) : ZV_KTR_ERROR;
}

int ZV_KTR_SDK_GetSpanMin(int sessionId, float* minimum) {
    return bySession<MSG_TYPE_GET_SPAN>(sessionId, minimum, {.pOutMin = minimum});
}

int ZV_KTR_SDK_SetSpanMax(int sessionId, float maximum) {
    return std::isfinite(maximum) ? bySession<MSG_TYPE_SET_SPAN_MAX>(sessionId, {maximum}) : ZV_KTR_ERROR;
}

int ZV_KTR_SDK_GetSpanMax(int sessionId, float* maximum) {
    return bySession<MSG_TYPE_GET_SPAN>(sessionId, maximum, {.pOutMax = maximum});
}

int ZV_KTR_SDK_SetBrightness(int sessionId, int brightness) {
    return bySession<MSG_TYPE_SET_BRIGHTNESS>(sessionId, {brightness});
}

int ZV_KTR_SDK_GetBrightness(int sessionId, int* brightness) {
    return bySession<MSG_TYPE_GET_BRIGHTNESS_AND_CONTRAST>(sessionId, brightness, {.pOutBrightness = brightness});
}

int ZV_KTR_SDK_SetContrast(int sessionId, int contrast) {
    return bySession<MSG_TYPE_SET_CONTRAST>(sessionId, {contrast});
}

int ZV_KTR_SDK_GetContrast(int sessionId, int* contrast) {
    return bySession<MSG_TYPE_GET_BRIGHTNESS_AND_CONTRAST>(sessionId, contrast, {.pOutContrast = contrast});
}

int ZV_KTR_SDK_SetIgnoreRatio(int sessionId, int ratio) {
    return bySession<MSG_TYPE_SET_IGNORE_RATIO>(sessionId, {ratio});
}

int ZV_KTR_SDK_SetImageFlip(int sessionId, int mode) {
    if (mode < 0 || mode > kMaxFlipMode) {
        return ZV_KTR_ERROR;
    }
    return unchanged(
        [&] { return sendDownloadCmd(bySessionId(sessionId), device_command::kSetImageFlip, std::to_string(mode)); });
}

int ZV_KTR_SDK_SetExLevel(int sessionId, int level, int centerX, int centerY) {
    return collapsed(ZV_KTR_ERROR, [&] {
        return bySession<MSG_TYPE_SET_EX_LEVEL>(sessionId, {level, centerX, centerY});
    });
}

int ZV_KTR_SDK_GetExLevel(int sessionId, int* levelAndCenter) {
    return collapsed(ZV_KTR_ERROR, [&] {
        return bySession<MSG_TYPE_GET_EX_LEVEL>(sessionId, levelAndCenter, {.pOutValues = levelAndCenter});
    });
}
