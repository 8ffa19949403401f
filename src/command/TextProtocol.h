#pragma once

// The text commands of the newer families. A request is the bare command, without credential or line end.
// Nothing here keeps state or takes a lock.

#include <optional>
#include <string>

#include "command/CmdResult.h"
#include "command/Exchange.h"

namespace text_protocol {

/** Connects and sends. A failed connection writes `strConnectFailure`, unless it is empty, to the log. */
bool sendRequest(Exchange& exchange, const std::string& strIpAddr, const std::string& strRequest,
                 const std::string& strConnectFailure = {});

/** The reply as a text of at most 2,047 characters; nothing when the camera was not reached or stayed silent. */
std::optional<std::string> exchangeText(const std::string& strIpAddr, const std::string& strRequest);
/** Sends and reads no reply. */
CmdResult sendText(const std::string& strIpAddr, const std::string& strRequest);

CmdResult setY16Fps(const std::string& strIpAddr, int nRate);
CmdResult saveCalcParam(const std::string& strIpAddr);
CmdResult sendSetCalcParam(const std::string& strIpAddr, const std::string& strPair);

CmdResult setDhcp(const std::string& strIpAddr);
CmdResult setIpAddress(const std::string& strNewIp, const std::string& strNetMask, const std::string& strGateway,
                       const std::string& strDns, const std::string& strIpAddr);

CmdResult setOsdStatus(const std::string& strIpAddr, int nStatus);
CmdResult setMaxMinDisplayStatus(const std::string& strIpAddr, int nStatus);

// These three are done only when the camera answers "ok".
CmdResult sendAddString(const std::string& strIpAddr, int x, int y, const std::string& strText);
CmdResult sendSetUartCheckAddress(const std::string& strIpAddr, int nAddress);
CmdResult sendSetUartRate(const std::string& strIpAddr, int nRate);

/** Temperatures in whole degrees. */
struct TempAlarm {
    int nMax = 0;
    int nMin = 0;
    int nStatus = 0;
    int nEnable = 0;
};

std::optional<TempAlarm> getTempAlarm(const std::string& strIpAddr);
std::optional<std::string> getInitParam(const std::string& strIpAddr);

}  // namespace text_protocol
