#pragma once

#include "session/DataCore.h"

/** The running pipeline of the variant that `deviceInfo.DevType` names. Throws when it names none. */
Tracked<DataCore> makeDataCore(const DeviceInfo& deviceInfo, int nLoginId);
