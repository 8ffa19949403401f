#include "command/Detection.h"

#include "command/CmdSenderHS.h"
#include "command/CmdSenderJX2.h"
#include "runtime/Log.h"

namespace {

constexpr int kAttempts = 3;

struct VersionPrefix {
    std::string_view prefix;
    DeviceType type;
};

// "v3.0.0" is missing on purpose: those cameras name their model over the text protocol.
constexpr VersionPrefix kHttpVersions[] = {
    {"v1.0.0", DeviceType::Jx},
    {"v1.1.0", DeviceType::Jx2},
    {"v2.0.0", DeviceType::Jx2},
    {"v4.0.0", DeviceType::Net},
    {"v4.0.1", DeviceType::NetHs},
    {"v5.0.0", DeviceType::Net800x600},
    {"v6.0.0", DeviceType::Kt12b384x288},
    {"v7.0.0", DeviceType::Net384x288NoClip},
    {"v8.0.0", DeviceType::Net384x288NoClipFixFocus},
    {"v13.0.0", DeviceType::Net384x288},
};

constexpr VersionPrefix kTextProtocolModels[] = {
    {"kt11b", DeviceType::Net800x600Hs},
    {"kt11a_m", DeviceType::Net640x480VelmoHs},  // before "kt11a", which it begins with
    {"kt11a", DeviceType::NetHs},
    {"kt11c", DeviceType::Net640x480Hs},
    {"kt12a_text", DeviceType::Net384x288VelmoHs},  // before "kt12a"
    {"kt12a", DeviceType::Net384x288NoClipHs},
    {"jx-k7731-hs", DeviceType::JxHs},
    {"kt17a", DeviceType::Kt17a384x288},
    {"kt12c", DeviceType::Kt12c384x288Hs},
    {"kp12b", DeviceType::Kp12b640x480Hs},
};

std::optional<DeviceType> typeOfVersion(std::string strVersion, std::span<const VersionPrefix> prefixes) {
    // Not std::tolower, which follows the host's locale.
    for (char& c : strVersion) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    logPlain("cArmVersion=%s", strVersion.c_str());
    for (const VersionPrefix& row : prefixes) {
        if (strVersion.starts_with(row.prefix)) {
            return row.type;
        }
    }
    return std::nullopt;
}

std::optional<DeviceType> detectDeviceTypeByArmVersion(const std::string& strIpAddr) {
    std::string strVersion;
    if (isDone(CmdSenderJX2().getARMVersion(strIpAddr, strVersion))) {
        if (const std::optional<DeviceType> type = typeOfVersion(strVersion, kHttpVersions)) {
            return type;
        }
    }
    logPlain("Now try GetArmVersionHS");
    if (isDone(CmdSenderHS().getVersionHead(strIpAddr, strVersion))) {
        if (const std::optional<DeviceType> type = typeOfVersion(strVersion, kTextProtocolModels)) {
            return type;
        }
    }
    logError("getARMVersion failed.");
    return std::nullopt;
}

}  // namespace

std::optional<DeviceType> getDeviceType(const std::string& strIpAddr) {
    for (int nAttempt = 0; nAttempt < kAttempts; ++nAttempt) {
        if (const std::optional<DeviceType> type = detectDeviceTypeByArmVersion(strIpAddr)) {
            return type;
        }
        logError("getDeviceType failed. Retry!");
    }
    return std::nullopt;
}
