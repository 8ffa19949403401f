#include "command/CmdSenderJX.h"

CmdResult CmdSenderJX::SendNetWorkCmd(NetCmd command, int nValue, const std::string& strIpAddr) {
    return sendHttpCommand(command, nValue, strIpAddr, NetCmd::Y16Fps, "CmdSenderJX::SendNetWorkCmd",
                           /*bLogRequest=*/false);
}
