/*
 * Sends text commands to a camera, with a new Exchange for each command, and turns the outcome
 * into a CmdResult or an optional. The commands differ in what counts as success: some need only a
 * completed send, some also wait for a first chunk without judging it, and others compare or parse
 * the reply. Commands other than address changes go through sendRequest, which checks the length
 * before it connects. Address changes take a path of their own.
 */
#include "command/TextProtocol.h"

#include "command/Replies.h"
#include "command/WireText.h"
#include "runtime/Log.h"
#include "runtime/Text.h"

namespace text_protocol {
namespace {

constexpr uint16_t kPort = 4953;
constexpr std::string_view kAcknowledgement = "ok";

// getTempAlarm demands as many numbers as this table has rows, so a key added here becomes one
// that the reply must hold.
constexpr NumberKey<TempAlarm> kAlarmKeys[] = {
    {"alarm_max_temp", &TempAlarm::nMax},
    {"alarm_min_temp", &TempAlarm::nMin},
    {"alarm_enable", &TempAlarm::nEnable},
    {"alarm_status", &TempAlarm::nStatus},
};

/** The reply only says that the camera is ready for more; the command has reached it even when none comes. */
CmdResult sendAndAwait(const std::string& strIpAddr, const std::string& strRequest) {
    Exchange exchange;
    if (!sendRequest(exchange, strIpAddr, strRequest)) {
        return CmdResult::Failed;
    }
    // The result is ignored on purpose: once the request is sent, a silent camera still counts as
    // done.
    exchange.receiveFirstChunk();
    return CmdResult::Done;
}

/** The camera may leave its old address before it answers, so no reply is awaited. */
CmdResult sendAddressChange(const std::string& strIpAddr, const std::string& strRequest) {
    // This path bypasses sendRequest and with it the length check. setIpAddress makes that check
    // before it calls, and the DHCP command is a short fixed text.
    Exchange exchange;
    if (!exchange.connect(strIpAddr, kPort)) {
        logWarning("Connect to [%s:%d] failed.", strIpAddr.c_str(), kPort);
        return CmdResult::Failed;
    }
    writeLog(LogLevel::Plain, strRequest);
    const bool bSent = exchange.send(strRequest);
    exchange.discardArrived();
    return doneIf(bSent);
}

}  // namespace

bool sendRequest(Exchange& exchange, const std::string& strIpAddr, const std::string& strRequest,
                 const std::string& strConnectFailure) {
    // The order matters: a request that is too long is refused before a connection is opened, and
    // nothing is sent after a failed connect.
    return checkRequestLength(strRequest, Exchange::kMaxRequestLength) &&
           exchange.connect(strIpAddr, kPort, strConnectFailure) && exchange.send(strRequest);
}

std::optional<std::string> exchangeText(const std::string& strIpAddr, const std::string& strRequest) {
    Exchange exchange;
    if (!sendRequest(exchange, strIpAddr, strRequest)) {
        return std::nullopt;
    }
    // An absent reply stays absent. Whatever follows a NUL is dropped, so it cannot upset the
    // comparisons with "ok".
    return replyText(exchange.receiveReply(), Exchange::kChunkSize - 1);
}

CmdResult sendText(const std::string& strIpAddr, const std::string& strRequest) {
    Exchange exchange;
    // Done means that the request was sent, not that the camera has carried it out.
    return doneIf(sendRequest(exchange, strIpAddr, strRequest));
}

CmdResult setY16Fps(const std::string& strIpAddr, int nRate) {
    return sendAndAwait(strIpAddr, formatString("ir_set_y16_fps=%d", nRate));
}

CmdResult saveCalcParam(const std::string& strIpAddr) {
    return sendAndAwait(strIpAddr, "ir_save_calc_param");
}

CmdResult sendSetCalcParam(const std::string& strIpAddr, const std::string& strPair) {
    return sendAndAwait(strIpAddr, "ir_set_calc_param=" + strPair);
}

CmdResult setDhcp(const std::string& strIpAddr) {
    logPlain("Set DHCP");
    return sendAddressChange(strIpAddr, "ir_set_open_dhcp");
}

// strNewIp is the address to be set, while strIpAddr, the last parameter, is the one at which the
// camera is reached now. The request names DNS before the gateway, the parameters the other way
// round.
CmdResult setIpAddress(const std::string& strNewIp, const std::string& strNetMask, const std::string& strGateway,
                       const std::string& strDns, const std::string& strIpAddr) {
    // The spelling is the camera's.
    const std::string strRequest = "ir_set_ip_adress=ip_adress=" + strNewIp + "&mask_adress=" + strNetMask +
                                   "&dns_adress=" + strDns + "&gateway_adress=" + strGateway;
    // An '&' or '=' inside an address would change the fields of the request, so the texts are
    // checked before it is logged or sent.
    if (!checkAddresses({strNewIp, strNetMask, strGateway, strDns}) ||
        !checkRequestLength(strRequest, Exchange::kMaxRequestLength)) {
        return CmdResult::Failed;
    }
    writeLog(LogLevel::Plain, strRequest);
    return sendAddressChange(strIpAddr, strRequest);
}

CmdResult setOsdStatus(const std::string& strIpAddr, int nStatus) {
    return sendText(strIpAddr, formatString("ir_set_osd_info=osd_status=%d", nStatus));
}

CmdResult setMaxMinDisplayStatus(const std::string& strIpAddr, int nStatus) {
    return sendText(strIpAddr, formatString("ir_set_max_min_display_status=%d", nStatus));
}

CmdResult sendAddString(const std::string& strIpAddr, int x, int y, const std::string& strText) {
    // strText is appended after the formatting, so a '%' in it is not read as a conversion. The
    // same request sets osd_status to 1.
    const std::optional<std::string> reply = exchangeText(
        strIpAddr, formatString("ir_set_osd_info=osd_status=1&osd_x=%d&osd_y=%d&osd_string=", x, y) + strText);
    if (!reply) {
        return CmdResult::Failed;
    }
    logPlain("sendAddString recv [%s]", reply->c_str());
    // The whole text must match: "ok" followed by a line end is a failure.
    if (reply != kAcknowledgement) {
        logWarning("sendAddString recv IS NOT OK");
        return CmdResult::Failed;
    }
    return CmdResult::Done;
}

CmdResult sendSetUartCheckAddress(const std::string& strIpAddr, int nAddress) {
    // An empty optional equals no value, so a missing reply gives a failure without a test of its
    // own.
    return doneIf(exchangeText(strIpAddr, formatString("set_rs_485_address=%d", nAddress)) == kAcknowledgement);
}

CmdResult sendSetUartRate(const std::string& strIpAddr, int nRate) {
    return doneIf(exchangeText(strIpAddr, formatString("set_uart_speed=%d", nRate)) == kAcknowledgement);
}

std::optional<TempAlarm> getTempAlarm(const std::string& strIpAddr) {
    const std::optional<std::string> reply = exchangeText(strIpAddr, "ir_get_temp_alarm");
    TempAlarm alarm;
    // A value that is no number gives an empty optional, and a reply with three of the keys, once
    // each, gives 3; both differ from the 4 rows of the table. Pairs with other keys are not
    // counted and do no harm.
    if (!reply || storeWholeRecord(readPairList(*reply), kAlarmKeys, alarm) != std::size(kAlarmKeys)) {
        return std::nullopt;
    }
    return alarm;
}

std::optional<std::string> getInitParam(const std::string& strIpAddr) {
    std::optional<std::string> reply = exchangeText(strIpAddr, "ir_get_init_param");
    // The text is handed on unparsed, and a missing reply leaves no line here.
    if (reply) {
        logPlain("ir_get_init_param recv [%s]", reply->c_str());
    }
    return reply;
}

}  // namespace text_protocol
