/*
 * How pictures are made. The rules at the top of control.h apply.
 *
 * With `ZV_KTR_STREAM_RAW` the library makes the pictures and keeps these settings itself. With the other stream
 * types the camera makes them, and the settings are sent to it. The `Get` functions always answer what the library
 * keeps, and work also after the stream has been closed.
 */
#ifndef VANTREL_PICTURE_H
#define VANTREL_PICTURE_H

#include "constants.h"
#include "records.h"

/**
 * Chooses a `ZV_KTR_PALETTE_...`; the library draws any other number with the first. Without a stream the choice is
 * only stored. Refused during a raw recording. The camera is sent the choice too. With `ZV_KTR_STREAM_RAW` the
 * palette is the library's own, so it takes effect and succeeds whatever the camera answers; with the other stream
 * types it takes effect only once the camera has taken it, and a failure changes nothing.
 * Failure: `ZV_KTR_ERROR_SET_PALETTE`.
 */
ZV_KTR_API int ZV_KTR_SDK_SetPalette(int sessionId, int palette, int unused);

/** The bytes that `ZV_KTR_SDK_GetPaletteData` writes: 9216. Failure: general; the variable may be written also then. */
ZV_KTR_API int ZV_KTR_SDK_GetPaletteDataSize(int sessionId, int* size);

/**
 * Copies the palettes, each from cold to hot, into `data`, and says what they are: 9 palettes of 256 colours of 4
 * bytes in the `format` "bgra" (5 bytes). Any of the pointers may be null. Failure: general.
 */
ZV_KTR_API int ZV_KTR_SDK_GetPaletteData(int sessionId, unsigned char* data, int* paletteCount, int* coloursPerPalette,
                                         int* bytesPerColour, char* format);

/**
 * Sets the palette bar, which the library draws into the pictures that it delivers; null restores the defaults, which
 * hide it. Needs no stream. The newer families are sent the bar's flag too; as with the palette, with
 * `ZV_KTR_STREAM_RAW` their answer does not decide, and with the other stream types a failure changes nothing.
 * Failure: `ZV_KTR_ERROR`.
 */
ZV_KTR_API int ZV_KTR_SDK_SetShowPaletteInfo(int sessionId, const ShowPaletteInfo* info);

/**
 * How the library spreads a raw frame over the palette. The two span modes need temperatures: in them a frame
 * without a usable calibration curve gives no picture.
 */
enum {
    ZV_KTR_LIGHT_HISTOGRAM = 0,  /**< For the most detail, with brightness and contrast. The default. */
    ZV_KTR_LIGHT_FRAME_SPAN = 1, /**< Evenly from each frame's coldest to its hottest point, which become the span. */
    ZV_KTR_LIGHT_FIXED_SPAN = 2  /**< Evenly over the span that was set. */
};

/**
 * The `ZV_KTR_LIGHT_...` mode. With video, a camera that has an adjust-light command is sent it with the value 0,
 * whatever the mode. Failure: general; a read may write the variable also then.
 */
ZV_KTR_API int ZV_KTR_SDK_SetAdjustLightMode(int sessionId, int mode);
ZV_KTR_API int ZV_KTR_SDK_GetAdjustLightMode(int sessionId, int* mode);

/** The span in degrees Celsius, always kept by the library; both ends start at 0. Failure: general. */
ZV_KTR_API int ZV_KTR_SDK_SetSpanMin(int sessionId, float minimum);
ZV_KTR_API int ZV_KTR_SDK_GetSpanMin(int sessionId, float* minimum);
ZV_KTR_API int ZV_KTR_SDK_SetSpanMax(int sessionId, float maximum);
ZV_KTR_API int ZV_KTR_SDK_GetSpanMax(int sessionId, float* maximum);

/**
 * Brightness and contrast, 1 to 100; both start at 50. Any other value is accepted and reads back, but the library's
 * own pictures stay as they were. Failure: general.
 */
ZV_KTR_API int ZV_KTR_SDK_SetBrightness(int sessionId, int brightness);
ZV_KTR_API int ZV_KTR_SDK_GetBrightness(int sessionId, int* brightness);
ZV_KTR_API int ZV_KTR_SDK_SetContrast(int sessionId, int contrast);
ZV_KTR_API int ZV_KTR_SDK_GetContrast(int sessionId, int* contrast);

/**
 * Queues the camera's ignore ratio, 0 to 3. It travels with the UDP traffic of the raw frames, so it never reaches
 * the newer families, which have none, and reaches device type 4 only with `ZV_KTR_STREAM_H264`.
 * With `ZV_KTR_STREAM_RAW` it does nothing. Failure: general.
 */
ZV_KTR_API int ZV_KTR_SDK_SetIgnoreRatio(int sessionId, int ratio);

/** Sets the camera's flip mode, 0 to 3. Failure: general. */
ZV_KTR_API int ZV_KTR_SDK_SetImageFlip(int sessionId, int mode);

/**
 * Sets the electronic zoom: level 0 is none, 1 doubles and 2 quadruples the raw frame, for pictures and
 * temperatures alike. The enlarged window around the centre must lie inside the picture. Without a stream the zoom
 * is only stored. The newer families are sent the zoom too, and some of them report theirs with every raw frame,
 * so in every stream type it takes effect only once the camera has taken it, and a failure changes nothing.
 * Failure: `ZV_KTR_ERROR`.
 */
ZV_KTR_API int ZV_KTR_SDK_SetExLevel(int sessionId, int level, int centerX, int centerY);

/**
 * Writes the level and the centre's x and y into three integers. Device types 3, 17 and 18 report their own with each
 * raw frame. Failure: `ZV_KTR_ERROR`.
 */
ZV_KTR_API int ZV_KTR_SDK_GetExLevel(int sessionId, int* levelAndCenter);

#endif
