/*
 * What the library and a camera say about themselves.
 *
 * The camera's functions take a login id and need an open stream. The rules at the top of control.h apply.
 */
#ifndef VANTREL_IDENTITY_H
#define VANTREL_IDENTITY_H

#include "constants.h"
#include "records.h"

/** The sizes of the text buffers, terminating zero included. */
enum { ZV_KTR_SDK_VERSION_SIZE = 9, ZV_KTR_TEXT_SIZE = 200, ZV_KTR_DEVICE_VERSION_SIZE = 400 };

/**
 * Writes the library's version, "1.0.0.95", into `ZV_KTR_SDK_VERSION_SIZE` bytes. Needs no `ZV_KTR_SDK_Init`.
 * Returns `ZV_KTR_OK`, or `ZV_KTR_ERROR` for a null buffer.
 */
ZV_KTR_API int ZV_KTR_SDK_GetSDKVersion(int unused, char* version);

/**
 * 1 when cameras of a device type offer the function `key` (`ZV_KTR_FUNCTION_...`) with the stream type
 * `nPullDataType`; 0 when they do not or any of the three is unknown. Needs no `ZV_KTR_SDK_Init`.
 */
ZV_KTR_API int ZV_KTR_SDK_SupportFunction(int devType, int nPullDataType, int key);

/** The version of the camera's main processor, into `ZV_KTR_TEXT_SIZE` bytes. Failure: `ZV_KTR_ERROR_GET_VERSION`. */
ZV_KTR_API int ZV_KTR_SDK_GetArmVersion(int loginId, char* version, int unused);

/**
 * The date of the camera's image firmware, "20240518", from the next frame, into `ZV_KTR_TEXT_SIZE` bytes. Most
 * families send no year, which then reads 2000. Failure: `ZV_KTR_ERROR_GET_VERSION`.
 */
ZV_KTR_API int ZV_KTR_SDK_GetFpgaVersion(int loginId, char* version, int unused);

/**
 * Both of these with a blank between them, into `ZV_KTR_DEVICE_VERSION_SIZE` bytes. A part that could not be read
 * is left out. Failure, when neither could: `ZV_KTR_ERROR_GET_VERSION`.
 */
ZV_KTR_API int ZV_KTR_SDK_GetDeviceVersion(int loginId, char* version, int unused);

/** The serial number, into `ZV_KTR_TEXT_SIZE` bytes. Failure: `ZV_KTR_ERROR_GET_SERIAL_NUMBER`. */
ZV_KTR_API int ZV_KTR_SDK_GetDeviceSerialNumber(int loginId, char* serialNumber, int unused);

/**
 * Fills `info`, at the next frame, with the camera's address, device type, versions (cut to fit), picture size,
 * limits and measure ranges; the other fields become zero. Failure: `ZV_KTR_ERROR_GET_DEVICE_INFO`.
 */
ZV_KTR_API int ZV_KTR_SDK_GetDeviceInfo(int loginId, DeviceInfo* info, int unused);

#endif
