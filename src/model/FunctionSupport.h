#pragma once

#include <array>
#include <initializer_list>

#include "vantrel/constants.h"

/** Whether a function is offered with each of the three stream types. */
using Flags3 = std::array<bool, 3>;

/** Which functions (ZV_KTR_FUNCTION_...) a device class offers with which stream type. */
class DFS {
public:
    struct Keys {
        int nFirst;
        int nLast;
        Flags3 flags;
    };

    /** A copy of this table with other flags for some keys. */
    constexpr DFS with(std::initializer_list<Keys> changes) const {
        DFS table = *this;
        for (const Keys& keys : changes) {
            for (int nKey = keys.nFirst; nKey <= keys.nLast; ++nKey) {
                table.m_aFlags.at(nKey) = keys.flags;
            }
        }
        return table;
    }

    /** False for a key or a stream type that does not exist. */
    constexpr bool isSupported(int nKey, int nPullDataType) const {
        return nKey >= 0 && nKey < ZV_KTR_FUNCTION_COUNT && nPullDataType >= ZV_KTR_STREAM_H264 &&
               nPullDataType <= ZV_KTR_STREAM_BOTH && m_aFlags[nKey][nPullDataType];
    }

private:
    std::array<Flags3, ZV_KTR_FUNCTION_COUNT> m_aFlags{};
};

namespace support_tables {

constexpr Flags3 kNever{false, false, false};
constexpr Flags3 kAlways{true, true, true};
constexpr Flags3 kVideoOnly{true, false, false};
constexpr Flags3 kRawOnly{false, true, false};
constexpr Flags3 kBothOnly{false, false, true};
constexpr Flags3 kWithVideo{true, false, true};
constexpr Flags3 kWithRaw{false, true, true};

// Keys that no row names are never offered.
inline constexpr DFS DFS_JX = DFS().with({
    {0, 0, kVideoOnly}, {1, 1, kRawOnly},     {2, 2, kBothOnly},  {3, 5, kAlways},      {6, 6, kWithRaw},
    {7, 10, kAlways},   {11, 11, kWithVideo}, {12, 12, kWithRaw}, {13, 15, kAlways},    {16, 16, kWithRaw},
    {17, 19, kAlways},  {22, 23, kAlways},    {26, 28, kAlways},  {29, 31, kWithVideo}, {33, 35, kWithVideo},
    {36, 55, kAlways},  {58, 58, kAlways},    {59, 62, kRawOnly}, {63, 70, kWithRaw},   {71, 73, kAlways},
});
inline constexpr DFS DFS_JX2 = DFS_JX.with({{20, 21, kAlways}});
inline constexpr DFS DFS_NET640x480 = DFS_JX.with({{59, 62, kAlways}, {74, 79, kAlways}});
inline constexpr DFS DFS_NET384x288 = DFS_JX.with({{56, 56, kAlways}});
inline constexpr DFS DFS_NET384x288NOCLIP = DFS_NET384x288.with({{83, 83, kAlways}});
inline constexpr DFS DFS_NET384x288NOCLIPFIXFOCUS = DFS_NET384x288NOCLIP.with({{17, 19, kNever}, {22, 23, kNever}});

// The newer families add the serial line, measure ranges and reading back the analyser and the overlay text.
inline constexpr DFS DFS_JXHS =
    DFS_JX.with({{24, 25, kAlways}, {34, 34, kNever}, {56, 57, kAlways}, {80, 81, kAlways}, {83, 83, kAlways}});
inline constexpr DFS DFS_KT17A384x288 =
    DFS_JXHS.with({{17, 19, kNever}, {22, 23, kNever}, {27, 27, kNever}, {83, 83, kNever}});
inline constexpr DFS DFS_KT12C384x288HS = DFS_JXHS.with({{17, 19, kNever}, {22, 23, kNever}, {74, 79, kAlways}});
inline constexpr DFS DFS_NET384x288VELBOHS = DFS_KT12C384x288HS.with({{29, 31, kAlways}});
inline constexpr DFS DFS_NET384x288NOCLIPHS = DFS_JXHS.with({{20, 21, kAlways}, {29, 31, kAlways}, {74, 79, kAlways}});
inline constexpr DFS DFS_NET640x480HS = DFS_NET384x288NOCLIPHS.with({{82, 82, kAlways}});
inline constexpr DFS DFS_NET640x480VELBOHS = DFS_NET640x480HS.with({{32, 32, kAlways}});
inline constexpr DFS DFS_KP12B640x480HS = DFS_NET640x480HS.with({{59, 62, kAlways}});

// The families without video.
inline constexpr DFS DFS_NET800x600 = DFS().with({
    {1, 1, kRawOnly},
    {3, 10, kRawOnly},
    {12, 15, kRawOnly},
    {16, 16, kAlways},
    {26, 28, kRawOnly},
    {36, 55, kRawOnly},
    {58, 73, kRawOnly},
});
inline constexpr DFS DFS_NET800x600HS = DFS_NET800x600.with({{57, 57, kRawOnly}, {83, 83, kAlways}});
inline constexpr DFS DFS_KT12B384x288 = DFS_NET800x600.with({{16, 16, kNever}});

}  // namespace support_tables
