// The exports of network.h that talk to a camera by its address, each through a sender of its own.

#include <algorithm>
#include <array>
#include <bit>

#include "api/Export.h"
#include "api/Ipv4.h"
#include "command/CmdSenderHS.h"
#include "command/CmdSenderNET384x288.h"
#include "command/Detection.h"
#include "runtime/Text.h"

using namespace api;

namespace {

constexpr DeviceType kTypesWithCmdPort[] = {DeviceType::Jx,
                                            DeviceType::Jx2,
                                            DeviceType::Net,
                                            DeviceType::Net800x600,
                                            DeviceType::Net384x288NoClip,
                                            DeviceType::Net384x288NoClipFixFocus,
                                            DeviceType::Kt12b384x288};

constexpr DeviceType kTypesOfTextProtocol[] = {DeviceType::NetHs,
                                               DeviceType::Net800x600Hs,
                                               DeviceType::Net640x480Hs,
                                               DeviceType::Net384x288NoClipHs,
                                               DeviceType::JxHs,
                                               DeviceType::Kt17a384x288,
                                               DeviceType::Net384x288VelmoHs,
                                               DeviceType::Kt12c384x288Hs,
                                               DeviceType::Kp12b640x480Hs,
                                               DeviceType::Net640x480VelmoHs};

constexpr const char* kNoAddress = "0.0.0.0";
constexpr const char* kInvalidValue = "IpInfo contains invalid value";
constexpr int kThirdPart = 2;
constexpr int kLastPart = 3;
constexpr int kBroadcastPart = 255;

template <class Range, class Value>
bool contains(const Range& range, const Value& value) {
    return std::find(std::begin(range), std::end(range), value) != std::end(range);
}

/** The arguments of an address change. */
struct IpInfo {
    const char* szNewIp;
    const char* szNetMask;
    const char* szGateWay;
    const char* szDns;
    const char* szOldIp;
    bool bDhcp;

    std::array<const char*, 5> texts() const { return {szNewIp, szNetMask, szGateWay, szDns, szOldIp}; }
    bool hasNull() const { return contains(texts(), nullptr); }

    bool allValid() const {
        const auto aTexts = texts();
        return std::all_of(aTexts.begin(), aTexts.end(), isValidIpv4);
    }

    bool sharesThirdPart() const {
        const int nPart = ipv4Octet(szNewIp, kThirdPart);
        return nPart == ipv4Octet(szGateWay, kThirdPart) && nPart == ipv4Octet(szDns, kThirdPart);
    }
};

std::string formatIpInfo(const IpInfo& info) {
    return formatString("IpInfo: sNewIP=%s, sNetMask=%s, sNewGateWay=%s, sNewDNS=%s, sOriIP=%s, bDhcp=%d", info.szNewIp,
                        info.szNetMask, info.szGateWay, info.szDns, info.szOldIp, info.bDhcp ? 1 : 0);
}

bool isContiguousMask(uint32_t nMask) {
    const int nOnes = std::countl_one(nMask);
    return nOnes > 0 && nOnes < 32 && nOnes == std::popcount(nMask);
}

/** What is wrong with a fixed address; empty when nothing is. */
std::string findFault(const IpInfo& info) {
    if (!info.allValid()) {
        return kInvalidValue;
    }
    if (!info.sharesThirdPart()) {
        return "Part3 of IP, Gateway and DNS is not same";
    }
    for (const char* szText : {info.szNewIp, info.szGateWay, info.szDns, info.szNetMask}) {
        if (ipv4Octet(szText, kLastPart) == kBroadcastPart) {
            return "Part4 of IP or Gateway or DNS or NetMask is 255";
        }
    }
    if (ipv4Octet(info.szGateWay, kLastPart) == 0) {
        return "Part4 of Gateway is 0";
    }
    if (ipv4Octet(info.szNewIp, kLastPart) == 0) {
        return "Part4 of NewIP is 0";
    }
    const uint32_t nIp = ipv4ToUint(info.szNewIp);
    const uint32_t nMask = ipv4ToUint(info.szNetMask);
    const uint32_t nGateWay = ipv4ToUint(info.szGateWay);
    if (!isContiguousMask(nMask)) {
        return formatString("Invalid mask %s", info.szNetMask);
    }
    if ((nIp & nMask) != (nGateWay & nMask)) {
        return formatString("IP and gateway no in same network, [ip,gateway,mask]=[%s,%s,%s]", info.szNewIp,
                            info.szGateWay, info.szNetMask);
    }
    if (nIp == nGateWay || nIp == ipv4ToUint(info.szDns)) {
        return formatString("IP must not be same with gateway or dns, [ip,gateway,dns]=[%s,%s,%s]", info.szNewIp,
                            info.szGateWay, info.szDns);
    }
    return {};
}

/** The log says why not. */
bool isAcceptable(const IpInfo& info) {
    if (info.bDhcp) {
        return isValidIpv4(info.szOldIp);
    }
    if (contains(info.texts(), std::string_view(kNoAddress))) {
        logError("IpInfo contains %s", kNoAddress);
    }
    const std::string strFault = findFault(info);
    if (!strFault.empty()) {
        writeLog(LogLevel::Error, strFault);
    }
    return strFault.empty();
}

template <class Sender>
CmdResult changeAddressWith(const char* szSender, const IpInfo& info) {
    logPlain("%s.changeDeviceAddress", szSender);
    return Sender().changeDeviceAddress(info.szNewIp, info.szNetMask, info.szGateWay, info.szDns, info.szOldIp,
                                        info.bDhcp);
}

CmdResult changeAddress(DeviceType type, const IpInfo& info) {
    if (type == DeviceType::Net384x288NoClip) {
        return changeAddressWith<CmdSenderNET384x288>("CmdSenderNET384x288", info);
    }
    if (contains(kTypesOfTextProtocol, type)) {
        return changeAddressWith<CmdSenderHS>("CmdSenderHS", info);
    }
    return changeAddressWith<CmdSender>("CmdSender", info);
}

bool hasCmdPort(const char* szIp, const char* szExport) {
    if (szIp == nullptr || !isValidIpv4(szIp)) {
        writeLog(LogLevel::Error, kInvalidValue);
        return false;
    }
    const std::optional<DeviceType> type = getDeviceType(szIp);
    if (!type) {
        logError("ZV_KTR_SDK_GetDeviceType faild in %s", szExport);
    }
    return type && contains(kTypesWithCmdPort, *type);
}

}  // namespace

