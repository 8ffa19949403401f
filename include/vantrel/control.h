/*
 * The camera's shutter, focus, analyser, overlay text, serial line and frame rate.
 *
 * These rules hold here and in measurement.h, picture.h and identity.h:
 * - The first parameter's name says whether a function takes the login id or the session id. Parameters named
 *   `unused` have no effect.
 * - A function needs an open stream unless it says otherwise, and fails when `ZV_KTR_SDK_SupportFunction` does not
 *   offer it for the stream type in use.
 * - It blocks until the camera has been served, for 3 or 5 s at most according to the model family, after the
 *   requests that other threads made before it, to any camera. One that makes several requests has that long for each.
 * - Success is `ZV_KTR_OK`. For a write that means that it was sent: the cameras acknowledge very little. A write
 *   for which a model family has no command succeeds and does nothing.
 * - What is refused while the camera focuses or recalibrates is refused only in the families that report this.
 * - "Failure: general" stands for `ZV_KTR_ERROR` when an argument is refused, no camera has the id or the library
 *   is not initialised, and `ZV_KTR_ERROR_REQUEST` when the request is not offered, fails or times out.
 * - A null output pointer, and a float that is not finite or too large for the camera, are refused.
 * - A read that fails leaves the caller's variables as they were, and so does a camera value that is no number or
 *   that the camera leaves out: the read that hands that value out fails, and so does one that hands out a record
 *   whole, while the other values of the same reply read as usual. Only a read that says so may write its single
 *   value also when it fails.
 * - The camera's image, packet, raw-frame and expert callbacks run on the thread that serves most of its requests:
 *   called from one of them, such a request fails at once with its failure code, whatever is asked of other cameras,
 *   as it could not be served before the callback returns. Among them are the snapshots, the reads that wait for the
 *   next frame, the picture settings, the raw frame rate and the commands. A function that makes several requests
 *   then fails at once, before any of them, when one of its requests is refused so, except
 *   `ZV_KTR_SDK_GetDeviceVersion`, which hands out the part that it can read. The ARM version, the serial number and
 *   most reads and writes of the measurement parameters go straight to the camera and are served there, as is
 *   everything from the status callback. A request that is served waits for its turn also when a callback makes
 *   it: from one of those four callbacks, to its own camera or another, it holds up that camera's frames until the
 *   requests before it, to any camera, and its own have been served or have timed out. While a request to the
 *   callback's own camera is being served, which may be waiting for the callback to return, the callback's request
 *   goes ahead of the requests that came after that one, and fails with its failure code as soon as it could only go
 *   ahead of one that came before. Two such callbacks that wait for each other's thread, as when the raw-frame
 *   callbacks of two cameras each ask `ZV_KTR_SDK_GetDeviceInfo` of the other, wait until the time limit and then
 *   fail, and both cameras' frames stall as long.
 */
#ifndef VANTREL_CONTROL_H
#define VANTREL_CONTROL_H

#include "constants.h"
#include "records.h"

/* ---- Shutter ---- */

/** Has the camera recalibrate on its shutter now. Refused while it focuses. Failure: `ZV_KTR_ERROR_SHUTTER`. */
ZV_KTR_API int ZV_KTR_SDK_Shutter(int loginId, int unused);

/** Lets the camera do so by itself at intervals. Failure: `ZV_KTR_ERROR_ENABLE_SHUTTER`. */
ZV_KTR_API int ZV_KTR_SDK_EnableShutter(int loginId, int unused);

/** Stops that. Failure: `ZV_KTR_ERROR_DISABLE_SHUTTER`. */
ZV_KTR_API int ZV_KTR_SDK_DisableShutter(int loginId, int unused);

/** Sets the interval, 1 to 255 in the camera's unit. Failure: `ZV_KTR_ERROR_SET_SHUTTER_TIME`. */
ZV_KTR_API int ZV_KTR_SDK_SetShutterTime(int loginId, int time, int unused);

/** Close and open the shutter. Refused while the camera focuses or recalibrates. Failure: `ZV_KTR_ERROR`. */
ZV_KTR_API int ZV_KTR_SDK_ShutterClose(int loginId, int unused);
ZV_KTR_API int ZV_KTR_SDK_ShutterOpen(int loginId, int unused);

/* ---- Focus: every movement is refused while the camera recalibrates ---- */

/** Stop the focus motor, run it either way, focus automatically, or take a fine step. Failure: general. */
ZV_KTR_API int ZV_KTR_SDK_FocusStop(int sessionId);
ZV_KTR_API int ZV_KTR_SDK_FocusFar(int sessionId);
ZV_KTR_API int ZV_KTR_SDK_FocusNear(int sessionId);
ZV_KTR_API int ZV_KTR_SDK_FocusAuto(int sessionId);
ZV_KTR_API int ZV_KTR_SDK_FocusFarFine(int sessionId);
ZV_KTR_API int ZV_KTR_SDK_FocusNearFine(int sessionId);

enum { ZV_KTR_COMMAND_FOCUS = 14 };

