#pragma once

#include <string>
#include <string_view>

#include "sim/Model.h"
#include "sim/Options.h"
#include "sim/State.h"

namespace sim {

// Each of these carries out one request and returns the reply. What it cannot carry out counts in `nRejected`.

std::string runHttpRequest(const Model& model, const Options& options, State& state, std::string_view request);
std::string runTextCommand(const Model& model, State& state, std::string_view command);
/** Only the KT17A has a reply. */
std::string runCommandFrame(const Model& model, State& state, std::string_view frame);

/** The address change that some older cameras take as a datagram. */
void runAddressDatagram(State& state, std::string_view text);
std::string searchReply(const State& state);

/** Whether the bytes that have come on a connection so far make a request. */
bool isWholeHttpRequest(std::string_view bytes);
bool isWholeCommandFrame(std::string_view bytes);

}  // namespace sim
