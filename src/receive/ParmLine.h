#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

inline constexpr uint8_t kLineHeader[] = {0x55, 0xAA, 0x38, 0x00};

/** A number in a parameter line: `nCount` bits from bit `nFirst` of the little-endian word at `nOffset`. */
struct LineBits {
    size_t nOffset;
    int nFirst = 0;
    int nCount = 16;
};

/** The row of bytes in which a camera reports its state with every frame. Only its beginning carries anything. */
class ParmLine {
public:
    static constexpr LineBits kFocusing{0x05, 2, 1};
    static constexpr LineBits kJxFormat{0x05, 7, 1};
    static constexpr LineBits kShuttering{0x17, 0, 2};
    static constexpr LineBits kRange{0x2A, 0, 2};
    static constexpr LineBits kGear{0x2A, 4, 4};

    ParmLine() = default;
    explicit ParmLine(std::span<const uint8_t> bytes) {
        std::copy_n(bytes.begin(), std::min(bytes.size(), m_bytes.size()), m_bytes.begin());
    }

    bool hasHeader() const { return std::equal(std::begin(kLineHeader), std::end(kLineHeader), m_bytes.begin()); }
    /** The other format is called JX2. */
    bool isJxFormat() const { return bits(kJxFormat) != 0; }

    uint16_t word(size_t nOffset) const { return static_cast<uint16_t>(m_bytes[nOffset] | m_bytes[nOffset + 1] << 8); }
    int16_t signedWord(size_t nOffset) const { return static_cast<int16_t>(word(nOffset)); }
    int bits(LineBits field) const { return (word(field.nOffset) >> field.nFirst) & ((1 << field.nCount) - 1); }
    /** A temperature, which the line gives in tenths of a degree. */
    float degrees(size_t nOffset) const { return static_cast<float>(signedWord(nOffset)) / 10; }

private:
    std::array<uint8_t, 128> m_bytes{};
};
