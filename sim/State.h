#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sim/Model.h"
#include "sim/Options.h"
#include "sim/Scene.h"

namespace sim {

/** One curve of a newer camera, with the span of its measure range. */
struct RangeAndGear {
    int nRange = 0;
    int nGear = 1;
    int nMinTemp = 0;
    int nMaxTemp = 0;
};

/**
 * All that a camera can be told or asked. Numbers are as they travel on the wire, and temperatures are tenths of a
 * degree Celsius. Commands of either protocol set the same fields.
 */
struct State {
    // Identity and network. An address change is only noted: the camera stays where it listens.
    std::string strVersion{};
    /** The MAC address as 12 hexadecimal digits: 0200 and the bytes of the IP address. */
    std::string strSerial{};
    /** Year, month and day, a byte each. Only the KT17A reports the year. */
    int nFpgaVersion = 0x180512;
    std::string strAddress{};
    std::string strNetmask = "255.255.255.0";
    std::string strGateway = "192.168.1.1";
    std::string strDns = "192.168.1.2";
    int nDhcp = 0;
    int nHttpPort = 80;
    int nUartAddress = 1;
    int nUartRate = 9600;

    /**
     * By the older families' keys; "recvKF", "recvB0", "recvBackTemp" and "recvBackFlag" of the newer ones are
     * "recvKF0", "recvB00", "background_temp" and "bg_temp_flag". As it starts it is neutral: emissivity 1.00 and
     * every term of the two corrections 0, so that the curve alone gives the scene's temperatures.
     */
    std::map<std::string, int> mapCalibration = {
        {"recvDistance", 20}, {"recvEmiss", 100},    {"recvHumidity", 60}, {"background_temp", 230},
        {"bg_temp_flag", 0},  {"recvDis_a0", 11},    {"recvDis_a1", 12},   {"recvDis_b0", 13},
        {"recvDis_b1", 14},   {"recvDis_c0", 15},    {"recvDis_c1", 16},   {"recvKF0", 10000},
        {"recvKF1", 10001},   {"recvKF2", 10002},    {"recvKF3", 10003},   {"recvKF4", 10004},
        {"recvB00", 0},       {"recvB01", 0},        {"recvB02", 0},       {"recvB03", 0},
        {"recvB04", 0},       {"recvK1", 1000},      {"recvK2", 0},        {"recvK3", 0},
        {"recvK4", 0},        {"recvK5", 0},         {"recvK6", 0},        {"recvB2", 0},
        {"recvB3", 0},        {"CorrectionTemp", 0},
    };
    /** Sent in place of the numbers of `mapCalibration`, by its keys, such as "" or "95,5" from a faulty firmware. */
    std::map<std::string, std::string> mapCalibrationText{};
    int nAlarmEnabled = 0;
    /** The newer families send and take these two in whole degrees. */
    int nAlarmMax = 1000;
    int nAlarmMin = 0;

    // The raw frames. A change shows in the next frame, a change of the curves in the next curve block.
    Scene scene = Scene::Still;
    int nFrameRate = 25;
    /** The measure range ("VSK gear") and the detector gear pick the curve. */
    int nRange = 0;
    int nGear = 1;
    /** The curves of a newer camera. The older ones always have five, for gears 1 to 5, whatever the range. */
    std::vector<RangeAndGear> vecRanges{};
    /** The length of a newer camera's curves. */
    int nCurveEntries = kCurveEntries;
    /** No command sets these two, so that they hold for exactly as long as a test wants. Shuttering is 0 to 3. */
    int nShuttering = 0;
    int nFocusing = 0;
    int nMotorPos = 50;
    int nStateWord = 0;
    int nAmbientTemp = 230;
    int nShutterTemp = 298;
    /** Bytes written over the finished parameter line, by offset. */
    std::map<size_t, uint8_t> mapLineBytes{};

    // The analyser and the electronic zoom, which the parameter lines of the newer families report.
    int nAnalyseMode = 1;
    int nCursorMode = 2;
    int nRegionX = 0;
    int nRegionY = 0;
    int nRegionWidth = 0;
    int nRegionHeight = 0;
    int nDigitsAtCursor = 0;
    int nAnalyserShown = 0;
    int nZoomLevel = 0;
    int nZoomX = 0;
    int nZoomY = 0;

    // The overlay text, as decimal byte values joined by commas.
    int nOsdEnabled = 0;
    int nOsdX = 0;
    int nOsdY = 0;
    std::string strOsdText{};

    // Settings that are only kept.
    int nVideoZoom = 1;
    int nBrightness = 50;
    int nContrast = 50;
    int nPalette = 0;
    int nPaletteBar = 0;
    int nImageFlip = 0;
    int nDimming = 0;
    int nIgnoreRatio = 0;
    int nLastFocusCode = 0;
    int nAutoShutter = 1;
    int nShutterInterval = 0;
    int nShutterClosed = 0;

    int nShutterCommands = 0;
    int nSaveCommands = 0;
    /** Requests that were unauthorised, malformed or unknown, or had a wrong check byte. */
    int nRejected = 0;
};

State initialState(const Model& model, const Options& options);

}  // namespace sim
