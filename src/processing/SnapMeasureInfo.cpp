#include "processing/SnapMeasureInfo.h"

#include <algorithm>

#include "runtime/Numbers.h"
#include "runtime/Text.h"

namespace {

/** The snapshots of these models hold a parameter block of their own in place of the frame's. */
constexpr std::string_view kModelsWithRebuiltBlock[] = {"JX2", "M750", "JX512"};
/** Tenths of a degree. */
constexpr int32_t kRebuiltSurroundingTemp = 246;
/** Places in `aLineWords1` and `aLineWords2`. */
constexpr size_t kJpmTempWord = 33;
constexpr size_t kChangedRtempWord = 26;

constexpr uint32_t kDotsPerUnit = 96;
constexpr uint16_t kUnitInch = 2;

ZFileAnalysis::MeasuredPoint inTenths(const PointTempInfo& point) {
    return {truncateToInt(point.temp * 10.0F), point.x, point.y};
}

Y16ParmBasicData rebuildBlock(const Y16FrameDesc& frame) {
    const ParamMeasure& measure = frame.records().paramMeasure;
    const CalcParmInfo& calibration = frame.records().calcParmInfo;
    Y16ParmBasicData block{};
    block.image_width = frame.cfg.nWidth;
    block.image_height = frame.cfg.nHeight;
    block.emiss = measure.nEmiss;
    block.rel_hum = measure.nHumidity;
    block.distance = measure.nDistance;
    block.reflectT = block.adjust_tamb = kRebuiltSurroundingTemp;
    block.ambient = block.Shutter_temp = measure.nAmbientTemp;
    block.Correction1 = frame.records().parmBasicData.Correction1;
    block.Correction2 = frame.records().parmBasicData.Correction2;
    block.K_F = measure.nKF;
    block.Distance_a0 = calibration.recvDis_a0;
    block.Distance_a1 = calibration.recvDis_a1;
    block.Distance_a2 = calibration.recvDis_b0;
    block.Distance_a3 = calibration.recvDis_b1;
    block.Distance_a4 = calibration.recvDis_c0;
    block.Distance_a5 = calibration.recvDis_c1;
    block.K1 = calibration.recvK1;
    block.K3 = calibration.recvK3;
    block.K4 = calibration.recvK4;
    block.B2 = calibration.recvB2;
    block.JpmTemp = static_cast<int16_t>(frame.records().measureData.aLineWords1[kJpmTempWord]);
    block.ChangedRtemp = static_cast<int32_t>(frame.records().measureData.aLineWords2[kChangedRtempWord]);
    return block;
}

}  // namespace

ZFileAnalysis::ExifRecord SnapMeasureInfo::fillExifInfo() const {
    return {.strImageDescription = "ZelvoImageDescription",
            .strMake = "ZelvoMake",
            .strModel = "ZelvoModel",
            .nXResolution = kDotsPerUnit,
            .nYResolution = kDotsPerUnit,
            .nResolutionUnit = kUnitInch,
            .strSoftware = "ZelvoSoftware",
            .strDateTime = formatString("%d-%d-%d %d:%d:%d", time.nYear, time.nMonth, time.nDay, time.nHour,
                                        time.nMinute, std::max(time.nSecond - 1, 0)),
            .strCopyright = "ZelvoCopyrirht"};
}

ZFileAnalysis::MeasureInfoRecord SnapMeasureInfo::fillMeasureInfo() const {
    ZFileAnalysis::MeasureInfoRecord record{.szModel = {},
                                            .nPaletteIndex = frame.cfg.nPaletteIndex,
                                            .high = inTenths(high),
                                            .low = inTenths(low),
                                            .aConstants = {20, 5000, -200},
                                            .time = time,
                                            .aReserved = {}};
    setFieldText(record.szModel, frame.cfg.szModel);
    return record;
}

Y16ParmBasicData SnapMeasureInfo::fillMeasureParam() const {
    const bool bRebuilt =
        std::count(std::begin(kModelsWithRebuiltBlock), std::end(kModelsWithRebuiltBlock), frame.cfg.szModel) > 0;
    return bRebuilt ? rebuildBlock(frame) : frame.records().parmBasicData;
}
