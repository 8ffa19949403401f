/*
 * The compact interface: one camera at a time, opened with one call and, if you like, painted into a window.
 *
 * It is a layer over the functions of vantrel.h, whose headers give the units, limits and waiting times. Unless it
 * says otherwise a function returns `LIVE_STREAM_OK`, or returns `LIVE_STREAM_FAILED` and stores the number named
 * beside it for `LiveStream_GetLastError`. `ip` is the very text with which the camera was opened; a function that
 * takes it fails for any other. Any thread may call any function.
 *
 * A `window` is the id of an X window on the server that DISPLAY names, cast to a pointer: `(void*)(uintptr_t)id`.
 * The library paints through a connection of its own, stretching each picture over the whole window. Without a
 * display or a window of that id nothing is painted, and all else goes on.
 */
#ifndef VANTREL_LIVE_STREAM_H
#define VANTREL_LIVE_STREAM_H

#include "identity.h"
#include "stored.h"

enum { LIVE_STREAM_OK = 1, LIVE_STREAM_FAILED = -1 };

/** What `LiveStream_GetLastError` reports. */
enum {
    LIVE_STREAM_ERROR_PARAMETER = -1,
    LIVE_STREAM_ERROR_NONE = 0,
    LIVE_STREAM_ERROR_DEVICE_INFO = 1,
    LIVE_STREAM_ERROR_OPEN = 2,
    LIVE_STREAM_ERROR_CLOSE = 3,
    LIVE_STREAM_ERROR_CHANGE_ADDRESS = 4,
    LIVE_STREAM_ERROR_SNAPSHOT = 5,
    LIVE_STREAM_ERROR_START_RECORD = 6,
    LIVE_STREAM_ERROR_STOP_RECORD = 7,
    LIVE_STREAM_ERROR_SHUTTER = 8,
    LIVE_STREAM_ERROR_PALETTE = 9,
    LIVE_STREAM_ERROR_NEAR_FOCUS = 10,
    LIVE_STREAM_ERROR_FAR_FOCUS = 11,
    LIVE_STREAM_ERROR_AUTO_FOCUS = 12,
    LIVE_STREAM_ERROR_STOP_FOCUS = 13,
    LIVE_STREAM_ERROR_GET_MOTOR_POS = 14,
    LIVE_STREAM_ERROR_WRITE = 15, /**< The motor position, the measure range or the saving of the parameters. */
    LIVE_STREAM_ERROR_VERSION = 16,
    LIVE_STREAM_ERROR_READ_PICTURE = 17,
    LIVE_STREAM_ERROR_ADD_ANALYSER = 18,
    LIVE_STREAM_ERROR_DELETE_ANALYSER = 19,
    LIVE_STREAM_ERROR_SHOW_TYPE = 20,
    LIVE_STREAM_ERROR_DECODE = 21,
    LIVE_STREAM_ERROR_STOP_DECODE = 22,
    LIVE_STREAM_ERROR_ENABLE_STRING = 23,
    LIVE_STREAM_ERROR_ADD_STRING = 24,
    LIVE_STREAM_ERROR_DISABLE_STRING = 25,
    LIVE_STREAM_ERROR_ENABLE_SHUTTER = 26,
    LIVE_STREAM_ERROR_DISABLE_SHUTTER = 27,
    LIVE_STREAM_ERROR_SHUTTER_TIME = 28,
    LIVE_STREAM_ERROR_SERIAL_NUMBER = 29
};

/** The number of the last operation that failed, on any thread. Success does not clear it. */
ZV_KTR_API int LiveStream_GetLastError(void);

/** Writes "1.0.0.95" into `ZV_KTR_SDK_VERSION_SIZE` bytes. Fails only for a null buffer, and stores no number. */
ZV_KTR_API int LiveStream_GetSDKVersion(char* version);

/* ---- Finding cameras; these need none to be open ---- */

typedef struct LiveStreamDeviceInfo {
    char Ip[52];
    char NetMask[20];
    char Mac[20];
    char GateWay[16];
    uint8_t Reserved[20];
} LiveStreamDeviceInfo;
ZV_KTR_SIZE(LiveStreamDeviceInfo, 128);
ZV_KTR_OFFSET(LiveStreamDeviceInfo, NetMask, 52);
ZV_KTR_OFFSET(LiveStreamDeviceInfo, Mac, 72);
ZV_KTR_OFFSET(LiveStreamDeviceInfo, GateWay, 92);

/** Receives the cameras found, on the searching thread; a null list when there are none. */
typedef void (*LiveStreamSearchCallback)(const LiveStreamDeviceInfo* list, int count, void* userData);

/** `ZV_KTR_SDK_StartSearchDevice`; `callback`, unless null, has run when it succeeds. Stores no number. */
ZV_KTR_API int LiveStream_StartSearchDevice(LiveStreamSearchCallback callback, void* userData);

