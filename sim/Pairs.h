#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/State.h"

namespace sim {

/** The key=value pairs that the HTTP and the text protocol are made of. */
using Pair = std::pair<std::string, std::string>;

std::vector<std::string> split(std::string_view text, char separator);
/** Splits at the first '='. */
Pair splitPair(std::string_view text);
std::vector<Pair> splitPairs(std::string_view text, char separator = '&');
/** "key=value&" */
std::string pairText(std::string_view key, int nValue);
/** The whole number that the text begins with, so -500 for "-500.000000"; 0 when there is none. */
int leadingNumber(std::string_view text);

/** A key and the field of the state that it sets. */
struct Setting {
    std::string_view key;
    int State::*pNumber = nullptr;
    std::string State::*pText = nullptr;
    int nScale = 1;
};

/** False when the table lacks the key. */
bool applySetting(std::span<const Setting> settings, const Pair& pair, State& state);

/** The calibration value under either family's key, whatever its case; null for any other key. */
int* findCalibration(State& state, std::string_view key);
bool applyCalibration(const Pair& pair, State& state);
/** All calibration values under the keys that the model uses. */
std::string calibrationList(const Model& model, const State& state);

}  // namespace sim
