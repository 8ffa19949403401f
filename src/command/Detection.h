#pragma once

#include <optional>
#include <string>

#include "model/DeviceType.h"

/**
 * Asks the camera for its version text, over HTTP and then over the text protocol, and names its model family.
 * Nothing after three failed attempts, which take up to 25 seconds with a silent camera. Any thread may call it.
 */
std::optional<DeviceType> getDeviceType(const std::string& strIpAddr);