/** `ZV_KTR_SDK_ChangeDeviceAddressWithoutConnection` without DHCP. `LIVE_STREAM_ERROR_CHANGE_ADDRESS` */
ZV_KTR_API int LiveStream_ChangeDeviceAddress(const char* newIp, const char* netMask, const char* gateway,
                                              const char* dns, const char* oldIp);

/* ---- The stream ---- */

/** One H.264 packet as the camera sent it. */
typedef struct LiveStreamPacket {
    const unsigned char* data;
    int size;
} LiveStreamPacket;

/** A picture: rows from the top without padding, each pixel blue, green, red. */
typedef struct LiveStreamFrameInfo {
    const unsigned char* data;
    int width;
    int height;
} LiveStreamFrameInfo;

enum { LIVE_STREAM_ONLINE = 1, LIVE_STREAM_OFFLINE = 2 };

/*
 * Packets and pictures come on the camera's processing thread and are valid until the callback returns. The state
 * comes at most once a second on another thread. A callback may decode into a window; it cannot close the stream.
 * From the first two, a request that the processing thread serves fails at once: among them the snapshot, the
 * recording, the palette, the shutter, the focus, the motor, the analyser and the overlay text. The serial number and
 * most of the measurement parameters go straight to the camera: they wait for their turn, and the stream waits with
 * them (see control.h).
 */
typedef void (*LiveStreamPacketCallback)(const LiveStreamPacket* packet);
typedef void (*LiveStreamFrameCallback)(const LiveStreamFrameInfo* frame);
typedef void (*LiveStreamStatusCallback)(int state);

/**
 * Detects the camera's family, logs in and opens its video, which reconnects by itself. The window and each
 * callback may be null. The first call of a process does `ZV_KTR_SDK_Release`, which logs out every camera of the
 * main interface. Returns the stream handle. Fails while a camera is open. `LIVE_STREAM_ERROR_OPEN`
 */
ZV_KTR_API int LiveStream_OpenStream(const char* ip, void* window, LiveStreamPacketCallback packetCallback,
                                     LiveStreamFrameCallback frameCallback, LiveStreamStatusCallback statusCallback,
                                     void* unused);

/**
 * Ends the stream and a recording, logs out and pauses for half a second. Afterwards no callback runs, even if it
 * failed, unless the handle is unknown or it was called from a callback. `LIVE_STREAM_ERROR_CLOSE`
 */
ZV_KTR_API int LiveStream_CloseStream(int stream);

/** The open camera's picture size. `LIVE_STREAM_ERROR_DEVICE_INFO` */
ZV_KTR_API int LiveStream_GetDeviceInfo(int* width, int* height);

/**
 * Decodes a packet of the open camera and paints its picture into the window that the first call named. The buffer
 * needs no padding. Fails unless a picture was painted, as is normal for the packets before the first key frame.
 * `LIVE_STREAM_ERROR_DECODE`
 */
ZV_KTR_API int LiveStream_DecodeH264Stream(const LiveStreamPacket* packet, void* window);

/** Frees the decoder, if any, so that the next call may name another window. `LIVE_STREAM_ERROR_STOP_DECODE` */
ZV_KTR_API int LiveStream_StopDecodeH264Stream(void);

/**
 * Splits the text of `ZV_KTR_SDK_GetDeviceVersion` at its first blank, into two buffers of
 * `ZV_KTR_DEVICE_VERSION_SIZE` bytes. Without a blank both get all of it. `LIVE_STREAM_ERROR_VERSION`
 */
ZV_KTR_API int LiveStream_QueryVersionInfo(const char* ip, char* first, char* second);

/** Into `ZV_KTR_TEXT_SIZE` bytes. `LIVE_STREAM_ERROR_SERIAL_NUMBER` */
ZV_KTR_API int LiveStream_GetDeviceSerialNumber(const char* ip, char* serialNumber);

/* ---- Files (see files.h and stored.h) ---- */

/** Writes the latest picture, with measurement data, as a JPEG file. `LIVE_STREAM_ERROR_SNAPSHOT` */
ZV_KTR_API int LiveStream_Slap(const char* file, int stream);

/** `ZV_KTR_SDK_StartRecordAvi` of the open camera. `LIVE_STREAM_ERROR_START_RECORD` */
ZV_KTR_API int LiveStream_ScopeStart(const char* file);

/** `ZV_KTR_SDK_StopRecordAvi`. `LIVE_STREAM_ERROR_STOP_RECORD` */
ZV_KTR_API int LiveStream_ScopeStop(void);

/** The size of a snapshot's temperature matrix. Like the next three it needs no camera. Stores no number. */
ZV_KTR_API int LiveStream_GetTempPictureDemension(const char* file, int* width, int* height);

/** A snapshot's temperatures, as the functions of the same names in stored.h. `LIVE_STREAM_ERROR_READ_PICTURE` */
ZV_KTR_API int LiveStream_GetPointTemperatureFromPicture(const char* file, int x, int y, float* temperature);
ZV_KTR_API int LiveStream_GetGlobalTemperatureFromPicture(const char* file, float* matrix);
ZV_KTR_API int LiveStream_GetRectTemperatureFromPicture(const char* file, int x, int y, int width, int height,
                                                        PictureTempPoint* maximum, PictureTempPoint* minimum,
                                                        float* average);

