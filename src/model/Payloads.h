#pragma once

// What messages carry. A `pOut...` field points into the memory of the waiting caller and may be null. Only the
// device core writes through it, and only while that caller still waits.

#include <functional>
#include <string>

#include "model/DataCfg.h"
#include "model/FramePack.h"
#include "model/KeyValues.h"
#include "runtime/Clock.h"

constexpr ShowPaletteInfo kDefaultShowPaletteInfo{0, ZV_KTR_BAR_RIGHT, 5, {-1, -1}, 10};
constexpr RectAnalyserInfo kDefaultRectAnalyserInfo{ZV_KTR_ANALYSER_WHOLE_PICTURE, 2, 0, 0, 0, 0, 0};

namespace payload {

struct Nothing {};

struct KeyValues {
    ParamMap params{};
};

/** A value to be set or reported. */
template <class T>
struct Value {
    T value{};
};

/** A value to be read: a worker fills `value`, and the device core copies it out. */
template <class T>
struct Query {
    T value{};
    T* pOutValue = nullptr;
};

struct TextQuery {
    static constexpr size_t kSize = 200;

    char szText[kSize]{};
    char* pOutText = nullptr;
};

struct OpenStream {
    OpenStreamParam streamParam{};
    ExpertFrameCallback pExpertFrameCallback = nullptr;
    void* pUserData = nullptr;
};

struct H264Packet {
    TrackedBuffer<uint8_t> bytes{};
    int nStreamSerial = 0;
    Clock::time_point tReceived = Clock::now();
};

struct RawFrame {
    FramePack pack{};
    int nStreamSerial = 0;
};

struct FocusShutterState {
    int nFocusing = 0;
    int nShuttering = 0;
    int nStreamSerial = 0;
};

struct SnapPicture {
    std::string strPath{};
    /** `strPath` names the file, not a folder for it. */
    bool bFullPath = false;
    bool bWithImage = false;
    bool bWithTemp = false;
    /** May be empty. Gets the picture before the overlays are drawn. */
    std::function<void(const RgbFrameInfo&)> fnShowPicture{};
};

struct BrightnessAndContrast {
    int nBrightness = 0;
    int* pOutBrightness = nullptr;
    int nContrast = 0;
    int* pOutContrast = nullptr;
};

struct Span {
    float fMin = 0;
    float* pOutMin = nullptr;
    float fMax = 0;
    float* pOutMax = nullptr;
};

struct PaletteData {
    void* pOutBuffer = nullptr;
    int* pOutCount = nullptr;
    int* pOutColours = nullptr;
    int* pOutBytes = nullptr;
    char* pOutName = nullptr;
    TrackedBuffer<uint8_t> buffer{};
    int nCount = 0;
    int nColours = 0;
    int nBytes = 0;
    std::string strName{};
};

struct ExLevel {
    int nExLevel = 0;
    int nCenterX = 0;
    int nCenterY = 0;
    /** Three integers, for a read. */
    int* pOutValues = nullptr;
};

}  // namespace payload
