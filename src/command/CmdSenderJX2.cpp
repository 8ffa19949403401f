#include "command/CmdSenderJX2.h"

CmdResult CmdSenderJX2::SendNetWorkCmd(NetCmd command, int nValue, const std::string& strIpAddr) {
    return sendHttpCommand(command, nValue, strIpAddr, NetCmd::DimmingAlgorithm, "CmdSenderJX2::SendNetWorkCmd",
                           /*bLogRequest=*/command == NetCmd::SingleSwitch);
}
