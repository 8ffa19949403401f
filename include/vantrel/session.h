/*
 * Starting the library, logging cameras in and out, and opening their streams.
 *
 * Any thread may call any function. A function that acts on a logged-in camera blocks until the camera has answered
 * or its time limit has passed: 3 or 5 seconds by model family, unless the function states another. These requests
 * are served one after another, those to different cameras too, and the limit starts with a request's turn. A
 * request that times out may still take effect if the library had begun to carry it out.
 *
 * A stream's callbacks may call the library, within these limits:
 * - They cannot open or close a stream of their own camera, log it out, or initialise or release the library: each
 *   of these would have to wait for the callback to return, so it fails at once and does nothing.
 * - While their stream is being closed, their requests to their own camera fail at once. While their camera is being
 *   logged out, so does `ZV_KTR_SDK_Logout` of any other.
 * - From the image, packet, raw-frame and expert callbacks, which run on the camera's processing thread, a request
 *   to their own camera that this thread serves, as most do, fails at once. The others wait for their turn as any
 *   request does, and the camera's frames wait with them (see control.h).
 * Closing and logging out wait for a running callback, so do not call them while holding a lock that it needs.
 */
#ifndef VANTREL_SESSION_H
#define VANTREL_SESSION_H

#include "constants.h"
#include "expert_frame.h"
#include "records.h"

/**
 * Starts the library afresh; call it before the first login. Calls that are running on other threads finish first,
 * and calls made meanwhile fail. Cameras that are still logged in are logged out: when this returns, no callback runs
 * any more and no earlier id is valid. Returns `ZV_KTR_OK`; `ZV_KTR_ERROR` from a stream's callback or when the
 * process is out of memory or threads.
 */
ZV_KTR_API int ZV_KTR_SDK_Init(void);

/** The same as `ZV_KTR_SDK_Init`: it logs every camera out and leaves the library ready, with one idle thread. */
ZV_KTR_API int ZV_KTR_SDK_Release(void);

/**
 * Registers the camera at `info.Ip` as the model family `info.DevType`. With `ZV_KTR_DEVICE_DETECT`, or a value that
 * names no family, the camera is asked for its family, which takes several seconds when it does not answer; otherwise
 * it is not contacted before a stream is opened. `Ip` is an address or host name: letters, digits, '.', '-' and '_'.
 *
 * Logins and logouts are served one at a time, so while a camera is asked for its family every other login and
 * logout waits: some 19 s when the camera's ports accept and never answer. Called from a stream's callback, either
 * holds up that camera's frames as long.
 *
 * Returns the login id (at least `ZV_KTR_MIN_ID`), or `ZV_KTR_ERROR_LOGIN`.
 */
ZV_KTR_API int ZV_KTR_SDK_Login(DeviceInfo info, int unused);

/**
 * Ends the camera's stream and recordings and frees all that belongs to it, after the requests that came before.
 * Those to this camera whose turn has not yet begun fail as for an unknown id. When this returns `ZV_KTR_OK`, which
 * it also does for an id that no camera has, no callback of the camera runs any more. Returns `ZV_KTR_ERROR_LOGOUT`
 * before `ZV_KTR_SDK_Init` and from the camera's own callbacks. It waits for a login that is asking a camera for its
 * family (see `ZV_KTR_SDK_Login`), and the frames of a callback that calls it wait as long.
 */
ZV_KTR_API int ZV_KTR_SDK_Logout(int loginId);

/**
 * Opens the camera's stream, after closing the one that is open. A null `param` opens `ZV_KTR_STREAM_H264` without
 * callbacks; with that stream type `fnY16Frame` is never called. `userData` is handed to the callbacks, which may
 * run before this returns. Then sets the palette (ZV_KTR_PALETTE_...) and the raw frame rate (frames a second,
 * limited to the family's range); the stream is open even if these two fail.
 *
 * The video must be reachable for the open to succeed. The raw stream connects in the background, so with
 * `ZV_KTR_STREAM_RAW` only the status callback tells whether the camera is there. Both reconnect by themselves.
 *
 * Returns the session id (at least `ZV_KTR_MIN_ID`), which is valid until the next successful open;
 * `ZV_KTR_ERROR` when no camera has the login id; otherwise `ZV_KTR_ERROR_OPEN_STREAM`, after 20 seconds at most.
 * A failed open leaves running what it could start, callbacks included: log the camera out, or open it again, before
 * freeing `userData`.
 */
ZV_KTR_API int ZV_KTR_SDK_OpenStream(int loginId, const OpenStreamParam* param, int palette, int fps, void* userData);

/** `ZV_KTR_SDK_OpenStream` that leaves palette and frame rate as they are. */
ZV_KTR_API int ZV_KTR_SDK_OpenStream2(int loginId, const OpenStreamParam* param, void* userData);

/**
 * `ZV_KTR_SDK_OpenStream` with the expert frame callback `*frameCallback`; a null `frameCallback` means none. It
 * waits for up to 30 seconds and does not read the camera's measure ranges. With `ZV_KTR_STREAM_H264`, `fnY16Frame`
 * receives the single frames that requests fetch.
 */
ZV_KTR_API int ZV_KTR_SDK_OpenStream_Expert(int loginId, const OpenStreamParam* param,
                                            const ExpertFrameCallback* frameCallback, int palette, int fps,
                                            void* userData);

/**
 * Ends the stream and its recordings. When this returns `ZV_KTR_OK`, which it also does for a stream that is closed
 * already, no callback of the stream runs any more. Returns `ZV_KTR_ERROR` when no camera has the session id, and
 * `ZV_KTR_ERROR_CLOSE_STREAM` before `ZV_KTR_SDK_Init`, from the camera's own callbacks, and when a callback or the
 * camera holds it up beyond the time limit; the stream then ends as soon as it can.
 */
ZV_KTR_API int ZV_KTR_SDK_CloseStream(int sessionId);

/**
 * Writes one line to the log for each object that the library holds: its address and the source file and line
 * that made it. Needs no `ZV_KTR_SDK_Init`. Returns `ZV_KTR_OK`.
 */
ZV_KTR_API int ZV_KTR_LogMemInfo(void);

/**
 * For testing a binding. Starts the library afresh without logging anything out: cameras that are logged in stream
 * on for good, out of every function's reach. Returns 100, or `ZV_KTR_ERROR` as `ZV_KTR_SDK_Init` does.
 */
ZV_KTR_API int ZV_KTR_SDK_Test(void);

typedef void (*TestCallback)(const int* values, int value);

/**
 * For testing a binding. Calls `callback` once with the four numbers 0, 0, 384, 288 and `value`. Returns `ZV_KTR_OK`,
 * or `ZV_KTR_ERROR` for a null callback.
 */
ZV_KTR_API int ZV_KTR_SDK_Test2(int value, TestCallback callback);

#endif
