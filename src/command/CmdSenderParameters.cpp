// Version, serial number, port and calibration over HTTP.

#include <algorithm>

#include "command/CmdSender.h"
#include "command/Replies.h"
#include "command/WireText.h"
#include "runtime/Log.h"
#include "runtime/Text.h"

namespace {

constexpr size_t kVersionLength = 21;
constexpr size_t kVersionNameLength = 6;
constexpr size_t kSerialLength = 12;

// The last parameter of a write, so that the real ones all end with '&'.
constexpr const char* kGuardParameter = "&ir_set_end_of_query=";

constexpr CalibrationKey kBackgroundKeys[] = {
    {"background_temp", &CalcParmInfo::background_temp},
    {"bg_temp_flag", &CalcParmInfo::bg_temp_flag},
};

void logMissing(const char* szMissing, const char* szSubject) {
    logError("Has not find %s when req %s", szMissing, szSubject);
}

/**
 * All that follows the first '=' of the reply's body, provided that the keyword stands before it. Headers may hold
 * an '=' or even the keyword. The subjects are for the log.
 */
std::optional<std::string> textAfterKeyword(const std::string& strReply, const char* szKeyword, const char* szSubject,
                                            const char* szSubjectOfKeyword) {
    const std::string_view body = httpBody(strReply);
    const size_t nSign = body.find('=');
    if (nSign == std::string::npos) {
        logMissing("=", szSubject);
        return std::nullopt;
    }
    if (!body.substr(0, nSign).ends_with(szKeyword)) {
        logMissing(szKeyword, szSubjectOfKeyword);
        return std::nullopt;
    }
    return std::string(body.substr(nSign + 1));
}

/** At most `nLength` characters, and none of the line end. */
CmdResult readFixedLengthValue(const std::string& strReply, const char* szKeyword, const char* szSubject,
                               size_t nLength, std::string& strValue) {
    const std::optional<std::string> rest = textAfterKeyword(strReply, szKeyword, szSubject, szSubject);
    if (rest) {
        strValue = rest->substr(0, std::min(nLength, rest->find_first_of("\r\n")));
    }
    return doneIf(rest.has_value());
}

const char* writePrefix(std::string_view name) {
    if (name == parm_name::kWriteAlarmState) {
        return "ir_";
    }
    return name == parm_name::kVskGear ? "" : "ir_set_";
}

}  // namespace

CmdResult CmdSender::getARMVersionFull(const std::string& strIpAddr, std::string& strVersion) {
    const std::optional<std::string> reply = readHttpText(strIpAddr, "paratest=softwareversion", "GetArmVersion",
                                                          "Call socket.ConnectTo ... failed in fun[getARMVersionFull]");
    if (!reply) {
        return CmdResult::Failed;
    }
    // Detection talks to unknown peers, and one may echo the request.
    logPlain("Recv armversion is \"%s\"", withoutCredential(*reply).c_str());
    return readFixedLengthValue(*reply, "softwareversion", "arm version", kVersionLength, strVersion);
}

CmdResult CmdSender::getARMVersion(const std::string& strIpAddr, std::string& strVersion) {
    std::string strFull;
    if (!isDone(getARMVersionFull(strIpAddr, strFull)) || strFull.size() < kVersionNameLength) {
        return CmdResult::Failed;
    }
    strVersion = strFull.substr(kVersionNameLength);
    return CmdResult::Done;
}

CmdResult CmdSender::getDeviceSerialNumber(const std::string& strIpAddr, std::string& strSerial) {
    const std::optional<std::string> reply =
        readHttpText(strIpAddr, "ir_get_mac_addr=1", "getDeviceSerialNumber",
                     "Get device serial number fail in CmdSender::getDeviceSerialNumber");
    if (!reply) {
        return CmdResult::Failed;
    }
    return readFixedLengthValue(*reply, "ir_get_mac_addr", "device serial number", kSerialLength, strSerial);
}

CmdResult CmdSender::getCmdPort(const std::string& strIpAddr, int& nPort) {
    constexpr const char* kKeyword = "gethttpport";
    constexpr const char* kSubject = "device cmd port number";

    const std::optional<std::string> reply =
        readHttpText(strIpAddr, "gethttpport=1", "getCmdPort", connectFailureLine(strIpAddr, "CmdSender::getCmdPort"));
    const std::optional<std::string> rest = reply ? textAfterKeyword(*reply, kKeyword, "cmd port", kSubject) : reply;
    if (!rest) {
        return CmdResult::Failed;
    }
    const size_t nLineEnd = rest->find('\n');
    const std::optional<int> port = replyInt(rest->substr(0, nLineEnd));
    if (nLineEnd == std::string::npos || !port) {
        logMissing(kKeyword, kSubject);
        return CmdResult::Failed;
    }
    nPort = *port;
    return CmdResult::Done;
}

CmdResult CmdSender::setCmdPort(const std::string& strIpAddr, int nPort) {
    return writeHttp(strIpAddr, {.strQuery = "httpport=" + std::to_string(nPort) + kGuardParameter,
                                 .strConnectFailure = connectFailureLine(strIpAddr, "CmdSender::setCmdPort")});
}

CmdResult CmdSender::setCalcParam(const std::string& strIpAddr, const ParamMap& params) {
    if (!checkParameters(params)) {
        return CmdResult::Failed;
    }
    std::string strQuery;
    for (const auto& [strName, strValue] : params) {
        strQuery.append(strQuery.empty() ? "" : "&").append(writePrefix(strName));
        strQuery.append(strName).append("=").append(strValue);
    }
    return writeHttp(strIpAddr, {.strQuery = strQuery + kGuardParameter,
                                 .strConnectFailure = connectFailureLine(strIpAddr, "CmdSender::setCalcParam")});
}

CmdResult CmdSender::getCalcParam(const std::string& strIpAddr, ParamMap& params) {
    const std::string strKey = "ir_get_" + params[param_key::kParmName];
    if (!checkParameters({{strKey, "1"}})) {
        return CmdResult::Failed;
    }
    const std::optional<std::string> reply = readHttp(
        strIpAddr,
        {.strQuery = strKey + "=1", .strConnectFailure = connectFailureLine(strIpAddr, "CmdSender::getCalcParam")});
    if (!reply) {
        return CmdResult::Failed;
    }
    std::string_view value;
    for (const ReplyPair& pair : readPairsAfterPreamble(*reply)) {
        if (pair.key == strKey) {
            value = firstValue(pair.value);
        }
    }
    if (!replyFloat(value)) {
        logMissing(strKey.c_str(), "calc param");
        return CmdResult::Failed;
    }
    params[param_key::kParmValue] = value;
    return CmdResult::Done;
}

CmdResult CmdSender::getAllCalcParm(const std::string& strIpAddr, CalcParmInfo& info, const StopSignal* pStop) {
    const HttpCall call{.strQuery = "ir_get_calc_param=1",
                        .strConnectFailure = connectFailureLine(strIpAddr, "CmdSender::getAllCalcParm"),
                        .szNameWhenCut = "getAllCalcParm"};
    const std::optional<std::string> reply = readHttp(strIpAddr, call, pStop);
    return doneIf(reply && readCalibration(*reply, {kKeysOfFiveGears, kBackgroundKeys}, info, m_unreadableValues));
}
