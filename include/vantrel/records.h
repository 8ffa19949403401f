/*
 * The records and callbacks that cross the interface.
 *
 * The image, packet, raw-frame and expert callbacks of a camera run one after another on its processing thread;
 * those of different cameras run in parallel. While one runs, that camera's frames wait, and so do the requests
 * that this thread serves: made from inside the callback, such a request fails at once (see control.h). A record
 * and all that it points to are valid until the callback returns.
 */
#ifndef VANTREL_RECORDS_H
#define VANTREL_RECORDS_H

#include "base.h"

/** The limits of a model family. */
typedef struct DeviceLimitWords {
    int32_t nMotorPosMin;
    int32_t nMotorPosMax;
    int32_t aIntLimits[3];  /**< 1, 255, 0 in every family; the library only hands these nine on. */
    float aFloatLimits[3];  /**< 1.0, 0.001, 10000.0 */
    int32_t aMoreLimits[3]; /**< 0, 100, 50 */
    int32_t nGearMin;       /**< The measure ranges that `ZV_KTR_SDK_SetVskGear` accepts. */
    int32_t nGearMax;
} DeviceLimitWords;

/**
 * One camera. The search fills the four address texts and `Port`; login reads `Ip` and `DevType`;
 * `ZV_KTR_SDK_GetDeviceInfo` fills `Ip` and the fields from `DevType` on.
 */
typedef struct DeviceInfo {
    char Ip[52];
    char NetMask[20];
    char Mac[20]; /**< "00-11-22-AA-BB-CC" */
    char GateWay[16];
    int32_t Port;
    int32_t DevType; /**< ZV_KTR_DEVICE_...; the search leaves it 0, which names a family. */
    uint8_t Reserved1[40];
    char Version[100];
    int32_t Width;
    int32_t Height;
    uint8_t Reserved2[12];
    DeviceLimitWords DeviceLimits;
    char VskGearDesc[256]; /**< The measure ranges joined by '&', as GBK text: bytes A1 E6 are the degree sign. */
} DeviceInfo;

/** Receives the cameras that a search found, on the searching thread; a null list when there are none. */
typedef void (*SearchDeviceCallback)(const DeviceInfo* list, int count, void* userData);

/** A picture: rows from the top without padding, each pixel blue, green, red. */
typedef struct RgbFrameInfo {
    uint8_t* data;
    int32_t size; /**< width * height * 3 */
    int32_t width;
    int32_t height;
} RgbFrameInfo;

/**
 * Receives each picture, overlays included: the raw frame through the palette with `ZV_KTR_STREAM_RAW`, the
 * decoded video with the other stream types. A callback that is slower than the camera misses pictures.
 */
typedef void (*RgbFrameCallback)(const RgbFrameInfo* frame, void* userData);

/** One H.264 packet as the camera sent it. */
typedef struct H264PacketInfo {
    uint8_t* data;
    int32_t size;
    int32_t width; /**< The family's picture size; it is not read from the packet. */
    int32_t height;
} H264PacketInfo;

/** Receives each video packet before it is decoded. */
typedef void (*H264PacketCallback)(const H264PacketInfo* packet, void* userData);

/** One raw frame. */
typedef struct Y16FrameInfo {
    uint16_t* data; /**< Row by row. The temperature model reads the samples as signed. */
    int32_t count;  /**< width * height */
    int32_t width;
    int32_t height;
    void* handle;  /**< For the temperature functions and `ZV_KTR_SDK_SnapPicture`. */
    int32_t flagA; /**< 1 when the camera's state word is 1 or 3. */
    int32_t flagB; /**< 1 when it is 2 or 3. */
    float spanMin; /**< Degrees Celsius; see `ZV_KTR_SDK_SetSpanMin`. */
    float spanMax;
    int32_t focusing; /**< 1 while the camera focuses, in the families that report it. */
    float reserved;
} Y16FrameInfo;

/** Receives each raw frame, after its picture. The temperature functions may be called from here. */
typedef void (*Y16FrameCallback)(const Y16FrameInfo* frame, void* userData);

enum { ZV_KTR_STATUS_ONLINE = 0, ZV_KTR_STATUS_OFFLINE = -1 };

typedef struct StreamStatusInfo {
    char ip[20];
    int16_t status; /**< ZV_KTR_STATUS_... */
    void* userData;
} StreamStatusInfo;

/**
 * Hears, at most once a second, whether data flows. It runs on a receive thread, in parallel with the other
 * callbacks, and nothing is received while it runs.
 */
typedef void (*StreamStatusCallback)(const StreamStatusInfo* info, void* userData);

/** What a stream carries and who receives it. A null callback is not called. */
typedef struct OpenStreamParam {
    int32_t nPullDataType; /**< ZV_KTR_STREAM_... */
    int32_t nReserved1;
    RgbFrameCallback fnRgbFrame;
    H264PacketCallback fnH264Packet;
    Y16FrameCallback fnY16Frame;
    StreamStatusCallback fnStreamStatus;
    int32_t aReserved2[2];
} OpenStreamParam;

