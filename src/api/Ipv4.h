#pragma once

#include <cstdint>
#include <string_view>

/** At most 15 characters that make four decimal parts up to 255. Dots that separate nothing are ignored. */
bool isValidIpv4(std::string_view text);

/** Part `nPart`, 0 to 3 from the left, of a valid address. */
int ipv4Octet(std::string_view text, int nPart);

/** A valid address as one number, the first part in the highest byte. */
uint32_t ipv4ToUint(std::string_view text);
