// The exports that read snapshots and recordings. They share nothing with each other or with the cameras.

#include <limits>

#include "analysis/StoredPicture.h"
#include "analysis/StoredRecording.h"
#include "api/Export.h"
#include "runtime/Numbers.h"
#include "runtime/Paths.h"
#include "runtime/Tracked.h"

using ZFileAnalysis::StoredPicture;
using ZFileAnalysis::StoredRecording;

namespace {

/** The right column and the bottom row lie just outside. Wide enough for any sum of two arguments. */
struct Edges {
    int64_t nLeft;
    int64_t nTop;
    int64_t nRight;
    int64_t nBottom;

    bool isInside(int32_t nWidth, int32_t nHeight) const {
        return 0 <= nLeft && nLeft < nRight && nRight <= nWidth && 0 <= nTop && nTop < nBottom && nBottom <= nHeight;
    }
};

struct RectTemperatures {
    PictureTempPoint maximum{-std::numeric_limits<float>::infinity(), 0, 0};
    PictureTempPoint minimum{std::numeric_limits<float>::infinity(), 0, 0};
    float fAverage = 0;
};

/** The path under which the library would have written a file of that name. */
std::string localPath(const char* szPath) {
    std::string strPath = szPath;
    normalizePathSeparators(strPath);
    return strPath;
}

/** Opens the snapshot for `fnRead`, which is given it and its size and says whether it succeeded. */
template <class Read>
int readPicture(const char* szPath, Read fnRead, const char* szExport = __builtin_FUNCTION()) {
    return api::unchanged(
        [&] {
            StoredPicture picture;
            if (szPath == nullptr || !picture.openFile(localPath(szPath))) {
                return ZV_KTR_ERROR;
            }
            const ZFileAnalysis::FileParamInfo info = picture.getFileParamInfo();
            const bool bRead = picture.startMeasure() && fnRead(picture, info.nWidth, info.nHeight);
            picture.stopMeasure();
            picture.closeFileAndSaveMeasureParams();
            return bRead ? ZV_KTR_OK : ZV_KTR_ERROR;
        },
        szExport);
}

std::optional<RectTemperatures> measureRect(const StoredPicture& picture, int32_t nWidth, int32_t nHeight,
                                            const Edges& edges) {
    auto matrix = TrackedBuffer<float>::uninitialised(static_cast<size_t>(nWidth) * nHeight);
    if (!edges.isInside(nWidth, nHeight) || !picture.getImageTemperature(matrix)) {
        return std::nullopt;
    }
    RectTemperatures result;
    double fSum = 0;
    for (auto nY = static_cast<int32_t>(edges.nTop); nY < edges.nBottom; ++nY) {
        for (auto nX = static_cast<int32_t>(edges.nLeft); nX < edges.nRight; ++nX) {
            const PictureTempPoint point{matrix[nY * nWidth + nX], nX, nY};
            fSum += point.temp;
            if (point.temp >= result.maximum.temp) {
                result.maximum = point;
            }
            if (point.temp <= result.minimum.temp) {
                result.minimum = point;
            }
        }
    }
    const auto fCount = static_cast<double>((edges.nRight - edges.nLeft) * (edges.nBottom - edges.nTop));
    result.fAverage = static_cast<float>(fSum / fCount);
    return result;
}

int32_t toHundredths(float fDegrees) {
    return truncateToInt(fDegrees * 100.0F);
}

}  // namespace

int ZV_KTR_SDK_GetTempPictureDemension(const char* path, int* width, int* height) {
    if (width == nullptr || height == nullptr) {
        return ZV_KTR_ERROR;
    }
    return readPicture(path, [&](const StoredPicture&, int32_t nWidth, int32_t nHeight) {
        *width = nWidth;
        *height = nHeight;
        return true;
    });
}

int ZV_KTR_SDK_GetPointTemperatureFromPicture(const char* path, int x, int y, float* temperature) {
    if (temperature == nullptr) {
        return ZV_KTR_ERROR;
    }
    return readPicture(path, [&](const StoredPicture& picture, int32_t, int32_t) {
        const std::optional<float> degrees = picture.getPointTemperature(x, y);
        if (degrees) {
            *temperature = *degrees;
        }
        return degrees.has_value();
    });
}

int ZV_KTR_SDK_GetGlobalTemperatureFromPicture(const char* path, float* matrix) {
    if (matrix == nullptr) {
        return ZV_KTR_ERROR;
    }
    return readPicture(path, [&](const StoredPicture& picture, int32_t nWidth, int32_t nHeight) {
        return picture.getImageTemperature({matrix, static_cast<size_t>(nWidth) * nHeight});
    });
}

int ZV_KTR_SDK_GetRectTemperatureFromPicture(const char* path, int x, int y, int width, int height,
                                             PictureTempPoint* maximum, PictureTempPoint* minimum, float* average) {
    if (maximum == nullptr || minimum == nullptr || average == nullptr) {
        return ZV_KTR_ERROR;
    }
    return readPicture(path, [&](const StoredPicture& picture, int32_t nWidth, int32_t nHeight) {
        const auto rect = measureRect(picture, nWidth, nHeight, {x, y, int64_t{x} + width, int64_t{y} + height});
        if (rect) {
            *maximum = rect->maximum;
            *minimum = rect->minimum;
            *average = rect->fAverage;
        }
        return rect.has_value();
    });
}

int ZV_KTR_SDK_GetRectTemperatureFromPictureE1(const char* path, int left, int bottom, int right, int top,
                                               RectTempInfoE1* info) {
    if (info == nullptr) {
        return ZV_KTR_ERROR;
    }
    return readPicture(path, [&](const StoredPicture& picture, int32_t nWidth, int32_t nHeight) {
        const auto rect = measureRect(picture, nWidth, nHeight, {left, top, right, bottom});
        if (rect) {
            *info = {.minTemp = toHundredths(rect->minimum.temp),
                     .maxTemp = toHundredths(rect->maximum.temp),
                     .avgTemp = toHundredths(rect->fAverage),
                     .minIndex = rect->minimum.y * nWidth + rect->minimum.x,
                     .maxIndex = rect->maximum.y * nWidth + rect->maximum.x};
        }
        return rect.has_value();
    });
}

int ZV_KTR_SDK_GetTempVideoFristFrameTemp(const char* path, int* x, int* y, float* temperature) {
    if (path == nullptr || x == nullptr || y == nullptr || temperature == nullptr) {
        return ZV_KTR_ERROR;
    }
    return api::unchanged([&] {
        StoredRecording recording;
        if (!recording.openRecord(localPath(path)) || !recording.setRecordIndex(0)) {
            return ZV_KTR_ERROR;
        }
        const int32_t nX = recording.frameWidth() / 2;
        const int32_t nY = recording.frameHeight() / 2;
        const std::optional<float> degrees = recording.getRecordCurrFramePointTemperature(nX, nY);
        if (!degrees) {
            return ZV_KTR_ERROR;
        }
        *x = nX;
        *y = nY;
        *temperature = *degrees;
        return ZV_KTR_OK;
    });
}