/* ---- Commands (see control.h and picture.h) ---- */

ZV_KTR_API int LiveStream_Shutter(const char* ip);                  /**< `LIVE_STREAM_ERROR_SHUTTER` */
ZV_KTR_API int LiveStream_EnableShutter(const char* ip);            /**< `LIVE_STREAM_ERROR_ENABLE_SHUTTER` */
ZV_KTR_API int LiveStream_DisableShutter(const char* ip);           /**< `LIVE_STREAM_ERROR_DISABLE_SHUTTER` */
ZV_KTR_API int LiveStream_SetShutterTime(const char* ip, int time); /**< `LIVE_STREAM_ERROR_SHUTTER_TIME` */
ZV_KTR_API int LiveStream_Palette(const char* ip, int palette);     /**< `LIVE_STREAM_ERROR_PALETTE` */

ZV_KTR_API int LiveStream_NearFocus(const char* ip); /**< `LIVE_STREAM_ERROR_NEAR_FOCUS` */
ZV_KTR_API int LiveStream_FarFocus(const char* ip);  /**< `LIVE_STREAM_ERROR_FAR_FOCUS` */
ZV_KTR_API int LiveStream_AutoFocus(const char* ip); /**< `LIVE_STREAM_ERROR_AUTO_FOCUS` */
ZV_KTR_API int LiveStream_StopFocus(const char* ip); /**< `LIVE_STREAM_ERROR_STOP_FOCUS` */

/** Returns the focus motor's position in place of `LIVE_STREAM_OK`. `LIVE_STREAM_ERROR_GET_MOTOR_POS` */
ZV_KTR_API int LiveStream_GetSteppingMotorPosition(const char* ip);

/** `LIVE_STREAM_ERROR_WRITE` */
ZV_KTR_API int LiveStream_SetSteppingMotorPosition(const char* ip, int position);

/** `LIVE_STREAM_ERROR_ADD_ANALYSER` */
ZV_KTR_API int LiveStream_AddRectAnalyser(const char* ip, int x, int y, int width, int height, int showType);

/** `LIVE_STREAM_ERROR_DELETE_ANALYSER` */
ZV_KTR_API int LiveStream_DeleteRectAnalyser(const char* ip);

/** `LIVE_STREAM_ERROR_SHOW_TYPE` */
ZV_KTR_API int LiveStream_ChangeAnalyserTemperatureShowType(const char* ip, int showType);

/** `LIVE_STREAM_ERROR_ADD_STRING` */
ZV_KTR_API int LiveStream_AddStringToStream(const char* ip, int x, int y, const unsigned char* text, int byteCount,
                                            const char* encoding);

ZV_KTR_API int LiveStream_EnableAddStringToStream(const char* ip);  /**< `LIVE_STREAM_ERROR_ENABLE_STRING` */
ZV_KTR_API int LiveStream_DisableAddStringToStream(const char* ip); /**< `LIVE_STREAM_ERROR_DISABLE_STRING` */

/* ---- Measurement parameters (see measurement.h); all but the last two store `LIVE_STREAM_ERROR_PARAMETER` ---- */

ZV_KTR_API int LiveStream_GetEmiss(const char* ip, float* emiss);
ZV_KTR_API int LiveStream_SetEmiss(const char* ip, float emiss);
ZV_KTR_API int LiveStream_GetDistance(const char* ip, float* distance);
ZV_KTR_API int LiveStream_SetDistance(const char* ip, float distance);
ZV_KTR_API int LiveStream_GetHumidity(const char* ip, int* humidity);
ZV_KTR_API int LiveStream_SetHumidity(const char* ip, int humidity);
ZV_KTR_API int LiveStream_GetBackgroundTemp(const char* ip, float* temperature);
ZV_KTR_API int LiveStream_SetBackgroundTemp(const char* ip, float temperature);
ZV_KTR_API int LiveStream_GetBackgroundTempSwitch(const char* ip, int* on);
ZV_KTR_API int LiveStream_SetBackgroundTempSwitch(const char* ip, int on);
ZV_KTR_API int LiveStream_GetB2(const char* ip, float* b2);
ZV_KTR_API int LiveStream_SetB2(const char* ip, float b2);
ZV_KTR_API int LiveStream_GetGearKf(const char* ip, int* kf);
ZV_KTR_API int LiveStream_SetGearKf(const char* ip, int kf);
ZV_KTR_API int LiveStream_GetVskGear(const char* ip, int* gear);
ZV_KTR_API int LiveStream_SetVskGear(const char* ip, int gear); /**< `LIVE_STREAM_ERROR_WRITE` */
ZV_KTR_API int LiveStream_SaveParam(const char* ip);            /**< `LIVE_STREAM_ERROR_WRITE` */

#endif
