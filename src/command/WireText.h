#pragma once

// Requests and URLs have no escaping, so a text that could change their shape is refused instead.

#include <initializer_list>
#include <string_view>

#include "model/KeyValues.h"

/**
 * Whether an address text may go on the wire or into a URL: it holds only letters, digits, '.', '-' and '_'.
 * An empty text passes; it names no camera, but a change to DHCP leaves the new address empty.
 */
bool isAcceptableAddress(std::string_view text);

// These three log a refusal, without the text.
bool checkAddresses(std::initializer_list<std::string_view> texts);
/** Names and values are held to the rule for addresses. */
bool checkParameters(const ParamMap& params);
bool checkRequestLength(std::string_view request, size_t nMaxLength);
