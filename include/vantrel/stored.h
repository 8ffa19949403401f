/*
 * Temperatures from the snapshots and ".irzv" recordings that this library has written.
 *
 * These functions need no camera and no `ZV_KTR_SDK_Init`. They may be called on any thread, several at once, and
 * from callbacks. Each call reads the file anew and never changes it. A '\' in a path counts as '/'.
 *
 * Temperatures are in degrees Celsius. Columns and rows count from 0 at the top left of the raw frame.
 *
 * Each returns `ZV_KTR_OK`, or `ZV_KTR_ERROR` with its outputs untouched: for a null pointer, and for a file that
 * is missing, damaged or of another kind, such as a JPEG without measurement data.
 */
#ifndef VANTREL_STORED_H
#define VANTREL_STORED_H

#include "constants.h"
#include "records.h"

/** A pixel of a snapshot and its temperature. */
typedef struct PictureTempPoint {
    float temp;
    int32_t x;
    int32_t y;
} PictureTempPoint;

ZV_KTR_SIZE(PictureTempPoint, 12);

/** The size of a snapshot's raw frame in pixels, also when its picture is only a placeholder. */
ZV_KTR_API int ZV_KTR_SDK_GetTempPictureDemension(const char* path, int* width, int* height);

/** The temperature of one pixel of a snapshot. A pixel outside the frame is an error. */
ZV_KTR_API int ZV_KTR_SDK_GetPointTemperatureFromPicture(const char* path, int x, int y, float* temperature);

/**
 * All temperatures of a snapshot, row by row. `matrix` must hold width * height floats. The file decides that
 * size, so ask `ZV_KTR_SDK_GetTempPictureDemension` first.
 */
ZV_KTR_API int ZV_KTR_SDK_GetGlobalTemperatureFromPicture(const char* path, float* matrix);

/**
 * The hottest pixel, the coldest pixel and the mean temperature of the rectangle whose top left pixel is (x, y).
 * Of equal pixels the last in row order is reported. A rectangle that is empty or not wholly inside the frame is
 * an error.
 */
ZV_KTR_API int ZV_KTR_SDK_GetRectTemperatureFromPicture(const char* path, int x, int y, int width, int height,
                                                        PictureTempPoint* maximum, PictureTempPoint* minimum,
                                                        float* average);

/**
 * The same in hundredths of a degree, cut toward zero, for the columns from `left` to `right` - 1 and the rows
 * from `top` to `bottom` - 1. Mind the order of the arguments.
 */
ZV_KTR_API int ZV_KTR_SDK_GetRectTemperatureFromPictureE1(const char* path, int left, int bottom, int right, int top,
                                                          RectTempInfoE1* info);

/**
 * The centre of a recording's first frame, (width / 2, height / 2), and its temperature. The recording may be
 * running or cut short, as long as that frame is whole. A first frame that was recorded without a usable
 * calibration curve has no temperature, and is an error.
 */
ZV_KTR_API int ZV_KTR_SDK_GetTempVideoFristFrameTemp(const char* path, int* x, int* y, float* temperature);

#endif
