/*
 * Turns camera replies into key and value pairs and strict numbers, and fills calibration records
 * from them. A calibration reply is cut into pairs behind its preamble, storeNumbers matches these
 * with one merged key list, and replyInt reads the values. A number is held against a grammar
 * before it is converted, so a malformed value gives an empty optional and not the part that could
 * be read. The pairs own no text, so the reply must outlive them.
 */
#include "command/Replies.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "command/UnreadableValues.h"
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

bool isDigits(std::string_view digits) {
    // True for an empty text too, so the callers test for missing digits themselves.
    return std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; });
}

/**
 * A sign and digits, perhaps with a point among them. The cameras write their numbers so, and "1e9" from one that
 * writes integers is no billion but a fault.
 */
bool isDecimal(std::string_view text) {
    if (text.starts_with('+') || text.starts_with('-')) {
        text.remove_prefix(1);
    }
    const size_t nPoint = text.find('.');
    const std::string_view whole = text.substr(0, nPoint);
    const std::string_view fraction = nPoint == kNowhere ? std::string_view() : text.substr(nPoint + 1);
    // "5." and ".5" pass, a lone point or sign does not. In "1.2.3" the fraction is "2.3", whose
    // point is no digit.
    return isDigits(whole) && isDigits(fraction) && whole.size() + fraction.size() > 0;
}

/** A decimal number, perhaps times a power of ten as in "1.5e2": a float may be written so. */
bool isScientific(std::string_view text) {
    const size_t nExponent = text.find_first_of("eE");
    if (nExponent == kNowhere) {
        return isDecimal(text);
    }
    std::string_view power = text.substr(nExponent + 1);
    if (power.starts_with('+') || power.starts_with('-')) {
        power.remove_prefix(1);
    }
    // "1e" fails for its empty power, "1e2.5" for the point in it.
    return isDecimal(text.substr(0, nExponent)) && !power.empty() && isDigits(power);
}

/** Read in the same way whatever locale the application has chosen. */
std::optional<double> replyNumber(std::string_view text, bool bFloat) {
    constexpr std::string_view kSpace = " \t\r\n";
    const size_t nStart = text.find_first_not_of(kSpace);
    if (nStart == kNowhere) {
        return std::nullopt;
    }
    // For " 12\r\n" nStart is 1 and the last kept index is 2, which gives a length of 2.
    text = text.substr(nStart, text.find_last_not_of(kSpace) + 1 - nStart);
    if (!(bFloat ? isScientific(text) : isDecimal(text))) {
        return std::nullopt;
    }
    // std::from_chars takes a leading minus but no plus.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    double fValue = 0;
    const auto [pEnd, error] = std::from_chars(text.data(), text.data() + text.size(), fValue,
                                               bFloat ? std::chars_format::general : std::chars_format::fixed);
    // The number must use up the whole text, and one too large for a double comes back as an
    // error.
    if (error != std::errc() || pEnd != text.data() + text.size() || !std::isfinite(fValue)) {
        return std::nullopt;
    }
    return fValue;
}

ReplyPair splitPair(std::string_view piece, std::string_view valueWithoutSign) {
    const size_t nSign = piece.find('=');
    // Only the first '=' splits; later ones stay in the value.
    return {piece.substr(0, nSign), nSign == kNowhere ? valueWithoutSign : piece.substr(nSign + 1)};
}

}  // namespace

std::string_view httpBody(std::string_view reply) {
    if (!reply.starts_with("HTTP/")) {
        return reply;
    }
    // Some servers end their lines with a bare line feed.
    for (const std::string_view end : {"\r\n\r\n", "\n\n"}) {
        if (const size_t nEnd = reply.find(end); nEnd != kNowhere) {
            return reply.substr(nEnd + end.size());
        }
    }
    // Headers without a closing blank line have no body, so they are not taken for values.
    return {};
}

std::optional<std::string> replyText(std::optional<std::string> reply, size_t nMaxLength) {
    if (reply) {
        // Without a NUL, find gives npos, the largest size_t, which then drops out of the minimum.
        reply->resize(std::min({reply->size(), reply->find('\0'), nMaxLength}));
    }
    return reply;
}

std::optional<int> replyInt(std::string_view text) {
    const std::optional<double> number = replyNumber(text, false);
    if (!number) {
        return std::nullopt;
    }
    // Cut toward zero before the range test, so "2147483647.9" still fits and "-0.5" gives 0. The
    // test has to precede the cast, which is undefined for a value that int cannot hold.
    const double fWhole = std::trunc(*number);
    if (fWhole < std::numeric_limits<int>::lowest() || fWhole > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(fWhole);
}

std::optional<float> replyFloat(std::string_view text) {
    const std::optional<double> number = replyNumber(text, true);
    // "1e39" is a finite double but lies above the largest float, so it is refused here.
    if (!number || std::abs(*number) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    return static_cast<float>(*number);
}

std::vector<ReplyPair> readPairList(std::string_view text) {
    std::vector<ReplyPair> vecPairs;
    // The bound includes text.size(): an empty text gives one empty pair, and "a=1&" gives an
    // empty second one.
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
    // "OK a=1&b=2&c=3" gives a with "1", b with "2&c=3" and c with "3"; storeNumbers cuts off the
    // rest with firstValue.
    for (size_t nEnd = reply.find('&'); nEnd != kNowhere; nEnd = reply.find('&')) {
        reply.remove_prefix(nEnd + 1);
        // A closing '&', with or without a line feed behind it, begins no pair.
        if (reply.empty() || reply == "\n") {
            break;
        }
        vecPairs.push_back(splitPair(reply, {}));
    }
    return vecPairs;
}

bool readCalibration(std::string_view reply, std::initializer_list<CalibrationKeys> familyKeys, CalcParmInfo& info,
                     UnreadableValues& unreadable) {
    // One list, because keys of different tables may name the same word and the later pair must win.
    std::vector<CalibrationKey> vecKeys(std::begin(kSharedKeys), std::end(kSharedKeys));
    for (const CalibrationKeys keys : familyKeys) {
        vecKeys.insert(vecKeys.end(), keys.begin(), keys.end());
    }
    // Fields that no readable pair names keep what info held before. The unreadable pairs view the
    // reply and not the temporary vector, so they are still valid in the loop below.
    const StoredNumbers stored = storeNumbers(readPairsAfterPreamble(reply), vecKeys, info);
    for (const ReplyPair& pair : stored.vecUnreadable) {
        unreadable.log("The calibration reply", pair.key, pair.value);
    }
    // Unreadable values have been logged above, which leaves this message to replies in which no
    // key matched.
    if (stored.nStored == 0 && stored.vecUnreadable.empty()) {
        logError("The calibration reply names no known key");
    }
    // One stored number is enough, even when other values were unreadable.
    return stored.nStored > 0;
}
