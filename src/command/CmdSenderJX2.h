#pragma once

#include "command/CmdSender.h"

/** The HTTP sender of most of the older families. */
class CmdSenderJX2 : public CmdSender {
public:
    CmdResult SendNetWorkCmd(NetCmd command, int nValue, const std::string& strIpAddr) override;
};
