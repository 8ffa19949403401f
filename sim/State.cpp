/*
 * Builds the state in which a camera starts, from its model and the options. Two families get a
 * table of curves; for others it stays empty.
 */
#include "sim/State.h"

#include <arpa/inet.h>

#include <array>
#include <cstdio>

#include "sim/Socket.h"

namespace sim {

namespace {

constexpr RangeAndGear kHsRanges[] = {{0, 1, -200, 1500}, {0, 2, -200, 1500}, {1, 1, -200, 3500},
                                      {1, 2, -200, 3500}, {2, 1, 1000, 6500}, {2, 2, 1000, 6500}};
constexpr RangeAndGear kKt17aRanges[] = {{0, 1, -400, 1500}, {1, 1, -400, 5500}};

std::string serialOf(const std::string& strAddress) {
    // Twelve digits and the closing zero. The address bytes 10, 0, 0 and 5 give 02000A000005.
    std::array<char, 13> digits{};
    std::snprintf(digits.data(), digits.size(), "0200%08X", ntohl(socketAddress(strAddress, 0).sin_addr.s_addr));
    return digits.data();
}

}  // namespace

State initialState(const Model& model, const Options& options) {
    State state;
    state.strVersion = model.version;
    state.strSerial = serialOf(options.strAddress);
    state.strAddress = options.strAddress;
    state.scene = options.scene;
    state.nFrameRate = model.nMaxFrameRate;
    if (model.family == Family::Kt17a) {
        state.vecRanges.assign(std::begin(kKt17aRanges), std::end(kKt17aRanges));
    } else if (model.family == Family::Hs) {
        state.vecRanges.assign(std::begin(kHsRanges), std::end(kHsRanges));
        // The table is for three ranges; a model with two keeps the first four entries, ranges 0
        // and 1.
        std::erase_if(state.vecRanges, [&](const RangeAndGear& entry) { return entry.nRange >= model.nRanges; });
    }
    return state;
}

}  // namespace sim
