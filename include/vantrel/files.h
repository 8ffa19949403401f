/*
 * Snapshots and recordings.
 *
 * A path names a local file or folder; '\' counts as '/'. Where a function takes a folder, that folder is made if
 * only its last level is missing, and the file is named after the camera and the local time:
 *
 *     folder/20261226/192.168.1.100_NETHS_20261226_093015123.jpg
 *
 * Such a path may have 1023 bytes. Where a function takes a file, its folder must exist and a file that is already
 * there is replaced.
 *
 * `sessionId` is that of an open stream. All the functions that take it are served by the camera's processing
 * thread, so from that camera's image, packet, raw-frame and expert callbacks they fail at once.
 */
#ifndef VANTREL_FILES_H
#define VANTREL_FILES_H

#include "constants.h"
#include "records.h"

/*
 * A snapshot is a JPEG picture with the overlays. Its measurement data, which the functions of stored.h read, are
 * those of the next raw frame. These functions return `ZV_KTR_OK` once the file is complete, or
 * `ZV_KTR_ERROR_SNAPSHOT`; a snapshot that could not be written leaves no file and replaces none. From the camera's
 * own image, packet, raw-frame or expert callback they return `ZV_KTR_ERROR_SNAPSHOT` at once, since the next frame
 * comes only after the callback has returned; while a raw frame is delivered, `ZV_KTR_SDK_SnapPicture` serves instead.
 */

/** The raw frame through the palette, with measurement data. */
ZV_KTR_API int ZV_KTR_SDK_SnapPictureNoCb(int sessionId, const char* folder);

/** The same into a file of the caller's choice. */
ZV_KTR_API int ZV_KTR_SDK_SnapPictureNoCbFullPath(int sessionId, const char* file);

/** The picture without measurement data. */
ZV_KTR_API int ZV_KTR_SDK_SnapPictureWithoutTempNoCb(int sessionId, const char* folder);

/** The measurement data in a white picture of 10 x 10 pixels. */
ZV_KTR_API int ZV_KTR_SDK_SnapPictureWithoutImgNoCb(int sessionId, const char* folder);

/**
 * Any of these kinds; a flag is set unless its low byte is 0. `path` is a file if `fullPath` is set, else a folder.
 * With neither `withImage` nor `withTemp` no file is written.
 *
 * The picture is the one that the image callback would show: unless the stream type is `ZV_KTR_STREAM_RAW`, it is
 * the latest video picture, and black before the first. `callback` may be null; it receives the picture with
 * `userData`, and never runs after this function has returned.
 */
ZV_KTR_API int ZV_KTR_SDK_SnapPictureUniform(int sessionId, const char* path, int fullPath, int withImage, int withTemp,
                                             SnapPictureCallback callback, void* userData);

/**
 * `ZV_KTR_SDK_SnapPictureNoCb` of the very frame that is being delivered, for use inside a callback. The rules
 * for `handle` are those of temperature.h.
 */
ZV_KTR_API int ZV_KTR_SDK_SnapPicture(void* handle, const char* folder);

/*
 * A camera can run one recording of each of the two kinds. Starting another, closing or reopening the stream,
 * logging out and `ZV_KTR_SDK_Release` all finish the one that runs. A recording goes on in a new file before its
 * file reaches 4 GiB, and ends if that is not possible. A file that covers no more than one second, or that holds
 * no frame, is deleted, whatever the stop returns; so every file that stays holds frames.
 *
 * Starting returns `ZV_KTR_OK` or `ZV_KTR_ERROR_START_RECORD`. Stopping returns `ZV_KTR_OK`, or
 * `ZV_KTR_ERROR_STOP_RECORD` when nothing was being recorded or not all of it could be written; the recording is
 * over in both cases.
 */

/**
 * Records the raw frames in an ".irzv" file, each with the calibration curve that it came with, so that their
 * temperatures can be read later. The stream must carry raw frames. Until the recording ends, the palette and the raw
 * frame rate cannot be changed.
 *
 * A frame that has no usable calibration curve, as while the camera has not answered the request for its
 * calibration, is recorded all the same but holds no temperatures: `ZV_KTR_SDK_GetTempVideoFristFrameTemp` fails
 * for a recording that begins with one.
 */
ZV_KTR_API int ZV_KTR_SDK_StartRecord(int sessionId, const char* folder);
ZV_KTR_API int ZV_KTR_SDK_StopRecord(int sessionId);

/**
 * Records the video as the camera sends it, without the library's overlays. The stream must carry video, and the
 * extension of `file` chooses the container: ".avi", ".mp4", ".mov", ".flv", or ".ts" (also ".m2ts", ".mts",
 * ".m2t"); any other is refused. Each of them plays up to the last packet written also when the application dies
 * during the recording (an MP4 or MOV file is fragmented for this). "name.avi" goes on in "name_001.avi",
 * "name_002.avi" and so on, skipping names that are taken.
 */
ZV_KTR_API int ZV_KTR_SDK_StartRecordAvi(int sessionId, const char* file);
ZV_KTR_API int ZV_KTR_SDK_StopRecordAvi(int sessionId);

#endif
