#pragma once

#include "sim/Firmware.h"
#include "sim/Loop.h"

namespace sim {

// For the loop's thread, and for every channel but RTSP.

/** Does nothing when the channel is open already. */
void openChannel(Loop& loop, Firmware& firmware, Channel channel);
/** Closes its port and its connections. */
void closeChannel(Loop& loop, Channel channel);

}  // namespace sim
