#include "analysis/FrameBlock.h"

#include <array>

namespace ZFileAnalysis {

namespace {

constexpr std::array<char, 4> kFrameTag = {'F', 'R', 'A', 'M'};

struct FrameHead {
    std::array<char, 4> tag;
    int32_t nWidth;
    int32_t nHeight;
    uint32_t nCurveLength;

    bool isValid() const { return tag == kFrameTag && isFrameSize(nWidth, nHeight) && nCurveLength <= kMaxCurveLength; }
    size_t sampleCount() const { return static_cast<size_t>(nWidth) * nHeight; }
    size_t blockSize() const {
        return kFrameHeadSize + sizeof(Y16ParmBasicData) + (nCurveLength + sampleCount()) * sizeof(int16_t) + kSealSize;
    }
};
static_assert(sizeof(FrameHead) == kFrameHeadSize);

}  // namespace

Bytes encodeFrameBlock(const RawFrame& frame) {
    const FrameHead head{kFrameTag, frame.nWidth, frame.nHeight, static_cast<uint32_t>(frame.curve.size())};
    Bytes block;
    block.reserve(head.blockSize());
    append(block, bytesOf(head));
    append(block, bytesOf(frame.params));
    append(block, bytesOfArray(frame.curve));
    append(block, bytesOfArray(frame.samples));
    seal(block);
    return block;
}

std::optional<size_t> frameBlockSize(ByteView head) {
    FrameHead fields{};
    if (!take(head, fields) || !fields.isValid()) {
        return std::nullopt;
    }
    return fields.blockSize();
}

std::optional<StoredFrame> decodeFrameBlock(ByteView block) {
    if (frameBlockSize(block) != block.size() || !isSealed(block)) {
        return std::nullopt;
    }
    FrameHead head{};
    take(block, head);
    StoredFrame frame{head.nWidth, head.nHeight, std::vector<int16_t>(head.sampleCount()),
                      std::vector<int16_t>(head.nCurveLength)};
    take(block, frame.params);
    takeArray(block, std::span(frame.vecCurve));
    takeArray(block, std::span(frame.vecSamples));
    return frame;
}

}  // namespace ZFileAnalysis
