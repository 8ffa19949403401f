#include "command/Replies.h"

#include <algorithm>

#include "runtime/Log.h"

namespace {

constexpr size_t kNowhere = std::string_view::npos;

constexpr CalibrationKey kSharedKeys[] = {
    {"recvDistance", &CalcParmInfo::recvDistance},
    {"recvDis_a0", &CalcParmInfo::recvDis_a0},
    {"recvDis_a1", &CalcParmInfo::recvDis_a1},
    {"recvDis_b0", &CalcParmInfo::recvDis_b0},
    {"recvDis_b1", &CalcParmInfo::recvDis_b1},
    {"recvDis_c0", &CalcParmInfo::recvDis_c0},
    {"recvDis_c1", &CalcParmInfo::recvDis_c1},
    {"recvEmiss", &CalcParmInfo::recvEmiss},
    {"recvHumidity", &CalcParmInfo::recvHumidity},
    {"recvK1", &CalcParmInfo::recvK1},
    {"recvK2", &CalcParmInfo::recvK2},
    {"recvK3", &CalcParmInfo::recvK3},
    {"recvK4", &CalcParmInfo::recvK4},
    {"recvB2", &CalcParmInfo::recvB2},
    {"currentGear", &CalcParmInfo::currentGear},
};

ReplyPair splitPair(std::string_view piece, std::string_view valueWithoutSign) {
    const size_t nSign = piece.find('=');
    return {piece.substr(0, nSign), nSign == kNowhere ? valueWithoutSign : piece.substr(nSign + 1)};
}

}  // namespace

std::optional<std::string> replyText(std::optional<std::string> reply, size_t nMaxLength) {
    if (reply) {
        reply->resize(std::min({reply->size(), reply->find('\0'), nMaxLength}));
    }
    return reply;
}

std::optional<int> leadingNumber(std::string_view text) {
    bool bOk = false;
    const int nValue = stringToInt(text, &bOk);
    return bOk ? std::optional(nValue) : std::nullopt;
}

std::vector<ReplyPair> readPairList(std::string_view text) {
    std::vector<ReplyPair> vecPairs;
    for (size_t nStart = 0; nStart <= text.size();) {
        const std::string_view piece = text.substr(nStart, text.find('&', nStart) - nStart);
        vecPairs.push_back(splitPair(piece, piece));
        nStart += piece.size() + 1;
    }
    return vecPairs;
}

std::vector<ReplyPair> readPairsAfterPreamble(std::string_view reply) {
    std::string_view first = reply.substr(0, reply.find('&'));
    if (const size_t nBlank = first.rfind(' '); nBlank != kNowhere) {
        first.remove_prefix(nBlank + 1);
    }
    std::vector<ReplyPair> vecPairs{splitPair(first, {})};
    for (size_t nEnd = reply.find('&'); nEnd != kNowhere; nEnd = reply.find('&')) {
        reply.remove_prefix(nEnd + 1);
        if (reply.empty() || reply == "\n") {
            break;
        }
        vecPairs.push_back(splitPair(reply, {}));
    }
    return vecPairs;
}

bool readCalibration(std::string_view reply, std::initializer_list<CalibrationKeys> familyKeys, CalcParmInfo& info) {
    // One list, because keys of different tables may name the same word and the later pair must win.
    std::vector<CalibrationKey> vecKeys(std::begin(kSharedKeys), std::end(kSharedKeys));
    for (const CalibrationKeys keys : familyKeys) {
        vecKeys.insert(vecKeys.end(), keys.begin(), keys.end());
    }
    if (storeNumbers(readPairsAfterPreamble(reply), vecKeys, info) == 0) {
        logError("The calibration reply names no known key");
        return false;
    }
    return true;
}
