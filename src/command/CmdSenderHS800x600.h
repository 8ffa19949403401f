#pragma once

#include "command/CmdSenderHS.h"

/** The sender of the newer cameras that report KF and B0 for each of five gears, as the older families do. */
class CmdSenderHS800x600 : public CmdSenderHS {
protected:
    bool readCalibrationReply(std::string_view reply, CalcParmInfo& info) override;
};
