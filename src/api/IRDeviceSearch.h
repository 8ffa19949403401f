#pragma once

// The network side of the LAN search. It runs on the caller's thread.

#include <optional>
#include <string_view>
#include <vector>

#include "vantrel/base.h"

/** What a camera's answer to the search says. */
struct DeviceAddress {
    char Mac[20];
    char Ip[16];
    char NetMask[16];
    char GateWay[16];
    int32_t Port;
};
ZV_KTR_SIZE(DeviceAddress, 72);

/** Nothing for a reply without a usable index or with a value that does not fit its field. */
std::optional<DeviceAddress> parseSearchReply(std::string_view reply);

/**
 * Asks from every local address at once and listens on them together, for 29 s at most in all. The answers by local
 * address and then in order of arrival, or nothing when a socket failed.
 */
std::optional<std::vector<DeviceAddress>> IRDeviceSearch();
