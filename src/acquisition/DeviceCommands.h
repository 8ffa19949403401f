#pragma once

#include "command/CmdSender.h"

/**
 * Carries out the device command that `params` names. False when it was refused or did not reach the camera; a
 * command or a focus action that does not exist does nothing and succeeds.
 */
bool runDeviceCommand(const ParamMap& params, CmdSender& sender, const basic::DataCfg& cfg);
