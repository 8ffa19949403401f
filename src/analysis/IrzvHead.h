#pragma once

#include <array>

#include "analysis/Bytes.h"
#include "analysis/Records.h"

namespace ZFileAnalysis {

constexpr std::array<char, 8> kIrzvTag = {'V', 'N', 'T', 'R', 'I', 'R', 'Z', 'V'};
constexpr uint32_t kIrzvVersion = 1;

/** What an ".irzv" file begins with, sealed; frame blocks follow (docs/file-formats.md). */
struct IrzvHead {
    std::array<char, 8> tag = kIrzvTag;
    uint32_t nVersion = kIrzvVersion;
    IrzvHeader header{};
    uint64_t nFileSize = 0;  ///< 0 until the recording is stopped, like the header's frame count.
};

constexpr uint64_t kFirstFrameOffset = kSealedSize<IrzvHead>;

}  // namespace ZFileAnalysis
