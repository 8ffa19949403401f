/*
 * Turns key=value text into changes of a State and turns its calibration back into text. Text goes
 * through split and splitPair to become pairs, which applySetting matches against a table from the
 * caller and applyCalibration against the calibration map. The map's own keys are translated by
 * newerKey, so one state serves both kinds of family.
 */
#include "sim/Pairs.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace sim {

namespace {

struct Alias {
    std::string_view older;
    std::string_view newer;
};

constexpr Alias kCalibrationAliases[] = {
    {"recvKF0", "recvKF"},
    {"recvB00", "recvB0"},
    {"background_temp", "recvBackTemp"},
    {"bg_temp_flag", "recvBackFlag"},
};

std::string_view newerKey(std::string_view key) {
    for (const Alias& alias : kCalibrationAliases) {
        if (alias.older == key) {
            return alias.newer;
        }
    }
    return key;
}

bool equalIgnoringCase(std::string_view left, std::string_view right) {
    // The characters are taken as unsigned because std::tolower is undefined for negative values
    // other than EOF.
    return std::equal(
        left.begin(), left.end(), right.begin(), right.end(),
        [](unsigned char nLeft, unsigned char nRight) { return std::tolower(nLeft) == std::tolower(nRight); });
}

}  // namespace

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> vecPieces;
    while (!text.empty()) {
        // Without a further separator the piece runs to the end. Empty pieces are skipped, so
        // "a&&b&" gives "a" and "b".
        const size_t nEnd = std::min(text.find(separator), text.size());
        if (nEnd > 0) {
            vecPieces.emplace_back(text.substr(0, nEnd));
        }
        text.remove_prefix(std::min(nEnd + 1, text.size()));
    }
    return vecPieces;
}

Pair splitPair(std::string_view text) {
    const size_t nEquals = text.find('=');
    // Text without '=' becomes a key with an empty value.
    return Pair(text.substr(0, nEquals), nEquals == std::string_view::npos ? "" : text.substr(nEquals + 1));
}

std::vector<Pair> splitPairs(std::string_view text, char separator) {
    std::vector<Pair> vecPairs;
    for (const std::string& strPiece : split(text, separator)) {
        vecPairs.push_back(splitPair(strPiece));
    }
    return vecPairs;
}

std::string pairText(std::string_view key, int nValue) {
    return std::string(key) + "=" + std::to_string(nValue) + "&";
}

int leadingNumber(std::string_view text) {
    int nValue = 0;
    // Parsing stops at the first character that does not fit, and nValue keeps its 0 when no
    // digits are found.
    std::from_chars(text.data(), text.data() + text.size(), nValue);
    return nValue;
}

bool applySetting(std::span<const Setting> settings, const Pair& pair, State& state) {
    for (const Setting& setting : settings) {
        if (setting.key != pair.first) {
            continue;
        }
        if (setting.pNumber != nullptr) {
            // Widened to 64 bits first, because an overflow in int multiplication would be
            // undefined.
            state.*setting.pNumber = static_cast<int>(int64_t{leadingNumber(pair.second)} * setting.nScale);
        } else if (setting.pText != nullptr) {
            state.*setting.pText = pair.second;
        }
        // A setting with neither pointer still counts as known: its key is accepted and changes
        // nothing.
        return true;
    }
    return false;
}

// The pointer leads into the state itself, so it must not outlive the state or the map entry.
int* findCalibration(State& state, std::string_view key) {
    for (auto& [strKey, nValue] : state.mapCalibration) {
        if (equalIgnoringCase(key, strKey) || equalIgnoringCase(key, newerKey(strKey))) {
            return &nValue;
        }
    }
    return equalIgnoringCase(key, "currentGear") ? &state.nGear : nullptr;
}

bool applyCalibration(const Pair& pair, State& state) {
    int* pValue = findCalibration(state, pair.first);
    if (pValue != nullptr) {
        *pValue = leadingNumber(pair.second);
    }
    return pValue != nullptr;
}

std::string calibrationList(const Model& model, const State& state) {
    std::string strList;
    for (const auto& [strKey, nValue] : state.mapCalibration) {
        const std::string_view key = model.isNewer() ? newerKey(strKey) : strKey;
        // A text stored for the key takes the place of the number. It is looked up under the map's
        // key, not the translated one.
        const auto text = state.mapCalibrationText.find(strKey);
        strList += text == state.mapCalibrationText.end() ? pairText(key, nValue)
                                                          : std::string(key) + "=" + text->second + "&";
    }
    return strList + pairText("currentGear", state.nGear) + "\n";
}

}  // namespace sim
