#pragma once

#include "processing/Y16FrameDesc.h"

/** What a snapshot says about its frame, and the three records that carry it into the file. */
struct SnapMeasureInfo {
    const Y16FrameDesc& frame;
    ZFileAnalysis::LocalTime time{};
    PointTempInfo high{};
    PointTempInfo low{};

    ZFileAnalysis::ExifRecord fillExifInfo() const;
    ZFileAnalysis::MeasureInfoRecord fillMeasureInfo() const;
    Y16ParmBasicData fillMeasureParam() const;
};
