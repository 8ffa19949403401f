#pragma once

#include <string>
#include <vector>

#include "model/DeviceVariant.h"
#include "vantrel/expert_frame.h"
#include "vantrel/records.h"

/** One measure range: the camera's number for it and its limits in degrees. */
struct RangeInfo {
    int nRangeIndex = 0;
    float fMinTemp = 0;
    float fMaxTemp = 0;
};

struct RangeGear {
    int nRangeIndex = 0;
    int nGear = 0;
};

/** The measure ranges that a camera of the newer families reports. */
struct DeviceCfg {
    /** Ascending, one entry for each range. The application names a range by its position here. */
    std::vector<RangeInfo> rangeInfoVect;
    /** One entry for each of the camera's curves, in the camera's order. */
    std::vector<RangeGear> rangeGearVect;
};

namespace basic {

/**
 * One camera's configuration: its family's constants and the settings of its stream. The device core owns the
 * master and sends a copy to both workers after every change.
 */
struct DataCfg : DeviceVariant {
    explicit DataCfg(const DeviceVariant& variant) : DeviceVariant(variant), strVskGearDesc(szDefaultGearDesc) {}

    std::string cameraAddress() const;
    int streamType() const { return streamParam.nPullDataType; }
    size_t pixelCount() const { return static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight); }
    DeviceLimitWords deviceLimits() const;

    /** Takes the ranges that the camera reported and, unless there are none, rebuilds `strVskGearDesc`. */
    void setMeasureRanges(DeviceCfg ranges);

    DeviceInfo deviceInfo{};
    DeviceCfg deviceCfg;
    std::string strVskGearDesc;

    OpenStreamParam streamParam{};
    ExpertFrameCallback pExpertFrameCallback = nullptr;
    void* pUserData = nullptr;
    /** Counts the opens. Frames carry it, so that one of an earlier stream is known for what it is. */
    int nStreamSerial = 0;

    int nY16Fps = 1;
    /** As the application chose it, before `vecPaletteRemap`. */
    int nPaletteIndex = ZV_KTR_PALETTE_WHITE_HOT;
    /** Only stored: the receivers always reconnect. */
    bool bStreamReconnection = true;
};

}  // namespace basic
