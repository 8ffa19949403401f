#pragma once

// The grammars in which the cameras' replies are read. Views point into the reply.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/expert_frame.h"

class UnreadableValues;

struct ReplyPair {
    std::string_view key;
    std::string_view value;
};

/** A reply key and the field of a record that its number fills. */
template <class Record>
struct NumberKey {
    std::string_view key;
    int32_t Record::*pField;
};

using CalibrationKey = NumberKey<CalcParmInfo>;
using CalibrationKeys = std::span<const CalibrationKey>;

/** The keys of cameras that report KF and B0 for each of five gears. */
inline constexpr CalibrationKey kKeysOfFiveGears[] = {
    {"recvKF0", &CalcParmInfo::recvKF0}, {"recvKF1", &CalcParmInfo::recvKF1}, {"recvKF2", &CalcParmInfo::recvKF2},
    {"recvKF3", &CalcParmInfo::recvKF3}, {"recvKF4", &CalcParmInfo::recvKF4}, {"recvB00", &CalcParmInfo::recvB00},
    {"recvB01", &CalcParmInfo::recvB01}, {"recvB02", &CalcParmInfo::recvB02}, {"recvB03", &CalcParmInfo::recvB03},
    {"recvB04", &CalcParmInfo::recvB04},
};

/** The keys of every camera that speaks the text protocol. */
inline constexpr CalibrationKey kKeysOfTextProtocol[] = {
    {"recvKF", &CalcParmInfo::recvKF0},
    {"recvB0", &CalcParmInfo::recvB00},
    {"recvBackTemp", &CalcParmInfo::background_temp},
    {"recvBackFlag", &CalcParmInfo::bg_temp_flag},
};

/** What follows the headers of an HTTP reply. A reply without a status line is all body. */
std::string_view httpBody(std::string_view reply);

/** The reply, if there is one, up to its first NUL and at most `nMaxLength` characters long. */
std::optional<std::string> replyText(std::optional<std::string> reply, size_t nMaxLength);

/**
 * The number that a value of a reply holds: decimal digits with a sign and a point where needed, and for a float
 * perhaps an exponent, as in "1.5e2". Blanks and line ends around it are allowed, but nothing else: a value that is
 * empty, holds more than the number or does not fit the type is no number. An integer loses the fraction of a
 * decimal value.
 */
std::optional<int> replyInt(std::string_view text);
std::optional<float> replyFloat(std::string_view text);

/** "a=1&b=2", split at every '&'. A piece without '=' is both key and value. */
std::vector<ReplyPair> readPairList(std::string_view text);

/**
 * Pairs that follow a preamble ending in a blank, such as HTTP headers and "OK ". Every value but the first runs to
 * the end of the reply, so only the number at its start has a meaning.
 */
std::vector<ReplyPair> readPairsAfterPreamble(std::string_view reply);

/** A value of `readPairsAfterPreamble` without the pairs that follow it. */
inline std::string_view firstValue(std::string_view value) {
    return value.substr(0, value.find('&'));
}

/** What `storeNumbers` took from the pairs. */
struct StoredNumbers {
    size_t nStored = 0;
    /** The pairs of known keys whose value is no number, each value without the pairs that follow it. */
    std::vector<ReplyPair> vecUnreadable;
};

/**
 * Fills the fields that the pairs name, the later pair winning. A value that is no number leaves its field as a pair
 * that is not there would: a camera that writes one value oddly has still sent all the others.
 */
template <class Keys, class Record>
StoredNumbers storeNumbers(std::span<const ReplyPair> pairs, const Keys& keys, Record& record) {
    StoredNumbers stored;
    for (const ReplyPair& pair : pairs) {
        for (const NumberKey<Record>& known : keys) {
            if (pair.key != known.key) {
                continue;
            }
            const std::string_view value = firstValue(pair.value);
            if (const std::optional<int> number = replyInt(value)) {
                record.*known.pField = *number;
                ++stored.nStored;
            } else {
                stored.vecUnreadable.push_back({pair.key, value});
            }
        }
    }
    return stored;
}

/**
 * `storeNumbers` for a record that is handed on as a whole, so that one value that is no number fails all of it:
 * nothing then, and the record is as it was.
 */
template <class Keys, class Record>
std::optional<size_t> storeWholeRecord(std::span<const ReplyPair> pairs, const Keys& keys, Record& record) {
    Record found = record;
    const StoredNumbers stored = storeNumbers(pairs, keys, found);
    if (!stored.vecUnreadable.empty()) {
        return std::nullopt;
    }
    record = found;
    return stored.nStored;
}

/**
 * Fills the words that the reply names, by the keys that all families share and by `familyKeys`. False when no value
 * could be read.
 */
bool readCalibration(std::string_view reply, std::initializer_list<CalibrationKeys> familyKeys, CalcParmInfo& info,
                     UnreadableValues& unreadable);
