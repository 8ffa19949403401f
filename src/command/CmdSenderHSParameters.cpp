// Version, serial number, calibration, alarms, measure ranges, address and serial line over the text protocol.

#include <algorithm>

#include "command/CmdSenderHS.h"
#include "command/Replies.h"
#include "command/TextProtocol.h"
#include "command/WireText.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "runtime/Text.h"

namespace {

constexpr size_t kMaxIdentityLength = 199;
constexpr float kTenthsPerDegree = 10;

constexpr CalibrationKey kCorrectionKeys[] = {
    {"CorrectionTemp", &CalcParmInfo::CorrectionTemp},
    {"recvK5", &CalcParmInfo::recvK5},
    {"recvK6", &CalcParmInfo::recvK6},
    {"recvB3", &CalcParmInfo::recvB3},
};

/** An alarm limit is given to us in tenths of a degree and goes to the camera in whole degrees. */
enum class ParamKind { Calibration, AlarmSwitch, AlarmLimit };

struct CameraKey {
    std::string_view name;
    std::string_view key;
    ParamKind kind = ParamKind::Calibration;
};

constexpr CameraKey kCameraKeys[] = {
    {"recvdistance", "recvDistance"},
    {"recvdis_a0", "recvDis_a0"},
    {"recvdis_a1", "recvDis_a1"},
    {"recvdis_b0", "recvDis_b0"},
    {"recvdis_b1", "recvDis_b1"},
    {"recvdis_c0", "recvDis_c0"},
    {"recvdis_c1", "recvDis_c1"},
    {"recvemiss", "recvEmiss"},
    {"recvhumidity", "recvHumidity"},
    {"recvkf0", "recvKF"},
    {"recvkf1", "recvKF"},
    {"recvkf2", "recvKF"},
    {"recvkf3", "recvKF"},
    {"recvkf4", "recvKF"},
    {"recvb00", "recvB00"},
    {"recvb01", "recvB01"},
    {"recvb02", "recvB02"},
    {"recvb03", "recvB03"},
    {"recvb04", "recvB04"},
    {"recvk1", "recvK1"},
    {"recvk2", "recvK2"},
    {"recvk3", "recvK3"},
    {"recvk4", "recvK4"},
    {"recvb2", "recvB2"},
    {"currentgear", "currentGear"},
    {"background_temp", "recvBackTemp"},
    {"bg_temp_flag", "recvBackFlag"},
    {parm_name::kWriteAlarmState, "alarm_status", ParamKind::AlarmSwitch},
    {parm_name::kAlarmMax, "alarm_max_temp", ParamKind::AlarmLimit},
    {parm_name::kAlarmMin, "alarm_min_temp", ParamKind::AlarmLimit},
};

CameraKey cameraKeyOf(std::string_view name) {
    for (const CameraKey& row : kCameraKeys) {
        if (row.name == name) {
            return row;
        }
    }
    return {name, name};
}

/** A camera may end its text with a line end, which is no part of it. */
std::string withoutLineEnd(std::string strText) {
    strText.erase(strText.find_last_not_of("\r\n") + 1);
    return strText;
}

std::string scaledText(float fValue) {
    return std::to_string(truncateToInt(fValue));
}

std::string parameterWriteRequest(const ParamMap& params) {
    std::string strPairs;
    bool bAlarm = false;
    for (const auto& [strName, strValue] : params) {
        const CameraKey row = cameraKeyOf(strName);
        bAlarm = bAlarm || row.kind != ParamKind::Calibration;
        strPairs.append(strPairs.empty() ? "" : "&").append(row.key).append("=");
        strPairs += row.kind == ParamKind::AlarmLimit
                        ? scaledText(static_cast<float>(stringToInt(strValue)) / kTenthsPerDegree)
                        : strValue;
    }
    return (bAlarm ? "ir_set_temp_alarm=" : "ir_set_calc_param=") + strPairs;
}

/**
 * Whether the record holds one of the values. Those that it leaves out, or that are no numbers, stay as the record
 * before it had them.
 */
bool readRangeRecord(std::string_view record, RangeInfo& range, int& nGear, UnreadableValues& unreadable) {
    bool bNamed = false;
    for (const auto& [key, value] : readPairList(record)) {
        bool bRead = false;
        const auto store = [&](auto number, auto& field, auto fScale) {
            bRead = number.has_value();
            field = number ? *number / fScale : field;
        };
        if (key == "gear") {
            store(replyInt(value), nGear, 1);
        } else if (key == "measurerange") {
            store(replyInt(value), range.nRangeIndex, 1);
        } else if (key == "mintemp") {
            store(replyFloat(value), range.fMinTemp, kTenthsPerDegree);
        } else if (key == "maxtemp") {
            store(replyFloat(value), range.fMaxTemp, kTenthsPerDegree);
        } else {
            continue;
        }
        if (!bRead) {
            unreadable.log("A measure range", key, value);
        }
        bNamed = bNamed || bRead;
    }
    return bNamed;
}

/** The camera reports a range once for each of its gears; the first report counts. */
void keepOneEntryPerRange(std::vector<RangeInfo>& vecRanges) {
    std::stable_sort(vecRanges.begin(), vecRanges.end(),
                     [](const RangeInfo& a, const RangeInfo& b) { return a.nRangeIndex < b.nRangeIndex; });
    const auto end = std::unique(vecRanges.begin(), vecRanges.end(),
                                 [](const RangeInfo& a, const RangeInfo& b) { return a.nRangeIndex == b.nRangeIndex; });
    if (end == vecRanges.end()) {
        return;
    }
    vecRanges.erase(end, vecRanges.end());
    logPlain("After remove same range info");
    for (const RangeInfo& range : vecRanges) {
        logPlain("v.nRangeIndex=%d, v.fMinTemp=%f, v.fMaxTemp=%f", range.nRangeIndex, range.fMinTemp, range.fMaxTemp);
    }
}

CmdResult readNumber(const std::string& strIpAddr, const char* szRequest, int& nValue) {
    const std::optional<std::string> reply = text_protocol::exchangeText(strIpAddr, szRequest);
    if (!reply) {
        return CmdResult::Failed;
    }
    logPlain("%s recv [%s]", szRequest, reply->c_str());
    const std::optional<int> number = replyInt(*reply);
    nValue = number.value_or(nValue);
    return doneIf(number.has_value());
}

}  // namespace