/** Receives a snapshot's picture, before the overlays are drawn, on the camera's processing thread. */
typedef void (*SnapPictureCallback)(const uint8_t* data, int size, int width, int height, void* userData);

/** A pixel and its temperature in degrees Celsius. */
typedef struct PointTempInfo {
    int16_t x;
    int16_t y;
    float temp;
} PointTempInfo;

/** A rectangle by its top left pixel. */
typedef struct TempRectInfo {
    int16_t x;
    int16_t y;
    int32_t width;
    int32_t height;
} TempRectInfo;

/** A rectangle's temperatures in hundredths of a degree Celsius; an index is row * frame width + column. */
typedef struct RectTempInfoE1 {
    int32_t minTemp;
    int32_t maxTemp;
    int32_t avgTemp;
    int32_t minIndex;
    int32_t maxIndex;
} RectTempInfoE1;

enum { ZV_KTR_ANALYSER_WHOLE_PICTURE = 1, ZV_KTR_ANALYSER_RECTANGLE = 2 };

/** The camera's analyser, which marks the hottest and the coldest point. */
typedef struct RectAnalyserInfo {
    int32_t kind; /**< ZV_KTR_ANALYSER_...; any other value means none. */
    int32_t showType;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t labelFlag; /**< 1 when the marks carry their temperatures. */
} RectAnalyserInfo;

/** The text that the camera writes into its video. */
typedef struct AddStringInfo {
    int32_t osd_status;
    int32_t osd_x;
    int32_t osd_y;
    char osd_string[128];
    int32_t length; /**< The bytes in `osd_string`; those after them are 0. */
} AddStringInfo;

enum { ZV_KTR_BAR_LEFT = 0, ZV_KTR_BAR_RIGHT = 1 };

/** The palette bar in the picture. */
typedef struct ShowPaletteInfo {
    uint8_t show;     /**< 1 shows the bar; default 0. */
    int32_t position; /**< ZV_KTR_BAR_...; default right. */
    int32_t offset;   /**< Pixels between that edge and the bar; default 5. */
    int32_t reserved[2];
    int32_t barWidth; /**< Pixels; default 10. */
} ShowPaletteInfo;

ZV_KTR_SIZE(DeviceLimitWords, 52);
ZV_KTR_SIZE(DeviceInfo, 584);
ZV_KTR_OFFSET(DeviceInfo, NetMask, 52);
ZV_KTR_OFFSET(DeviceInfo, Mac, 72);
ZV_KTR_OFFSET(DeviceInfo, GateWay, 92);
ZV_KTR_OFFSET(DeviceInfo, Port, 108);
ZV_KTR_OFFSET(DeviceInfo, DevType, 112);
ZV_KTR_OFFSET(DeviceInfo, Version, 156);
ZV_KTR_OFFSET(DeviceInfo, Width, 256);
ZV_KTR_OFFSET(DeviceInfo, Height, 260);
ZV_KTR_OFFSET(DeviceInfo, DeviceLimits, 276);
ZV_KTR_OFFSET(DeviceInfo, VskGearDesc, 328);
ZV_KTR_SIZE_32(RgbFrameInfo, 16);
ZV_KTR_SIZE_32(H264PacketInfo, 16);
ZV_KTR_SIZE_32(Y16FrameInfo, 44);
ZV_KTR_OFFSET_32(Y16FrameInfo, count, 4);
ZV_KTR_OFFSET_32(Y16FrameInfo, width, 8);
ZV_KTR_OFFSET_32(Y16FrameInfo, height, 12);
ZV_KTR_OFFSET_32(Y16FrameInfo, handle, 16);
ZV_KTR_OFFSET_32(Y16FrameInfo, flagA, 20);
ZV_KTR_OFFSET_32(Y16FrameInfo, flagB, 24);
ZV_KTR_OFFSET_32(Y16FrameInfo, spanMin, 28);
ZV_KTR_OFFSET_32(Y16FrameInfo, spanMax, 32);
ZV_KTR_OFFSET_32(Y16FrameInfo, focusing, 36);
ZV_KTR_OFFSET_32(Y16FrameInfo, reserved, 40);
ZV_KTR_SIZE_32(StreamStatusInfo, 28);
ZV_KTR_OFFSET_32(StreamStatusInfo, status, 20);
ZV_KTR_OFFSET_32(StreamStatusInfo, userData, 24);
ZV_KTR_SIZE_32(OpenStreamParam, 32);
ZV_KTR_OFFSET_32(OpenStreamParam, fnRgbFrame, 8);
ZV_KTR_OFFSET_32(OpenStreamParam, fnH264Packet, 12);
ZV_KTR_OFFSET_32(OpenStreamParam, fnY16Frame, 16);
ZV_KTR_OFFSET_32(OpenStreamParam, fnStreamStatus, 20);
ZV_KTR_SIZE(PointTempInfo, 8);
ZV_KTR_SIZE(TempRectInfo, 12);
ZV_KTR_SIZE(RectTempInfoE1, 20);
ZV_KTR_SIZE(RectAnalyserInfo, 28);
ZV_KTR_SIZE(AddStringInfo, 144);
ZV_KTR_SIZE(ShowPaletteInfo, 24);

#endif
