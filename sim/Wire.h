#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "sim/Model.h"
#include "sim/State.h"

namespace sim {

/** The most that one datagram carries in an Ethernet frame. */
inline constexpr size_t kDatagramSize = 1472;

/** The curve that a receiver picks for the camera's range and gear, which is the one its samples go through. */
RangeAndGear currentCurve(const Model& model, const State& state);
int curveEntries(const Model& model, const State& state);

/** All curves, as they precede a stream or a single frame. */
std::string curveBlock(const Model& model, const State& state);

/** The camera's state as it travels with each frame on the channel. */
std::string parameterLine(const Model& model, const State& state, Channel channel);

/** One frame with its parameter line, laid out for the channel. */
std::string frameBytes(const Model& model, const State& state, Channel channel, std::span<const int16_t> samples);

}  // namespace sim