CmdResult CmdSenderHS::getARMVersionFull(const std::string& strIpAddr, std::string& strVersion) {
    const ExchangeLock lock = lockExchange();
    Exchange exchange;
    if (!text_protocol::sendRequest(
            exchange, strIpAddr, "ir_get_arm_version",
            "Call socket.ConnectTo ... failed in fun[getARMVersionFull] in CmdSenderHS::getARMVersionFull")) {
        return CmdResult::Failed;
    }
    const std::optional<std::string> reply =
        replyText(exchange.receiveReply("GetArmVersion", Exchange::kSlowReplyPause), Exchange::kMaxReplySize - 1);
    if (!reply) {
        logError("Recv arm version timeout in CmdSenderHS::getARMVersionFull");
        logError("Has not recv enough data in CmdSenderHS::getARMVersionFull");
        return CmdResult::Failed;
    }
    logPlain("Recv armversion is \"%s\"", reply->c_str());
    strVersion = withoutLineEnd(reply->substr(0, kMaxIdentityLength));
    return CmdResult::Done;
}

CmdResult CmdSenderHS::readVersionParts(const std::string& strIpAddr, std::string& strHead, std::string& strVersion) {
    std::string strFull;
    if (!isDone(getARMVersionFull(strIpAddr, strFull))) {
        return CmdResult::Failed;
    }
    const size_t nBlank = strFull.find(' ');
    if (nBlank == std::string::npos) {
        logError("Has not find %s when req arm version", " ");
        return CmdResult::Failed;
    }
    strHead = strFull.substr(0, nBlank);
    strVersion = strFull.substr(nBlank + 1);
    return CmdResult::Done;
}

CmdResult CmdSenderHS::getVersionHead(const std::string& strIpAddr, std::string& strHead) {
    std::string strVersion;
    return readVersionParts(strIpAddr, strHead, strVersion);
}

CmdResult CmdSenderHS::getARMVersion(const std::string& strIpAddr, std::string& strVersion) {
    std::string strHead;
    return readVersionParts(strIpAddr, strHead, strVersion);
}

CmdResult CmdSenderHS::getDeviceSerialNumber(const std::string& strIpAddr, std::string& strSerial) {
    // The camera may write its answer in several pieces, so the whole reply is collected.
    const std::optional<std::string> reply = text_protocol::exchangeText(strIpAddr, "ir_get_mac_addr");
    if (!reply) {
        return CmdResult::Failed;
    }
    strSerial = withoutLineEnd(reply->substr(0, kMaxIdentityLength));
    return CmdResult::Done;
}