bool ZV_KTR_SDK_GetDeviceType(const char* ip, int* type) {
    return guarded(false, [&] {
        const auto detected = ip != nullptr && type != nullptr ? getDeviceType(ip) : std::nullopt;
        if (detected) {
            *type = static_cast<int>(*detected);
        }
        return detected.has_value();
    });
}

int ZV_KTR_SDK_GetCmdPort(const char* ip, int* port) {
    return unchanged([&] {
        const bool bDone =
            port != nullptr && hasCmdPort(ip, "ZV_KTR_SDK_GetCmdPort") && isDone(CmdSender().getCmdPort(ip, *port));
        return bDone ? ZV_KTR_OK : ZV_KTR_ERROR;
    });
}

int ZV_KTR_SDK_SetCmdPort(const char* ip, int port) {
    return unchanged([&] {
        const bool bDone = hasCmdPort(ip, "ZV_KTR_SDK_SetCmdPort") && isDone(CmdSender().setCmdPort(ip, port));
        return bDone ? ZV_KTR_OK : ZV_KTR_ERROR;
    });
}

int ZV_KTR_SDK_ChangeDeviceAddressWithoutConnection(const char* sNewIP, const char* sNetMask, const char* sNewGateWay,
                                                    const char* sNewDNS, const char* sOriIP, bool bDhcp) {
    const IpInfo info{sNewIP, sNetMask, sNewGateWay, sNewDNS, sOriIP, bDhcp};
    return collapsed(ZV_KTR_ERROR_CHANGE_ADDRESS, [&] {
        if (info.hasNull()) {
            return ZV_KTR_ERROR;
        }
        if (!isAcceptable(info)) {
            writeLog(LogLevel::Error, formatIpInfo(info));
            return ZV_KTR_ERROR;
        }
        const std::optional<DeviceType> type = getDeviceType(sOriIP);
        return type && isDone(changeAddress(*type, info)) ? ZV_KTR_OK : ZV_KTR_ERROR;
    });
}

int ZV_KTR_SDK_ChangeDeviceAddress(int sessionId, const char* newIp, const char* netMask, const char* newNetGate,
                                   const char* newDNS, const char* oldIp, bool dhcp) {
    const IpInfo info{newIp, netMask, newNetGate, newDNS, oldIp, dhcp};
    return collapsed(ZV_KTR_ERROR_CHANGE_ADDRESS, [&]() -> int {
        if (info.hasNull() || !info.allValid() || !info.sharesThirdPart()) {
            return ZV_KTR_ERROR;
        }
        return postDownloadCmd(bySessionId(sessionId), {{param_key::kType, device_command::kChangeIp},
                                                        {param_key::kNewIp, newIp},
                                                        {param_key::kNetMask, netMask},
                                                        {param_key::kNewNetGate, newNetGate},
                                                        {param_key::kNewDns, newDNS},
                                                        {param_key::kOldIp, oldIp},
                                                        {param_key::kDhcp, dhcp ? "1" : "0"}});
    });
}
