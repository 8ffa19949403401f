// The HTTP exchange, the address change, and the operations that only other senders have.

#include "command/CmdSender.h"

#include <cstdlib>

#include "command/HttpCommandTable.h"
#include "command/Replies.h"
#include "command/WireText.h"
#include "runtime/Log.h"
#include "runtime/Text.h"

namespace {

constexpr uint16_t kHttpPort = 80;
// A redirection brings no values either.
constexpr int kFirstFailureStatus = 300;
constexpr Milliseconds kStopCheckInterval{10};

std::string environmentText(const char* szName) {
    const char* szValue = std::getenv(szName);
    return szValue != nullptr ? szValue : "";
}

std::string makeCredential() {
    std::string strCredential =
        base64encode(environmentText("VANTREL_CAMERA_USER") + ":" + environmentText("VANTREL_CAMERA_PASSWORD"));
    // The encoder breaks long lines, which would split the header.
    std::erase_if(strCredential, [](char c) { return c == '\r' || c == '\n'; });
    return strCredential;
}

/** 0 for a reply without a status line. */
int httpStatus(std::string_view reply) {
    const std::string_view line = reply.substr(0, reply.find('\n'));
    const size_t nBlank = line.find(' ');
    return line.starts_with("HTTP/") && nBlank != std::string_view::npos ? stringToInt(line.substr(nBlank)) : 0;
}

}  // namespace

CmdSender::CmdSender() : m_strCredential(makeCredential()) {}

CmdSender::ExchangeLock CmdSender::lockExchange(const StopSignal* pStop) {
    if (pStop == nullptr) {
        return ExchangeLock(m_mtxExchange);
    }
    ExchangeLock lock(m_mtxExchange, std::defer_lock);
    // On the system clock because ThreadSanitizer does not see a lock taken against the steady one.
    while (!pStop->isSet() && !lock.try_lock_until(std::chrono::system_clock::now() + kStopCheckInterval)) {
    }
    return lock;
}

bool CmdSender::sendHttpRequest(Exchange& exchange, const std::string& strIpAddr, const HttpCall& call) const {
    std::string strRequest = "GET /vb.htm?" + call.strQuery + " HTTP/1.1\r\n";
    strRequest += "Accept: */*\r\n";
    strRequest += "Authorization:Basic " + m_strCredential + "\r\n";
    strRequest += "User-Agent: " + std::string(call.szUserAgent) + "\r\n";
    strRequest += "Host: " + strIpAddr + "\r\n";
    strRequest += "Connection: Keep-Alive\r\n";
    strRequest += "Cache-Control: no-cache\r\n\r\n";

    if (!checkRequestLength(strRequest, call.nMaxLength) ||
        !exchange.connect(strIpAddr, kHttpPort, call.strConnectFailure)) {
        return false;
    }
    if (call.bLogRequest) {
        writeLog(LogLevel::Plain, withoutCredential(strRequest));
    }
    return exchange.send(strRequest);
}

CmdResult CmdSender::writeHttp(const std::string& strIpAddr, const HttpCall& call) {
    const ExchangeLock lock = lockExchange();
    Exchange exchange;
    return doneIf(sendHttpRequest(exchange, strIpAddr, call));
}

std::optional<std::string> CmdSender::readHttp(const std::string& strIpAddr, const HttpCall& call,
                                               const StopSignal* pStop) {
    const ExchangeLock lock = lockExchange(pStop);
    Exchange exchange(pStop);
    if (!lock || !sendHttpRequest(exchange, strIpAddr, call)) {
        return std::nullopt;
    }
    std::optional<std::string> reply = exchange.receiveReply(call.szNameWhenCut, call.firstPause);
    if (!reply) {
        if (!exchange.isStopped()) {
            logError("No reply from %s to %s", strIpAddr.c_str(), call.strQuery.c_str());
        }
    } else if (const int nStatus = httpStatus(*reply); nStatus >= kFirstFailureStatus) {
        logError("HTTP status %d from %s for %s", nStatus, strIpAddr.c_str(), call.strQuery.c_str());
        reply.reset();
    }
    return reply;
}

