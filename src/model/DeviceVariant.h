/*
 * Holds the constants of the model families in one compile-time table and finds a family's row by
 * its device type number. `DataCfg` copies a row as its base and adds the settings of the stream.
 * Rows name their fields, which must stand in the order of the struct's members, and a field left
 * out takes the default given there. A new `DeviceType` needs a row here before `variantOf` may be
 * called with it.
 */
#pragma once

#include <span>

#include "model/DeviceType.h"
#include "model/FunctionSupport.h"

/** The constants of one model family. */
struct DeviceVariant {
    // The key of the table. It must be unique, because the search stops at the first match.
    DeviceType type;
    /** N of the family's namespace dNh264f1. */
    int nNumber;
    // Differs in every row, unlike the class and the model.
    const char* szName;
    // Says nothing about the picture size: NET640x480HS belongs to class NET800x600 but sends 640
    // by 480.
    std::string_view strDeviceClass;
    // Not a key either: "M750" stands in three rows, each with a different picture size.
    const char* szModel;
    // Together with the height this sets the number of samples in a frame, 110592 for 384 by 288.
    int nWidth;
    int nHeight;
    // Refers to a shared table, not a copy: NET800x600HS and NET640x480HS use the same one.
    const DFS* pDFS;
    /** With one "%s" for the camera's address. */
    const char* strRtspUrlFormat;
    /** The time limit of a request. */
    int nDefaultWaitMs;

    // Independent of the raw frame rate below: JX lowers only this one to 12, JXHS only
    // `nY16FpsMax`.
    int nAviFrameRate = 25;
    int nY16FpsMin = 1;
    int nY16FpsMax = 25;
    // The motor and gear limits are passed on by `DataCfg::deviceLimits`.
    int nMotorPosMin = 0;
    int nMotorPosMax = 1000;
    int nGearMin = 0;
    // Inclusive, and counted from 0: the rows with three default ranges have 2 here, the one with
    // two ranges has 1. Change it together with `szDefaultGearDesc`.
    int nGearMax = 0;
    /** The measure ranges as text, until the camera reports its own. */
    const char* szDefaultGearDesc = "";
    /** Frames carry the state of the camera's analyser. */
    bool bExtBlock1 = false;
    /** Frames carry the state of the camera's electronic zoom. */
    bool bExtBlock2 = false;
    // A `MapMode` value as a plain number: 1 is the mixed method, and JX2 alone takes 2, the
    // equalised one.
    int nMapMode = 1;
    /** The camera's own number for each of our palettes; empty where they agree. */
    std::span<const int> vecPaletteRemap{};
};

/** The degree Celsius sign in the GBK code page, in which applications expect the measure ranges. */
#define VANTREL_GBK_CELSIUS "\xA1\xE6"

