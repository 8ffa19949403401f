#pragma once

#include "soak/Station.h"

namespace soak {

/** Puts the camera through one fault, and expects its frames back. Consecutive numbers go through all of them. */
void inflictFault(Station& station, size_t nNumber);

}  // namespace soak
