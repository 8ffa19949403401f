#pragma once

#include "command/CmdSender.h"

/** The HTTP sender of the oldest family, which has no alarm and no dimming commands. */
class CmdSenderJX : public CmdSender {
public:
    CmdResult SendNetWorkCmd(NetCmd command, int nValue, const std::string& strIpAddr) override;
};