/**
 * The six functions above by number: `command` is `ZV_KTR_COMMAND_FOCUS` and `value` 0 to 5, in their order. Any
 * other value succeeds and does nothing. Failure: general.
 */
ZV_KTR_API int ZV_KTR_SDK_SendNetWorkCmd(int sessionId, int command, int value, int unused);

/** Moves the focus motor to a position within `DeviceInfo::DeviceLimits`. Failure: `ZV_KTR_ERROR_SET_MOTOR_POS`. */
ZV_KTR_API int ZV_KTR_SDK_setMotorPostition(int loginId, int position, int unused);

/** The motor position of the next frame. Failure: `ZV_KTR_ERROR_GET_MOTOR_POS`. */
ZV_KTR_API int ZV_KTR_SDK_getMotorPostition(int loginId, int* position, int unused);

/* ---- The camera's analyser ---- */

/**
 * Sets the show type and then the analyser's rectangle, in pixels. A rectangle that is empty, leaves the picture or
 * reaches its last column or row is no failure: it selects the whole picture. Device type 14 cuts each side to 255.
 * Only the rectangle decides the result. Failure: `ZV_KTR_ERROR_ADD_RECT_ANALYSER`.
 */
ZV_KTR_API int ZV_KTR_SDK_AddRectAnalyser(int loginId, int x, int y, int width, int height, int showType);

/** Removes the rectangle. Failure: `ZV_KTR_ERROR_DELETE_RECT_ANALYSER`. */
ZV_KTR_API int ZV_KTR_SDK_DeleteRectAnalyser(int loginId);

/** Chooses which temperatures the camera marks, 0 to 6. Failure: `ZV_KTR_ERROR_CHANGE_SHOW_TYPE`. */
ZV_KTR_API int ZV_KTR_SDK_ChangeAnalyserTemperatureShowType(int loginId, int showType);

/** Show and hide the temperatures beside the marks. Failure: `ZV_KTR_ERROR`. */
ZV_KTR_API int ZV_KTR_SDK_EnableRectAnalyserDigitalTempWithCursor(int loginId);
ZV_KTR_API int ZV_KTR_SDK_DisableRectAnalyserDigitalTempWithCursor(int loginId);

/** The analyser as of the next frame. Only device types 3, 17 and 18 report their own. Failure: `ZV_KTR_ERROR`. */
ZV_KTR_API int ZV_KTR_SDK_GetRectAnalyserInfo(int loginId, RectAnalyserInfo* info);

/* ---- Text in the camera's video ---- */

/**
 * Has the camera write a text at a pixel inside its video; the newer families round `x` and `y` down to even. The
 * text is 1 to 50 characters of two bytes each, low byte first, and `encoding` must be "utf16".
 * Failure: `ZV_KTR_ERROR_ADD_STRING`.
 */
ZV_KTR_API int ZV_KTR_SDK_AddStringToStream(int loginId, int x, int y, const unsigned char* text, int byteCount,
                                            const char* encoding);

/** Shows the text. Failure: `ZV_KTR_ERROR_ENABLE_ADD_STRING`. */
ZV_KTR_API int ZV_KTR_SDK_EnableAddStringToStream(int loginId);

/** Hides it. Failure: `ZV_KTR_ERROR_DISABLE_ADD_STRING`. */
ZV_KTR_API int ZV_KTR_SDK_DisableAddStringToStream(int loginId);

/** Reads the text and its place from the camera. Failure: `ZV_KTR_ERROR`. */
ZV_KTR_API int ZV_KTR_SDK_GetAddStringInfo(int loginId, AddStringInfo* info);

/* ---- The camera's serial line ---- */

/**
 * Its RS-485 address and its rate, passed on unchanged. Both writes are acknowledged. Failure: `ZV_KTR_ERROR`; a read
 * may write the variable also when it fails.
 */
ZV_KTR_API int ZV_KTR_SDK_SetUartCheckAddress(int loginId, int address);
ZV_KTR_API int ZV_KTR_SDK_GetUartCheckAddress(int loginId, int* address);
ZV_KTR_API int ZV_KTR_SDK_SetUartRate(int loginId, int rate);
ZV_KTR_API int ZV_KTR_SDK_GetUartRate(int loginId, int* rate);

/* ---- The stream ---- */

/**
 * Sets the raw frames per second, brought into 1 to 25 (device type 13: 1 to 12). Without a stream the rate is only
 * stored. Refused during a raw recording. The rate is the camera's: it is stored, for the raw recordings to name, only
 * once the camera has taken it, and a failure changes nothing. Failure: `ZV_KTR_ERROR_SET_FRAME_RATE`.
 */
ZV_KTR_API int ZV_KTR_SDK_setY16FramePerSecond(int loginId, int framesPerSecond, int unused);

/** Store the switch and nothing more: a broken stream is always reconnected. Need no stream. Failure: general. */
ZV_KTR_API int ZV_KTR_SDK_EnableStreamReconnection(int loginId, int unused);
ZV_KTR_API int ZV_KTR_SDK_DisableStreamReconnection(int loginId, int unused);

#endif
