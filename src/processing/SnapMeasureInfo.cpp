/*
 * Turns a frame, a time and the two extreme temperatures into the records stored in a snapshot.
 * The caller fills in the time, high and low points first, since the fill methods only read them.
 * Most of the parameter block comes straight from the frame, but for some models it is built anew.
 */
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

// Drops what is beyond the tenth: 36.57 degrees becomes 365.
ZFileAnalysis::MeasuredPoint inTenths(const PointTempInfo& point) {
    return {truncateToInt(point.temp * 10.0F), point.x, point.y};
}

Y16ParmBasicData rebuildBlock(const Y16FrameDesc& frame) {
    // A copy, so the frame keeps its own block while this one is cleared and refilled.
    ExpertFrameInfo records = frame.records();
    Y16ParmBasicData& block = records.parmBasicData;
    block = {};
    // Must come after the clearing, which would wipe its results, and before the assignments
    // below, which have the last word.
    fillConditions(records);
    block.image_width = frame.cfg.nWidth;
    block.image_height = frame.cfg.nHeight;
    // Both surrounding temperatures are fixed at 24.6 degrees, whatever the frame says.
    block.reflectT = block.adjust_tamb = kRebuiltSurroundingTemp;
    block.ambient = block.Shutter_temp = records.paramMeasure.nAmbientTemp;
    // Read from the frame again, because the block in the copy has been cleared.
    block.Correction1 = frame.records().parmBasicData.Correction1;
    block.Correction2 = frame.records().parmBasicData.Correction2;
    // The low 16 bits are taken as a signed number: 65526 becomes -10.
    block.JpmTemp = static_cast<int16_t>(records.measureData.aLineWords1[kJpmTempWord]);
    block.ChangedRtemp = static_cast<int32_t>(records.measureData.aLineWords2[kChangedRtempWord]);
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
    // The whole model text must match; a longer name that merely begins with "JX2" keeps the
    // frame's block.
    const bool bRebuilt =
        std::count(std::begin(kModelsWithRebuiltBlock), std::end(kModelsWithRebuiltBlock), frame.cfg.szModel) > 0;
    return bRebuilt ? rebuildBlock(frame) : frame.records().parmBasicData;
}
