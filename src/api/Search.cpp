// The LAN search as the application sees it: one sorted list without repeats.

#include <algorithm>
#include <tuple>

#include "api/Export.h"
#include "api/IRDeviceSearch.h"
#include "runtime/Text.h"

namespace {

auto sortKey(const DeviceInfo& info) {
    return std::tuple(fieldText(info.Ip), fieldText(info.NetMask), fieldText(info.GateWay), fieldText(info.Mac),
                      info.Port);
}

bool deviceInfoLess(const DeviceInfo& left, const DeviceInfo& right) {
    return sortKey(left) < sortKey(right);
}

bool deviceInfoEqual(const DeviceInfo& left, const DeviceInfo& right) {
    return sortKey(left) == sortKey(right);
}

std::vector<DeviceInfo> toDeviceList(const std::vector<DeviceAddress>& vecAddresses) {
    std::vector<DeviceInfo> vecDevices;
    for (const DeviceAddress& address : vecAddresses) {
        DeviceInfo& info = vecDevices.emplace_back();
        setFieldText(info.Ip, address.Ip);
        setFieldText(info.NetMask, address.NetMask);
        setFieldText(info.GateWay, address.GateWay);
        setFieldText(info.Mac, address.Mac);
        info.Port = address.Port;
    }
    std::sort(vecDevices.begin(), vecDevices.end(), deviceInfoLess);
    vecDevices.erase(std::unique(vecDevices.begin(), vecDevices.end(), deviceInfoEqual), vecDevices.end());
    if (vecDevices.size() < vecAddresses.size()) {
        logWarning("Search device, find same device info");
    }
    return vecDevices;
}

}  // namespace

int ZV_KTR_SDK_StartSearchDevice(SearchDeviceCallback callback, void* userData) {
    return api::unchanged([&] {
        const auto found = callback != nullptr ? IRDeviceSearch() : std::nullopt;
        if (!found) {
            return ZV_KTR_ERROR;
        }
        const std::vector<DeviceInfo> vecDevices = toDeviceList(*found);
        callback(vecDevices.empty() ? nullptr : vecDevices.data(), static_cast<int>(vecDevices.size()), userData);
        return ZV_KTR_OK;
    });
}