CmdResult CmdSenderHS::getAllCalcParm(const std::string& strIpAddr, CalcParmInfo& info, const StopSignal* pStop) {
    const ExchangeLock lock = lockExchange(pStop);
    Exchange exchange(pStop);
    if (!lock || !text_protocol::sendRequest(exchange, strIpAddr, "ir_get_calc_param",
                                             connectFailureLine(strIpAddr, "CmdSenderHS::getAllCalcParm"))) {
        return CmdResult::Failed;
    }
    const std::optional<std::string> reply = exchange.receiveReply("getAllCalcParm");
    if (!reply) {
        return CmdResult::Failed;
    }
    logPlain("Recv calc parm: [%s]", reply->c_str());
    if (!readCalibrationReply(*reply, info)) {
        return CmdResult::Failed;
    }
    logPlain("info->recvEmiss=%d", info.recvEmiss);
    logPlain("info->recvDistance=%d", info.recvDistance);
    return CmdResult::Done;
}

bool CmdSenderHS::readCalibrationReply(std::string_view reply, CalcParmInfo& info) {
    return readCalibration(reply, {kKeysOfTextProtocol, kCorrectionKeys}, info, m_unreadableValues);
}

CmdResult CmdSenderHS::setCalcParam(const std::string& strIpAddr, const ParamMap& params) {
    const ExchangeLock lock = lockExchange();
    if (params.contains(parm_name::kVskGear)) {
        const uint16_t nGear = low16Bits(intOf(params, parm_name::kVskGear));
        logPlain("Set nVskGear=%d", static_cast<int16_t>(nGear));
        return setVskGear(strIpAddr, nGear);
    }
    const std::string strRequest = parameterWriteRequest(params);
    Exchange exchange;
    if (!checkParameters(params) ||
        !text_protocol::sendRequest(exchange, strIpAddr, strRequest,
                                    connectFailureLine(strIpAddr, "CmdSenderHS::setCalcParam"))) {
        return CmdResult::Failed;
    }
    logPlain("Set calc parm [%s]", strRequest.c_str());
    return CmdResult::Done;
}

CmdResult CmdSenderHS::getCalcParam(const std::string& strIpAddr, ParamMap& params) {
    const ExchangeLock lock = lockExchange();
    const std::optional<text_protocol::TempAlarm> alarm = text_protocol::getTempAlarm(strIpAddr);
    if (!alarm) {
        return CmdResult::Failed;
    }
    const std::string strName = valueOf(params, param_key::kParmName);
    if (strName == parm_name::kReadAlarmState) {
        params[param_key::kParmValue] = std::to_string(alarm->nStatus);
    } else if (strName == parm_name::kAlarmMax || strName == parm_name::kAlarmMin) {
        const int nLimit = strName == parm_name::kAlarmMax ? alarm->nMax : alarm->nMin;
        params[param_key::kParmValue] = scaledText(static_cast<float>(nLimit) * kTenthsPerDegree);
    } else {
        return CmdResult::Failed;
    }
    return CmdResult::Done;
}

CmdResult CmdSenderHS::getCurseInfo(const std::string& strIpAddr, DeviceCfg& cfg) {
    const std::optional<std::string> reply = text_protocol::exchangeText(strIpAddr, "get_curse_info");
    if (!reply) {
        return CmdResult::Failed;
    }
    logPlain("get_curse_info=[%s]", reply->c_str());

    DeviceCfg found;
    RangeInfo range;
    int nGear = 0;
    for (const std::string& strRecord : splitString(*reply, "$")) {
        if (readRangeRecord(strRecord, range, nGear, m_unreadableValues)) {
            found.rangeGearVect.push_back({range.nRangeIndex, nGear});
            found.rangeInfoVect.push_back(range);
        }
    }
    keepOneEntryPerRange(found.rangeInfoVect);
    cfg = std::move(found);
    return CmdResult::Done;
}

CmdResult CmdSenderHS::changeDeviceAddress(const std::string& strNewIp, const std::string& strNetMask,
                                           const std::string& strGateway, const std::string& strDns,
                                           const std::string& strOldIp, bool bDhcp) {
    return bDhcp ? text_protocol::setDhcp(strOldIp)
                 : text_protocol::setIpAddress(strNewIp, strNetMask, strGateway, strDns, strOldIp);
}

CmdResult CmdSenderHS::getUartCheckAddress(const std::string& strIpAddr, int& nAddress) {
    logPlain("Call CmdSenderHS::getUartCheckAddress");
    return readNumber(strIpAddr, "get_rs_485_address", nAddress);
}

CmdResult CmdSenderHS::getUartRate(const std::string& strIpAddr, int& nRate) {
    return readNumber(strIpAddr, "get_uart_speed", nRate);
}
