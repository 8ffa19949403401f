#pragma once

#include <string_view>

#include "vantrel/constants.h"

/** The model families. "Hs" marks the newer ones, which speak the text and binary command protocol. */
enum class DeviceType {
    Jx = ZV_KTR_DEVICE_JX,
    Jx2 = ZV_KTR_DEVICE_JX2,
    Net = ZV_KTR_DEVICE_NET,
    NetHs = ZV_KTR_DEVICE_NET_HS,
    Net800x600 = ZV_KTR_DEVICE_NET_800X600,
    Net384x288 = ZV_KTR_DEVICE_NET_384X288,
    Net384x288NoClip = ZV_KTR_DEVICE_NET_384X288_NOCLIP,
    Net384x288NoClipFixFocus = ZV_KTR_DEVICE_NET_384X288_NOCLIP_FIXFOCUS,
    Kt12b384x288 = ZV_KTR_DEVICE_KT12B_384X288,
    Net800x600Hs = ZV_KTR_DEVICE_NET_800X600_HS,
    Net640x480Hs = ZV_KTR_DEVICE_NET_640X480_HS,
    Net384x288NoClipHs = ZV_KTR_DEVICE_NET_384X288_NOCLIP_HS,
    JxHs = ZV_KTR_DEVICE_JX_HS,
    Kt17a384x288 = ZV_KTR_DEVICE_KT17A_384X288,
    Net384x288VelmoHs = ZV_KTR_DEVICE_NET_384X288_VELMO_HS,
    Kt12c384x288Hs = ZV_KTR_DEVICE_KT12C_384X288_HS,
    Kp12b640x480Hs = ZV_KTR_DEVICE_KP12B_640X480_HS,
    Net640x480VelmoHs = ZV_KTR_DEVICE_NET_640X480_VELMO_HS,
};

/** Device classes group the families that scale their calibration alike. The names also go into file names. */
namespace device_class {

constexpr std::string_view kJx = "JX";
constexpr std::string_view kJx2 = "JX2";
constexpr std::string_view kJxHs = "JXHS";
constexpr std::string_view kNet = "NET";
constexpr std::string_view kNetHs = "NETHS";
constexpr std::string_view kNet800x600 = "NET800x600";
constexpr std::string_view kNet384x288 = "NET384x288";
constexpr std::string_view kNet384x288NoClipHs = "NET384x288NOCLIPHS";
constexpr std::string_view kNet384x288VelmoHs = "NET384x288VELMOHS";
constexpr std::string_view kNet640x480VelmoHs = "NET640x480VELMOHS";
constexpr std::string_view kKt12b384x288 = "KT12B384x288";
constexpr std::string_view kKt17a384x288 = "KT17A384x288";

/** These keep B2 in the B0 word of each detector gear, so writing it needs the gear of the latest frame. */
constexpr bool keepsB2PerGear(std::string_view name) {
    return name == kJx || name == kNet384x288 || name == kKt12b384x288;
}

/** These keep B2 in their calibration's "CorrectionTemp", which frames do not show. */
constexpr bool keepsB2AsCorrectionTemp(std::string_view name) {
    return name == kNetHs || name == kNet384x288NoClipHs || name == kNet384x288VelmoHs || name == kNet640x480VelmoHs;
}

}  // namespace device_class
