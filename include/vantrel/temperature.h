/*
 * Temperatures of the raw frame that is being delivered, in degrees Celsius.
 *
 * `handle` is `Y16FrameInfo::handle`. It is the same for every frame of one login, and it works only on the thread
 * of that camera's raw-frame callback, expert callback, or image callback with `ZV_KTR_STREAM_RAW`, while that
 * callback runs. These functions send no request and never wait.
 *
 * Each returns `ZV_KTR_OK`, or `ZV_KTR_ERROR` and writes nothing: for a null pointer, for a handle that is used
 * anywhere else, and for a frame that has no usable calibration curve.
 *
 * With electronic zoom, pixels are those of the enlarged frame. Of several equally hot or cold pixels the leftmost
 * is reported, and of those the topmost. A mean is the temperature of the mean raw value. The device types JX2,
 * NET_800X600, NET_800X600_HS and NET_640X480_HS add a random 0.00 to 0.10 degrees to every temperature.
 */
#ifndef VANTREL_TEMPERATURE_H
#define VANTREL_TEMPERATURE_H

#include "constants.h"
#include "records.h"

/** Fills `matrix`, which has room for width * height values, row by row. */
ZV_KTR_API int ZV_KTR_SDK_GetTempMatrix(void* handle, float* matrix);

/** Fills `point->temp` for the pixel that `point` names or, if that lies outside the frame, for the nearest one. */
ZV_KTR_API int ZV_KTR_SDK_GetPointTemp(void* handle, PointTempInfo* point);

/** The frame's hottest pixel. */
ZV_KTR_API int ZV_KTR_SDK_GetHighTemp(void* handle, PointTempInfo* point);

/** The frame's coldest pixel. */
ZV_KTR_API int ZV_KTR_SDK_GetLowTemp(void* handle, PointTempInfo* point);

/** The frame's mean; x and y are set to 0. */
ZV_KTR_API int ZV_KTR_SDK_GetAvegTemp(void* handle, PointTempInfo* point);

/**
 * The same three for a rectangle. A corner outside the frame moves to the nearest pixel, and the rectangle is then
 * cut at the right and bottom edges. Give it a positive size: an empty rectangle is not refused, but answered
 * with its corner pixel as the hottest, the coldest and the mean.
 */
ZV_KTR_API int ZV_KTR_SDK_GetRectHighTemp(void* handle, TempRectInfo rect, PointTempInfo* point);
ZV_KTR_API int ZV_KTR_SDK_GetRectLowTemp(void* handle, TempRectInfo rect, PointTempInfo* point);
ZV_KTR_API int ZV_KTR_SDK_GetRectAvegTemp(void* handle, TempRectInfo rect, PointTempInfo* point);

/**
 * All three at once, for the columns `left` to `right` - 1 and the rows `top` to `bottom` - 1. Mind the order of
 * the arguments: it differs from that of `ZV_KTR_SDK_GetRectTemperatureFromPictureE1`.
 */
ZV_KTR_API int ZV_KTR_SDK_GetRectTemperatureInfoE1(void* handle, int left, int right, int bottom, int top,
                                                   RectTempInfoE1* info);

#endif
