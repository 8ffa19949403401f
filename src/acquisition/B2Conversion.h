#pragma once

#include "model/KeyValues.h"

/** A parameter write with its B2, if it has one, under the key and in the unit that the device class expects. */
ParamMap convertB2(ParamMap params, std::string_view deviceClass);
