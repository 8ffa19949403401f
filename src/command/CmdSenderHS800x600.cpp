#include "command/CmdSenderHS800x600.h"

#include "command/Replies.h"

bool CmdSenderHS800x600::readCalibrationReply(std::string_view reply, CalcParmInfo& info) {
    return readCalibration(reply, {kKeysOfTextProtocol, kKeysOfFiveGears}, info, m_unreadableValues);
}
