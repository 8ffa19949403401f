#pragma once

// One self-contained raw frame as both kinds of file hold it (docs/file-formats.md).

#include <optional>

#include "analysis/Bytes.h"
#include "analysis/Records.h"

namespace ZFileAnalysis {

/** A frame read from a file. */
struct StoredFrame {
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    std::vector<int16_t> vecSamples;
    std::vector<int16_t> vecCurve;
    Y16ParmBasicData params{};

    RawFrame view() const { return {nWidth, nHeight, vecSamples, vecCurve, params}; }
};

/** The first bytes of a block, from which its size follows. */
constexpr size_t kFrameHeadSize = 16;

/** The frame must be well formed. */
Bytes encodeFrameBlock(const RawFrame& frame);

/** The size of the block that the bytes begin; nothing when they begin none. */
std::optional<size_t> frameBlockSize(ByteView head);

/** Nothing unless the bytes are exactly one undamaged block. */
std::optional<StoredFrame> decodeFrameBlock(ByteView block);

}  // namespace ZFileAnalysis
