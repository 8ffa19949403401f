#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "sim/Request.h"

namespace sim {

/** The sets of protocols that cameras speak. */
enum class Family {
    Udp,      // older: HTTP commands, raw frames on UDP 4950
    Tcp4960,  // older: HTTP commands, raw stream on TCP 4960, single frames on UDP 4960 laid out as on UDP 4950
    Hs,       // newer: text and binary commands, raw frames on TCP 4955 and 4953
    Kt17a,    // newer, with 32-bit binary commands that it answers and a parameter line of its own
};

struct Model {
    int nType;
    Family family;
    int nWidth;
    int nHeight;
    /** The whole version text, as HTTP (older families) or the text protocol gives it. */
    std::string_view version;
    int nRanges = 1;
    int nMaxFrameRate = 25;
    /** Its parameter lines are in the JX format, not the JX2 format. */
    bool bJxLine = false;

    constexpr bool isNewer() const { return family == Family::Hs || family == Family::Kt17a; }
    constexpr Channel streamChannel() const { return family == Family::Udp ? Channel::Udp : Channel::TcpStream; }
    constexpr Channel singleFrameChannel() const { return isNewer() ? Channel::Text : Channel::Udp; }
    /** Where the version and the calibration are read. */
    constexpr Channel commandChannel() const { return isNewer() ? Channel::Text : Channel::Http; }
    constexpr std::string_view rtspPath() const { return isNewer() ? "/video" : "/PSIA/Streaming/channels/2"; }
    uint16_t port(Channel channel) const;
};

inline constexpr std::array<Model, 18> kModels = {{
    {0, Family::Udp, 384, 288, "SIMCAMV1.0.0_build095", 1, 25, true},
    {1, Family::Udp, 384, 288, "SIMCAMV2.0.0_build095"},
    {2, Family::Udp, 640, 480, "SIMCAMV4.0.0_build095"},
    {3, Family::Hs, 640, 480, "KT11A V2.3.5", 3},
    {4, Family::Tcp4960, 800, 600, "SIMCAMV5.0.0_build095"},
    {5, Family::Udp, 384, 288, "SIMCAMV13.0.0_build95"},
    {6, Family::Udp, 384, 288, "SIMCAMV7.0.0_build095"},
    {7, Family::Udp, 384, 288, "SIMCAMV8.0.0_build095"},
    {8, Family::Udp, 384, 288, "SIMCAMV6.0.0_build095"},
    {9, Family::Hs, 800, 600, "KT11B V2.3.5"},
    {10, Family::Hs, 640, 480, "KT11C V2.3.5"},
    {11, Family::Hs, 384, 288, "KT12A V2.3.5", 3},
    {13, Family::Hs, 384, 288, "JX-K7731-HS V2.3.5", 1, 12, true},
    {14, Family::Kt17a, 384, 288, "KT17A V2.3.5", 2},
    {15, Family::Hs, 384, 288, "KT12A_TEXT V2.3.5", 3},
    {16, Family::Hs, 384, 288, "KT12C V2.3.5", 3},
    {17, Family::Hs, 640, 480, "KP12B V2.3.5", 3},
    {18, Family::Hs, 640, 480, "KT11A_M V2.3.5", 3},
}};

/** Throws `std::invalid_argument` for a number that is no device type. */
const Model& modelOf(int nType);

}  // namespace sim
