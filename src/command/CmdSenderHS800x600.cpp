#include "command/CmdSenderHS800x600.h"

#include "command/Replies.h"

void CmdSenderHS800x600::readCalibrationReply(std::string_view reply, CalcParmInfo& info) const {
    readCalibration(reply, {kKeysOfTextProtocol, kKeysOfFiveGears}, info);
}
