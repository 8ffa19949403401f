/*
 * Derives texts and limits from a camera's configuration, and keeps the range description in step
 * with the ranges the camera reports.
 */
#include "model/DataCfg.h"

#include "runtime/Log.h"
#include "runtime/Text.h"

namespace basic {

std::string DataCfg::cameraAddress() const {
    return std::string(fieldText(deviceInfo.Ip));
}

DeviceLimitWords DataCfg::deviceLimits() const {
    return {nMotorPosMin, nMotorPosMax, {1, 255, 0}, {1.0F, 0.001F, 10000.0F}, {0, 100, 50}, nGearMin, nGearMax};
}

void DataCfg::setMeasureRanges(DeviceCfg ranges) {
    deviceCfg = std::move(ranges);
    // An empty report still replaces the stored ranges, but the earlier description stays.
    if (deviceCfg.rangeInfoVect.empty()) {
        return;
    }
    std::string strDesc;
    for (const RangeInfo& range : deviceCfg.rangeInfoVect) {
        // Separates entries only: two ranges give one "&", with none at either end.
        strDesc += strDesc.empty() ? "" : "&";
        strDesc += formatString("%.0f" VANTREL_GBK_CELSIUS "~%.0f" VANTREL_GBK_CELSIUS, range.fMinTemp, range.fMaxTemp);
    }
    logPlain("Update m_pDataCfg->strVskGearDesc, [old=%s, new=%s]", strVskGearDesc.c_str(), strDesc.c_str());
    strVskGearDesc = std::move(strDesc);
}

}  // namespace basic