namespace variant_table {

using namespace device_class;
using namespace support_tables;

// Both addresses are format strings, so a literal percent sign added to one would have to be
// doubled.
constexpr const char* kRtsp8557 = "rtsp://%s:8557/PSIA/Streaming/channels/2?videoCodecType=H.264";
constexpr const char* kRtsp8554 = "rtsp://%s:8554/video";
// Has the form that `DataCfg::setMeasureRanges` builds, with "~" between the limits and "&"
// between the ranges, so that readers of the text need not know where it came from. Ranges may
// overlap, and their order gives the position by which they are chosen.
constexpr const char* kThreeRanges = "-20" VANTREL_GBK_CELSIUS "~150" VANTREL_GBK_CELSIUS "&-20" VANTREL_GBK_CELSIUS
                                     "~350" VANTREL_GBK_CELSIUS "&100" VANTREL_GBK_CELSIUS "~650" VANTREL_GBK_CELSIUS;
// Two ranges, to go with a `nGearMax` of 1.
constexpr const char* kTwoRanges =
    "-40" VANTREL_GBK_CELSIUS "~150" VANTREL_GBK_CELSIUS "&-40" VANTREL_GBK_CELSIUS "~550" VANTREL_GBK_CELSIUS;
// Indexed by our palette, 0 to 8: palette 1 becomes the camera's 9. Palettes 2 and 4 both become
// 2, so the camera's number does not lead back to a single palette of ours. The table's row keeps
// only a span of this array, which therefore has to be static.
inline constexpr int kKt17aPalettes[] = {0, 9, 2, 5, 2, 3, 7, 4, 8};

// clang-format off
inline constexpr DeviceVariant kVariants[] = {
    {.type = DeviceType::Jx, .nNumber = 3, .szName = "JX",
     .strDeviceClass = kJx, .szModel = "JX", .nWidth = 384, .nHeight = 288,
     .pDFS = &DFS_JX, .strRtspUrlFormat = kRtsp8557, .nDefaultWaitMs = 3000,
     .nAviFrameRate = 12, .nMotorPosMax = 231},
    {.type = DeviceType::Jx2, .nNumber = 1, .szName = "JX2",
     .strDeviceClass = kJx2, .szModel = "JX2", .nWidth = 384, .nHeight = 288,
     .pDFS = &DFS_JX2, .strRtspUrlFormat = kRtsp8557, .nDefaultWaitMs = 3000,
     .nAviFrameRate = 12, .nMapMode = 2},
    {.type = DeviceType::Net, .nNumber = 2, .szName = "NET",
     .strDeviceClass = kNet, .szModel = "M750", .nWidth = 640, .nHeight = 480,
     .pDFS = &DFS_NET640x480, .strRtspUrlFormat = kRtsp8557, .nDefaultWaitMs = 3000},
    {.type = DeviceType::NetHs, .nNumber = 13, .szName = "NETHS",
     .strDeviceClass = kNetHs, .szModel = "WLT640", .nWidth = 640, .nHeight = 480,
     .pDFS = &DFS_NET640x480HS, .strRtspUrlFormat = kRtsp8554, .nDefaultWaitMs = 5000,
     .nMotorPosMax = 100, .nGearMax = 2, .szDefaultGearDesc = kThreeRanges, .bExtBlock1 = true, .bExtBlock2 = true},
    {.type = DeviceType::Net800x600, .nNumber = 4, .szName = "NET800x600",
     .strDeviceClass = kNet800x600, .szModel = "M750", .nWidth = 800, .nHeight = 600,
     .pDFS = &DFS_NET800x600, .strRtspUrlFormat = kRtsp8557, .nDefaultWaitMs = 3000,
     .nAviFrameRate = 12},
    {.type = DeviceType::Net384x288, .nNumber = 5, .szName = "NET384x288",
     .strDeviceClass = kNet384x288, .szModel = "M750", .nWidth = 384, .nHeight = 288,
     .pDFS = &DFS_NET384x288, .strRtspUrlFormat = kRtsp8557, .nDefaultWaitMs = 3000},
    {.type = DeviceType::Net384x288NoClip, .nNumber = 7, .szName = "NET384x288NOCLIP",
     .strDeviceClass = kNet384x288, .szModel = "JX305", .nWidth = 384, .nHeight = 288,
     .pDFS = &DFS_NET384x288NOCLIP, .strRtspUrlFormat = kRtsp8557, .nDefaultWaitMs = 3000,
     .nMotorPosMax = 130},
    {.type = DeviceType::Net384x288NoClipFixFocus, .nNumber = 10, .szName = "NET384x288NOCLIPFIXFOCUS",
     .strDeviceClass = kNet384x288, .szModel = "JX305", .nWidth = 384, .nHeight = 288,
     .pDFS = &DFS_NET384x288NOCLIPFIXFOCUS, .strRtspUrlFormat = kRtsp8557, .nDefaultWaitMs = 3000,
     .nMotorPosMax = 130},
    {.type = DeviceType::Kt12b384x288, .nNumber = 6, .szName = "KT12B384x288",
     .strDeviceClass = kKt12b384x288, .szModel = "JX305", .nWidth = 384, .nHeight = 288,
     .pDFS = &DFS_KT12B384x288, .strRtspUrlFormat = kRtsp8557, .nDefaultWaitMs = 3000},
    {.type = DeviceType::Net800x600Hs, .nNumber = 9, .szName = "NET800x600HS",
     .strDeviceClass = kNet800x600, .szModel = "JX512", .nWidth = 800, .nHeight = 600,
     .pDFS = &DFS_NET800x600HS, .strRtspUrlFormat = kRtsp8554, .nDefaultWaitMs = 5000},
    {.type = DeviceType::Net640x480Hs, .nNumber = 11, .szName = "NET640x480HS",
     .strDeviceClass = kNet800x600, .szModel = "JX512", .nWidth = 640, .nHeight = 480,
     .pDFS = &DFS_NET800x600HS, .strRtspUrlFormat = kRtsp8554, .nDefaultWaitMs = 3000},
    {.type = DeviceType::Net384x288NoClipHs, .nNumber = 20, .szName = "NET384x288NOCLIPHS",
     .strDeviceClass = kNet384x288NoClipHs, .szModel = "WLT384B", .nWidth = 384, .nHeight = 288,
     .pDFS = &DFS_NET384x288NOCLIPHS, .strRtspUrlFormat = kRtsp8554, .nDefaultWaitMs = 5000,
     .nGearMax = 2, .szDefaultGearDesc = kThreeRanges},
    {.type = DeviceType::JxHs, .nNumber = 14, .szName = "JXHS",
     .strDeviceClass = kJxHs, .szModel = "JX", .nWidth = 384, .nHeight = 288,
     .pDFS = &DFS_JXHS, .strRtspUrlFormat = kRtsp8554, .nDefaultWaitMs = 5000,
     .nY16FpsMax = 12, .nMotorPosMax = 260},
    {.type = DeviceType::Kt17a384x288, .nNumber = 15, .szName = "KT17A384x288",
     .strDeviceClass = kKt17a384x288, .szModel = "BRAQ", .nWidth = 384, .nHeight = 288,
     .pDFS = &DFS_KT17A384x288, .strRtspUrlFormat = kRtsp8554, .nDefaultWaitMs = 5000,
     .nGearMax = 1, .szDefaultGearDesc = kTwoRanges, .vecPaletteRemap = kKt17aPalettes},
    {.type = DeviceType::Net384x288VelmoHs, .nNumber = 16, .szName = "NET384x288VELMOHS",
     .strDeviceClass = kNet384x288VelmoHs, .szModel = "VELMO", .nWidth = 384, .nHeight = 288,
     .pDFS = &DFS_NET384x288VELBOHS, .strRtspUrlFormat = kRtsp8554, .nDefaultWaitMs = 5000,
     .nMotorPosMax = 120, .nGearMax = 2, .szDefaultGearDesc = kThreeRanges},
    {.type = DeviceType::Kt12c384x288Hs, .nNumber = 17, .szName = "KT12C384x288HS",
     .strDeviceClass = kNet384x288NoClipHs, .szModel = "WLT384B", .nWidth = 384, .nHeight = 288,
     .pDFS = &DFS_KT12C384x288HS, .strRtspUrlFormat = kRtsp8554, .nDefaultWaitMs = 5000,
     .nGearMax = 2, .szDefaultGearDesc = kThreeRanges},
    {.type = DeviceType::Kp12b640x480Hs, .nNumber = 18, .szName = "KP12B640x480HS",
     .strDeviceClass = kNetHs, .szModel = "WLT640", .nWidth = 640, .nHeight = 480,
     .pDFS = &DFS_KP12B640x480HS, .strRtspUrlFormat = kRtsp8554, .nDefaultWaitMs = 5000,
     .nMotorPosMax = 100, .nGearMax = 2, .szDefaultGearDesc = kThreeRanges, .bExtBlock1 = true, .bExtBlock2 = true},
    {.type = DeviceType::Net640x480VelmoHs, .nNumber = 19, .szName = "NET640x480VELMOHS",
     .strDeviceClass = kNet640x480VelmoHs, .szModel = "VELMO", .nWidth = 640, .nHeight = 480,
     .pDFS = &DFS_NET640x480VELBOHS, .strRtspUrlFormat = kRtsp8554, .nDefaultWaitMs = 5000,
     .nMotorPosMax = 120, .nGearMax = 2, .szDefaultGearDesc = kThreeRanges, .bExtBlock1 = true, .bExtBlock2 = true},
};
// clang-format on

}  // namespace variant_table

/** Null for a value that names no family. */
constexpr const DeviceVariant* findVariant(int nDeviceType) {
    // A linear search is enough for so few rows, and being constexpr it can also run at compile
    // time.
    for (const DeviceVariant& variant : variant_table::kVariants) {
        // Compared as integers, so a number from the application needs no cast to the enum before
        // it is known to be valid.
        if (static_cast<int>(variant.type) == nDeviceType) {
            // Points into the static table: it stays valid for the whole run, and the caller must
            // not free it.
            return &variant;
        }
    }
    return nullptr;
}

constexpr const DeviceVariant& variantOf(DeviceType type) {
    // Dereferences without a test, so the type must have a row. Use `findVariant` for a number
    // that comes from outside. In a constant expression a missing row stops the build.
    return *findVariant(static_cast<int>(type));
}
