// The exports that take a frame handle. They call the processing object directly, on its own thread.

#include "api/Export.h"
#include "processing/DataDeal.h"

namespace {

/** Runs `fnQuery` if the handle names the frame that this thread is delivering and `pOut` is not null. */
template <class Query>
int measure(void* pHandle, const void* pOut, Query&& fnQuery, const char* szExport = __builtin_FUNCTION()) noexcept {
    const auto fnBody = [&] {
        DataDeal* pDataDeal = DataDeal::ofFrameHandle(pHandle);
        return pDataDeal != nullptr && pOut != nullptr && fnQuery(pDataDeal->temperatures());
    };
    return api::guarded(false, fnBody, szExport) ? ZV_KTR_OK : ZV_KTR_ERROR;
}

}  // namespace

int ZV_KTR_SDK_GetTempMatrix(void* handle, float* matrix) {
    return measure(handle, matrix, [&](auto& frame) { return frame.getImageTemperature(matrix); });
}

int ZV_KTR_SDK_GetPointTemp(void* handle, PointTempInfo* point) {
    return measure(handle, point, [&](auto& frame) { return frame.getPointTemperature(*point); });
}

int ZV_KTR_SDK_GetHighTemp(void* handle, PointTempInfo* point) {
    return measure(handle, point, [&](auto& frame) { return frame.getHighTemperature(*point); });
}

int ZV_KTR_SDK_GetLowTemp(void* handle, PointTempInfo* point) {
    return measure(handle, point, [&](auto& frame) { return frame.getLowTemperature(*point); });
}

int ZV_KTR_SDK_GetAvegTemp(void* handle, PointTempInfo* point) {
    return measure(handle, point, [&](auto& frame) { return frame.getAverageTemperature(*point); });
}

int ZV_KTR_SDK_GetRectHighTemp(void* handle, TempRectInfo rect, PointTempInfo* point) {
    return measure(handle, point, [&](auto& frame) { return frame.getRectHighTemperature(rect, *point); });
}

int ZV_KTR_SDK_GetRectLowTemp(void* handle, TempRectInfo rect, PointTempInfo* point) {
    return measure(handle, point, [&](auto& frame) { return frame.getRectLowTemperature(rect, *point); });
}

int ZV_KTR_SDK_GetRectAvegTemp(void* handle, TempRectInfo rect, PointTempInfo* point) {
    return measure(handle, point, [&](auto& frame) { return frame.getRectAverageTemperature(rect, *point); });
}

int ZV_KTR_SDK_GetRectTemperatureInfoE1(void* handle, int left, int right, int bottom, int top, RectTempInfoE1* info) {
    return measure(handle, info,
                   [&](auto& frame) { return frame.getRectTemperatureInfoE1(left, bottom, right, top, *info); });
}

int ZV_KTR_SDK_SnapPicture(void* handle, const char* folder) {
    return api::collapsed(ZV_KTR_ERROR_SNAPSHOT, [&] {
        DataDeal* pDataDeal = DataDeal::ofFrameHandle(handle);
        return pDataDeal != nullptr && folder != nullptr && pDataDeal->snapPicture(folder) ? ZV_KTR_OK : ZV_KTR_ERROR;
    });
}
