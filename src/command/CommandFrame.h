#pragma once

// The binary commands of the newer families: 55 AA, length, class, command, value, check byte, F0.

#include <cstdint>
#include <initializer_list>

#include "runtime/Tracked.h"

using FrameBytes = TrackedBuffer<uint8_t>;

struct FrameCommand {
    uint8_t nClass;
    uint16_t nCommand;
};

/** The value is made of 16-bit words, each sent high byte first. */
FrameBytes buildFrame(FrameCommand command, std::initializer_list<uint16_t> words);

/** The ignore ratio, 0 to 3, does not go through a sender: the raw puller sends this frame on its own connection. */
FrameBytes buildIgnoreRatioFrame(int nRatio);

// The ways in which an argument becomes a word. Bits that do not fit are dropped.

constexpr uint16_t low8Bits(int nValue) {
    return static_cast<uint8_t>(nValue);
}

constexpr uint16_t low12Bits(int nValue) {
    return static_cast<uint16_t>(nValue & 0x0FFF);
}

constexpr uint16_t low16Bits(int nValue) {
    return static_cast<uint16_t>(nValue);
}

/** Quotient and remainder by 256 as a signed 16-bit number: unlike `low16Bits` for negative values only. */
constexpr uint16_t signedBytes(int nValue) {
    const auto nWord = static_cast<int16_t>(nValue);
    return static_cast<uint16_t>(low8Bits(nWord / 256) << 8 | low8Bits(nWord % 256));
}
