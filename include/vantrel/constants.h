/* Device types, stream types, palettes, function keys and result codes. */
#ifndef VANTREL_CONSTANTS_H
#define VANTREL_CONSTANTS_H

/** The camera's model family, `DeviceInfo::DevType`. */
enum {
    ZV_KTR_DEVICE_JX = 0,
    ZV_KTR_DEVICE_JX2 = 1,
    ZV_KTR_DEVICE_NET = 2,
    ZV_KTR_DEVICE_NET_HS = 3,
    ZV_KTR_DEVICE_NET_800X600 = 4,
    ZV_KTR_DEVICE_NET_384X288 = 5,
    ZV_KTR_DEVICE_NET_384X288_NOCLIP = 6,
    ZV_KTR_DEVICE_NET_384X288_NOCLIP_FIXFOCUS = 7,
    ZV_KTR_DEVICE_KT12B_384X288 = 8,
    ZV_KTR_DEVICE_NET_800X600_HS = 9,
    ZV_KTR_DEVICE_NET_640X480_HS = 10,
    ZV_KTR_DEVICE_NET_384X288_NOCLIP_HS = 11,
    ZV_KTR_DEVICE_DETECT = 12, /**< No family: login asks the camera. */
    ZV_KTR_DEVICE_JX_HS = 13,
    ZV_KTR_DEVICE_KT17A_384X288 = 14,
    ZV_KTR_DEVICE_NET_384X288_VELMO_HS = 15,
    ZV_KTR_DEVICE_KT12C_384X288_HS = 16,
    ZV_KTR_DEVICE_KP12B_640X480_HS = 17,
    ZV_KTR_DEVICE_NET_640X480_VELMO_HS = 18
};

/** What a stream carries, `OpenStreamParam::nPullDataType`. */
enum {
    ZV_KTR_STREAM_H264 = 0, /**< Video. Single raw frames are fetched when a request needs one. */
    ZV_KTR_STREAM_RAW = 1,  /**< Raw frames, and pictures made from them. */
    ZV_KTR_STREAM_BOTH = 2  /**< Raw frames, and pictures from the video. */
};

/** The palettes, each from cold to hot. */
enum {
    ZV_KTR_PALETTE_WHITE_HOT = 0,  /**< Black to white. */
    ZV_KTR_PALETTE_BLACK_HOT = 1,  /**< White to black. */
    ZV_KTR_PALETTE_IRON = 2,       /**< Black, blue, purple, red, orange, yellow, white. */
    ZV_KTR_PALETTE_RAINBOW = 3,    /**< Dark blue, green, yellow, red, magenta, white. */
    ZV_KTR_PALETTE_BLUE_RED = 4,   /**< Blue, pale green, orange, dark red. */
    ZV_KTR_PALETTE_TEAL_RED = 5,   /**< Black, teal, yellow, red. */
    ZV_KTR_PALETTE_SPECTRUM = 6,   /**< Dark blue, cyan, yellow, dark red. */
    ZV_KTR_PALETTE_RAINBOW_HC = 7, /**< Purple, blue, green, yellow, red, white: the most contrast. */
    ZV_KTR_PALETTE_RED_HOT = 8,    /**< Black to white, then red. */
    ZV_KTR_PALETTE_COUNT = 9
};

/**
 * Keys for `ZV_KTR_SDK_SupportFunction`. The library refuses a request whose key the camera does not offer with
 * the stream type in use. The keys below `ZV_KTR_FUNCTION_COUNT` that have no name here guard no request.
 */
