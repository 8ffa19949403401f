#pragma once

#include "command/CmdSenderJX2.h"

/** The sender of the older cameras that take a new address as a UDP datagram. */
class CmdSenderNET384x288 : public CmdSenderJX2 {
public:
    CmdResult changeDeviceAddress(const std::string& strNewIp, const std::string& strNetMask,
                                  const std::string& strGateway, const std::string& strDns, const std::string& strOldIp,
                                  bool bDhcp) override;
};
