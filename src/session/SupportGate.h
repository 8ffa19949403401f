#pragma once

#include <optional>

#include "runtime/Msg.h"

/** The function (ZV_KTR_FUNCTION_...) that a camera must offer for this request; none when it is never refused. */
std::optional<int> requiredFunction(mu::Msg& request);