enum {
    ZV_KTR_FUNCTION_STREAM_H264 = 0, /**< Ask for each of the three stream keys with its own stream type. */
    ZV_KTR_FUNCTION_STREAM_RAW = 1,
    ZV_KTR_FUNCTION_STREAM_BOTH = 2,
    ZV_KTR_FUNCTION_SHUTTER = 3,
    ZV_KTR_FUNCTION_CLOSE_SHUTTER = 5,
    ZV_KTR_FUNCTION_SNAPSHOT = 7,
    ZV_KTR_FUNCTION_SNAPSHOT_WITHOUT_TEMP = 8,
    ZV_KTR_FUNCTION_SNAPSHOT_WITHOUT_IMG = 9,
    ZV_KTR_FUNCTION_SNAPSHOT_UNIFORM = 10,
    ZV_KTR_FUNCTION_RECORD_AVI = 11,
    ZV_KTR_FUNCTION_RECORD_IRZV = 12,
    ZV_KTR_FUNCTION_SET_PALETTE = 13,
    ZV_KTR_FUNCTION_GET_PALETTE_DATA_SIZE = 14,
    ZV_KTR_FUNCTION_GET_PALETTE_DATA = 15,
    ZV_KTR_FUNCTION_SET_Y16_FRAME_RATE = 16,
    ZV_KTR_FUNCTION_FOCUS = 17,
    ZV_KTR_FUNCTION_FOCUS_AUTO = 19,
    ZV_KTR_FUNCTION_FOCUS_FINE = 21,
    ZV_KTR_FUNCTION_GET_MOTOR_POS = 22,
    ZV_KTR_FUNCTION_SET_MOTOR_POS = 23,
    ZV_KTR_FUNCTION_UART_CHECK_ADDRESS = 24,
    ZV_KTR_FUNCTION_UART_RATE = 25,
    ZV_KTR_FUNCTION_DISABLE_SHUTTER = 26,
    ZV_KTR_FUNCTION_ENABLE_SHUTTER = 27,
    ZV_KTR_FUNCTION_SET_SHUTTER_TIME = 28,
    ZV_KTR_FUNCTION_ADD_RECT_ANALYSER = 29,
    ZV_KTR_FUNCTION_DELETE_RECT_ANALYSER = 30,
    ZV_KTR_FUNCTION_ANALYSER_SHOW_TYPE = 31,
    ZV_KTR_FUNCTION_DIGITAL_TEMP_WITH_CURSOR = 32,
    ZV_KTR_FUNCTION_ADD_STRING = 33,
    ZV_KTR_FUNCTION_ENABLE_ADD_STRING = 34,
    ZV_KTR_FUNCTION_DISABLE_ADD_STRING = 35,
    ZV_KTR_FUNCTION_GET_SERIAL_NUMBER = 36,
    ZV_KTR_FUNCTION_GET_ARM_VERSION = 37,
    ZV_KTR_FUNCTION_GET_FPGA_VERSION = 38,
    ZV_KTR_FUNCTION_SET_VSK_GEAR = 56,
    ZV_KTR_FUNCTION_GET_VSK_GEAR = 57,
    ZV_KTR_FUNCTION_GET_BRIGHTNESS_AND_CONTRAST = 59,
    ZV_KTR_FUNCTION_SET_BRIGHTNESS = 60,
    ZV_KTR_FUNCTION_SET_CONTRAST = 62,
    ZV_KTR_FUNCTION_GET_ALARM_STATE = 74,
    ZV_KTR_FUNCTION_SET_ALARM_STATE = 75,
    ZV_KTR_FUNCTION_GET_ALARM_MAX = 76,
    ZV_KTR_FUNCTION_SET_ALARM_MAX = 77,
    ZV_KTR_FUNCTION_GET_ALARM_MIN = 78,
    ZV_KTR_FUNCTION_SET_ALARM_MIN = 79,
    ZV_KTR_FUNCTION_GET_RECT_ANALYSER_INFO = 80,
    ZV_KTR_FUNCTION_GET_ADD_STRING_INFO = 81,
    ZV_KTR_FUNCTION_SET_EX_LEVEL = 82,
    ZV_KTR_FUNCTION_COUNT = 84
};

/** Results. Failures are not all negative: compare with `ZV_KTR_OK`, and an id with `ZV_KTR_MIN_ID`. */
enum {
    ZV_KTR_OK = 0,
    ZV_KTR_ERROR = -1, /**< No camera has that id, or the function has no code of its own. */
    ZV_KTR_ERROR_GET_DEVICE_INFO = 1,
    ZV_KTR_ERROR_OPEN_STREAM = 2,
    ZV_KTR_ERROR_CLOSE_STREAM = 3,
    ZV_KTR_ERROR_CHANGE_ADDRESS = 4,
    ZV_KTR_ERROR_SNAPSHOT = 5,
    ZV_KTR_ERROR_START_RECORD = 6,
    ZV_KTR_ERROR_STOP_RECORD = 7,
    ZV_KTR_ERROR_SHUTTER = 8,
    ZV_KTR_ERROR_SET_PALETTE = 9,
    ZV_KTR_ERROR_GET_MOTOR_POS = 14,
    ZV_KTR_ERROR_SET_MOTOR_POS = 15,
    ZV_KTR_ERROR_GET_VERSION = 16,
    ZV_KTR_ERROR_ADD_RECT_ANALYSER = 18,
    ZV_KTR_ERROR_DELETE_RECT_ANALYSER = 19,
    ZV_KTR_ERROR_CHANGE_SHOW_TYPE = 20,
    ZV_KTR_ERROR_ENABLE_ADD_STRING = 23,
    ZV_KTR_ERROR_ADD_STRING = 24,
    ZV_KTR_ERROR_DISABLE_ADD_STRING = 25,
    ZV_KTR_ERROR_ENABLE_SHUTTER = 26,
    ZV_KTR_ERROR_DISABLE_SHUTTER = 27,
    ZV_KTR_ERROR_SET_SHUTTER_TIME = 28,
    ZV_KTR_ERROR_GET_SERIAL_NUMBER = 29,
    ZV_KTR_ERROR_LOGIN = 31,
    ZV_KTR_ERROR_LOGOUT = 32,
    ZV_KTR_ERROR_SET_FRAME_RATE = 38,
    ZV_KTR_ERROR_REQUEST = 39, /**< The request failed, timed out or is not offered by the camera. */
    ZV_KTR_ERROR_NO_CONFIGURATION = 40,

    ZV_KTR_MIN_ID = 1000000 /**< Login ids and session ids are never smaller. */
};

#endif
