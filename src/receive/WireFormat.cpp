/*
 * Describes how each transport lays out its bytes, as plain data, and copies one frame out of
 * received bytes by such a description. The format functions work out offsets and sizes from the
 * image's width and height, at two bytes a sample. `cutFrame` then goes by those fields alone,
 * whichever transport they describe.
 */
#include "receive/WireFormat.h"

#include <cstring>

namespace {

constexpr size_t kUdpLineSize = 1748;
constexpr size_t kUdpCheckedEntries = 30;
constexpr size_t kHsSampleOffset = 14;

/** The magic and the line's header, which follows it. */
constexpr uint8_t kUdpSignature[] = {0x00, 0x00, 0x01, 0x02, 0x04, 0x08, 0x10,
                                     0x20, 0x40, 0x7F, 0x55, 0xAA, 0x38, 0x00};

size_t rowSize(int nWidth) {
    return nWidth * sizeof(int16_t);
}

size_t sampleCount(int nWidth, int nHeight) {
    return static_cast<size_t>(nWidth) * nHeight;
}

}  // namespace

bool BlockFormat::beginsWithMarker(std::span<const uint8_t> bytes) const {
    return bytes.size() >= marker.size() && std::equal(marker.begin(), marker.end(), bytes.begin());
}

ReceivedFrame WireFormat::cutFrame(std::span<const uint8_t> bytes, std::shared_ptr<const CurveTable> pCurves) const {
    auto samples = TrackedBuffer<int16_t>::uninitialised(nSampleCount);
    // The samples get memory of their own, so they stay valid when the received bytes are
    // overwritten; `memcpy` also asks no alignment of the source.
    std::memcpy(samples.data(), &bytes[nSampleOffset], nSampleCount * sizeof(int16_t));
    return {ParmLine(bytes.subspan(nLineOffset, nLineSize)), std::move(samples), std::move(pCurves)};
}

WireFormat udpFormat(int nWidth, int nHeight) {
    const size_t nSampleOffset = sizeof kFrameMagic + kUdpLineSize;
    // The extra row counts towards the block size but not the samples: at 640 x 480 a block is
    // 1758 + 481 * 1280 = 617438 bytes, of which `cutFrame` takes 480 rows.
    const int nRows = nWidth == 640 && nHeight == 480 ? nHeight + 1 : nHeight;
    return {
        .nCheckedEntries = kUdpCheckedEntries,
        .bLossy = true,
        .frame = {.marker = kFrameMagic, .nSize = nSampleOffset + nRows * rowSize(nWidth), .signature = kUdpSignature},
        .nLineOffset = sizeof kFrameMagic,
        .nLineSize = kUdpLineSize,
        .nSampleOffset = nSampleOffset,
        .nSampleCount = sampleCount(nWidth, nHeight)};
}

WireFormat hsFormat(int nWidth, int nHeight) {
    // The line follows the samples: at 640 x 480 it starts at 14 + 480 * 1280 = 614414, and the
    // block ends one row later, at 615694.
    const size_t nLineOffset = kHsSampleOffset + nHeight * rowSize(nWidth);
    return {.curves = CurveBlock::WithHeader,
            .frame = {.marker = kFrameMagic, .nSize = nLineOffset + rowSize(nWidth), .szSizeName = "FRAMESIZE"},
            .nLineOffset = nLineOffset,
            .nLineSize = rowSize(nWidth),
            .nSampleOffset = kHsSampleOffset,
            .nSampleCount = sampleCount(nWidth, nHeight)};
}

WireFormat port4960Format(int nWidth, int nHeight) {
    // `nLineOffset` stays 0, since the marker here is the start of the line itself.
    return {.frame = {.marker = kLineHeader, .nSize = (nHeight + 1) * rowSize(nWidth), .szSizeName = "FRAMESIZE"},
            .nLineSize = rowSize(nWidth),
            .nSampleOffset = rowSize(nWidth),
            .nSampleCount = sampleCount(nWidth, nHeight)};
}

BlockFormat parmLineFormat(int nWidth) {
    return {.marker = kLineHeader,
            .nSize = rowSize(nWidth),
            .szSizeName = "PARMLINESIZE",
            .szFoundText = "Find first parm line block"};
}
