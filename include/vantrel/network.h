/*
 * Finding cameras and setting their addresses. Except for `ZV_KTR_SDK_ChangeDeviceAddress`, these functions need
 * neither `ZV_KTR_SDK_Init` nor a login, and block the calling thread while they talk to the network.
 */
#ifndef VANTREL_NETWORK_H
#define VANTREL_NETWORK_H

#include <stdbool.h>

#include "constants.h"
#include "records.h"

/**
 * Finds the cameras on the local networks, by multicast on UDP port 8000 from each IPv4 address of this machine.
 * Asks from all of them at once, and listens on each until 3 s pass without an answer there. The whole search takes
 * no longer than 30 s, however long the answers go on. Then calls `callback` once, on the calling thread, with the
 * cameras ordered by their address texts.
 *
 * Before logging in with one of the records, set its `DevType` to `ZV_KTR_DEVICE_DETECT`.
 *
 * Returns `ZV_KTR_OK`, also when nothing answered. Returns `ZV_KTR_ERROR` without calling `callback` when that is
 * null or an address could not be used, as happens while another search runs on this machine.
 */
ZV_KTR_API int ZV_KTR_SDK_StartSearchDevice(SearchDeviceCallback callback, void* userData);

/**
 * Asks the camera at `ip` for its model family, in up to three attempts. On success writes a `ZV_KTR_DEVICE_...`
 * value to `type` and returns true.
 */
ZV_KTR_API bool ZV_KTR_SDK_GetDeviceType(const char* ip, int* type);

/**
 * Read and write the HTTP port setting of a camera of device type 0, 1, 2, 4, 6, 7 or 8. The library itself always
 * sends its commands to port 80. Return `ZV_KTR_OK` or `ZV_KTR_ERROR`.
 */
ZV_KTR_API int ZV_KTR_SDK_GetCmdPort(const char* ip, int* port);
ZV_KTR_API int ZV_KTR_SDK_SetCmdPort(const char* ip, int port);

/**
 * Gives the camera at `sOriIP` another address, or has it use DHCP. No text may be null.
 *
 * With `bDhcp` only `sOriIP` is checked. Device types 0, 1, 2, 4, 5, 7 and 8 are not told to use DHCP: they are sent
 * the other four texts as a fixed address all the same, so do not set it for them.
 *
 * Without DHCP all five texts are dotted IPv4 addresses. The new address, the gateway and the DNS server share
 * their third number, and none of them, nor the mask, ends in 255. The new address and the gateway do not end in 0
 * and lie in one network under a contiguous mask. The new address is neither the gateway nor the DNS server. The
 * log says which rule was broken.
 *
 * Returns `ZV_KTR_OK` when the command was sent, which the cameras do not acknowledge; otherwise
 * `ZV_KTR_ERROR_CHANGE_ADDRESS`.
 */
ZV_KTR_API int ZV_KTR_SDK_ChangeDeviceAddressWithoutConnection(const char* sNewIP, const char* sNetMask,
                                                               const char* sNewGateWay, const char* sNewDNS,
                                                               const char* sOriIP, bool bDhcp);

/**
 * The same for a camera with an open stream, by session id. With or without DHCP, all five texts are dotted IPv4
 * addresses, and the new address, the gateway and the DNS server share their third number. Here `dhcp` reaches device
 * types 5 and 7 too. The command goes to `oldIp`, whichever camera the session has. The login keeps the old address:
 * log in again at the new one.
 */
ZV_KTR_API int ZV_KTR_SDK_ChangeDeviceAddress(int sessionId, const char* newIp, const char* netMask,
                                              const char* newNetGate, const char* newDNS, const char* oldIp, bool dhcp);

#endif
