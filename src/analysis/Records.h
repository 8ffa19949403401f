#pragma once

// What the analysis layer is given. The records with a stated size go into files as they are.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "vantrel/expert_frame.h"

namespace ZFileAnalysis {

/** Far above any camera's; they bound what a file can make a reader allocate. */
constexpr int32_t kMaxFrameSide = 4096;
constexpr size_t kMaxCurveLength = size_t{1} << 20;

constexpr bool isFrameSize(int32_t nWidth, int32_t nHeight) {
    return nWidth > 0 && nWidth <= kMaxFrameSide && nHeight > 0 && nHeight <= kMaxFrameSide;
}

/** A raw frame and all that its temperatures follow from. The two arrays are borrowed. */
struct RawFrame {
    int32_t nWidth = 0;  ///< These hold; the size in `params` is only what the camera said.
    int32_t nHeight = 0;
    std::span<const int16_t> samples;  ///< Row by row.
    std::span<const int16_t> curve;    ///< Empty when the camera has sent none.
    Y16ParmBasicData params{};

    bool isWellFormed() const {
        return isFrameSize(nWidth, nHeight) && samples.size() == static_cast<size_t>(nWidth) * nHeight &&
               curve.size() <= kMaxCurveLength;
    }
};

struct LocalTime {
    int32_t nYear;
    int32_t nMonth;  ///< 1 to 12.
    int32_t nDay;
    int32_t nHour;
    int32_t nMinute;
    int32_t nSecond;
};

/** The head of an ".irzv" recording. */
struct IrzvHeader {
    char szModel[12];
    int32_t nFrameRate;
    int32_t nFrameCount;  ///< Filled in by the recorder.
    int32_t nWidth;
    int32_t nHeight;
    int32_t nPaletteIndex;
    int32_t aConstants[2];  ///< 200 and -50; stored and never interpreted, like `nConstant`.
    LocalTime time;
    int32_t nConstant;  ///< 1
    char szComment[1000];
};

/** The EXIF tags of a snapshot. An empty text is left out. */
struct ExifRecord {
    std::string strImageDescription;
    std::string strMake;
    std::string strModel;
    uint32_t nXResolution = 0;
    uint32_t nYResolution = 0;
    uint16_t nResolutionUnit = 0;  ///< 2 for inches.
    std::string strSoftware;
    std::string strDateTime;
    std::string strCopyright;
};

struct MeasuredPoint {
    int32_t nTemp;  ///< Tenths of a degree.
    int32_t nX;
    int32_t nY;
};

/** The summary that a snapshot carries beside its frame. */
struct MeasureInfoRecord {
    char szModel[12];  ///< Not terminated when it has 12 characters.
    int32_t nPaletteIndex;
    MeasuredPoint high;
    MeasuredPoint low;
    int32_t aConstants[3];  ///< 20, 5000 and -200; stored and never interpreted.
    LocalTime time;
    int32_t aReserved[272];
};

/** What a stored snapshot says about itself. */
struct FileParamInfo {
    int32_t nWidth;  ///< Of the raw frame, also when the picture is a placeholder.
    int32_t nHeight;
    MeasureInfoRecord measureInfo;
    int32_t aReserved[6];
};

static_assert(sizeof(IrzvHeader) == 1068 && offsetof(IrzvHeader, nFrameCount) == 16 &&
              offsetof(IrzvHeader, time) == 40 && offsetof(IrzvHeader, szComment) == 68);
static_assert(sizeof(MeasureInfoRecord) == 1164 && offsetof(MeasureInfoRecord, high) == 16 &&
              offsetof(MeasureInfoRecord, time) == 52);
static_assert(sizeof(FileParamInfo) == 1196);

}  // namespace ZFileAnalysis
