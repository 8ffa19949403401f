#include "command/CommandFrame.h"

#include <functional>
#include <numeric>
#include <vector>

namespace {

constexpr uint8_t kStart1 = 0x55;
constexpr uint8_t kStart2 = 0xAA;
constexpr uint8_t kEnd = 0xF0;
constexpr size_t kLengthOffset = 2;
constexpr size_t kCommandSize = 3;

constexpr FrameCommand kIgnoreRatio{0x02, 0x0105};

void appendWord(std::vector<uint8_t>& vecBytes, uint16_t nWord) {
    vecBytes.push_back(static_cast<uint8_t>(nWord >> 8));
    vecBytes.push_back(static_cast<uint8_t>(nWord));
}

}  // namespace

FrameBytes buildFrame(FrameCommand command, std::initializer_list<uint16_t> words) {
    const auto nLength = static_cast<uint8_t>(kCommandSize + words.size() * sizeof(uint16_t));
    std::vector<uint8_t> vecBytes{kStart1, kStart2, nLength, command.nClass};
    appendWord(vecBytes, command.nCommand);
    for (const uint16_t nWord : words) {
        appendWord(vecBytes, nWord);
    }
    vecBytes.push_back(
        std::accumulate(vecBytes.begin() + kLengthOffset, vecBytes.end(), uint8_t{0}, std::bit_xor<uint8_t>()));
    vecBytes.push_back(kEnd);
    return FrameBytes(vecBytes);
}

FrameBytes buildIgnoreRatioFrame(int nRatio) {
    return buildFrame(kIgnoreRatio, {low8Bits(nRatio)});
}