std::optional<std::string> CmdSender::readHttpText(const std::string& strIpAddr, const char* szQuery,
                                                   const char* szOperation, const std::string& strConnectFailure) {
    const HttpCall call{.strQuery = szQuery,
                        .strConnectFailure = strConnectFailure,
                        .nMaxLength = kMaxLongRequestLength,
                        .szNameWhenCut = szOperation,
                        .firstPause = Exchange::kSlowReplyPause};
    return replyText(readHttp(strIpAddr, call), Exchange::kMaxReplySize - 1);
}

std::string CmdSender::withoutCredential(std::string strText) const {
    for (size_t nAt = strText.find(m_strCredential); nAt != std::string::npos;
         nAt = strText.find(m_strCredential, nAt)) {
        strText.erase(nAt, m_strCredential.size());
    }
    return strText;
}

CmdResult CmdSender::sendHttpCommand(NetCmd command, int nValue, const std::string& strIpAddr, NetCmd lastKnown,
                                     const char* szOperation, bool bLogRequest) {
    const std::string strConnectFailure = connectFailureLine(strIpAddr, szOperation);
    for (const HttpCommand& row : kHttpCommands) {
        if (row.command == command && command <= lastKnown) {
            const std::string strValue = row.szFixedValue != nullptr ? row.szFixedValue : std::to_string(nValue);
            return writeHttp(strIpAddr, {.strQuery = row.szKey + ("=" + strValue),
                                         .strConnectFailure = strConnectFailure,
                                         .nMaxLength = kMaxLongRequestLength,
                                         .bLogRequest = bLogRequest});
        }
    }
    // For any other number the camera sees an empty connection.
    const ExchangeLock lock = lockExchange();
    return Exchange().connect(strIpAddr, kHttpPort, strConnectFailure) ? CmdResult::Unsupported : CmdResult::Failed;
}

CmdResult CmdSender::changeDeviceAddress(const std::string& strNewIp, const std::string& strNetMask,
                                         const std::string& strGateway, const std::string& strDns,
                                         const std::string& strOldIp, bool /*bDhcp*/) {
    if (!checkAddresses({strNewIp, strNetMask, strGateway, strDns})) {
        return CmdResult::Failed;
    }
    return changeIPAddressThread(
        strOldIp, "netip=" + strNewIp + "&netmask=" + strNetMask + "&gateway=" + strGateway + "&dnsip=" + strDns);
}

CmdResult CmdSender::changeIPAddressThread(const std::string& strOldIp, const std::string& strQuery) {
    const ExchangeLock lock = lockExchange();
    Exchange exchange;
    if (!sendHttpRequest(exchange, strOldIp,
                         {.strQuery = strQuery,
                          .strConnectFailure = connectFailureLine(strOldIp, "CmdSender::changeIPAddressThread"),
                          .szUserAgent = "zSync"})) {
        return CmdResult::Failed;
    }
    // The camera may leave its old address before it answers, so no reply is awaited.
    size_t nDiscarded = 0;
    while (const size_t nBytes = exchange.discardArrived()) {
        nDiscarded += nBytes;
        if (nDiscarded > Exchange::kChunkSize) {
            logError("Recv too many bytes in changeIPAddressThread");
            break;
        }
    }
    return CmdResult::Done;
}

CmdResult CmdSender::SendNetWorkCmd(NetCmd, int, const std::string&) {
    return CmdResult::Unsupported;
}

CmdResult CmdSender::getVersionHead(const std::string&, std::string&) {
    return CmdResult::Unsupported;
}

CmdResult CmdSender::getCurseInfo(const std::string&, DeviceCfg&) {
    return CmdResult::Unsupported;
}

CmdResult CmdSender::enableDigitalTempWithCursor(const std::string&, int) {
    return CmdResult::Unsupported;
}

CmdResult CmdSender::getAddStringInfo(const std::string&, AddStringInfo&) {
    return CmdResult::Unsupported;
}

CmdResult CmdSender::setShowPaletteInfoData(const std::string&, const ShowPaletteInfo&) {
    return CmdResult::Unsupported;
}

CmdResult CmdSender::setExLevel(const std::string&, int, int, int) {
    return CmdResult::Unsupported;
}

CmdResult CmdSender::getUartCheckAddress(const std::string&, int&) {
    return CmdResult::Unsupported;
}

CmdResult CmdSender::getUartRate(const std::string&, int&) {
    return CmdResult::Unsupported;
}
