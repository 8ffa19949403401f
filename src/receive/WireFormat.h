#pragma once

// How curves and frames lie in the bytes that cameras send. No format has a sequence number or a check sum: all that
// shows a frame to be whole is the place of the markers around it.

#include <bit>
#include <memory>

#include "receive/CurveTable.h"
#include "receive/ParmLine.h"
#include "runtime/Tracked.h"

static_assert(std::endian::native == std::endian::little, "samples are taken as they lie on the wire");

inline constexpr uint8_t kFrameMagic[] = {0x00, 0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x7F};

/** Blocks of one size that follow each other without a gap, each beginning with a marker. */
struct BlockFormat {
    std::span<const uint8_t> marker;
    size_t nSize = 0;
    /** What the log calls the size. Null for datagrams, whose loss is too ordinary to log. */
    const char* szSizeName = nullptr;
    /** Logged when the first marker is found, unless null. */
    const char* szFoundText = nullptr;
    /** Bytes that occur only at a block's start, unless empty. */
    std::span<const uint8_t> signature{};

    bool beginsWithMarker(std::span<const uint8_t> bytes) const;
};

/** A frame as it came, with the curves that came before it. */
struct ReceivedFrame {
    ParmLine line;
    TrackedBuffer<int16_t> samples;
    std::shared_ptr<const CurveTable> pCurves;
};

struct WireFormat {
    CurveBlock curves = CurveBlock::FiveGears;
    /** A block whose first curve falls within this many entries is refused. */
    size_t nCheckedEntries = 0;
    /** Bytes can go missing on the way, so curves may arrive shifted. */
    bool bLossy = false;
    BlockFormat frame;
    size_t nLineOffset = 0;
    size_t nLineSize = 0;
    size_t nSampleOffset = 0;
    size_t nSampleCount = 0;

    /** `bytes` holds at least one frame. */
    ReceivedFrame cutFrame(std::span<const uint8_t> bytes, std::shared_ptr<const CurveTable> pCurves) const;
};

/** Magic, a line of 1748 bytes, samples and, at 640 x 480, one more row. */
WireFormat udpFormat(int nWidth, int nHeight);
/** Magic, four bytes, samples, a line as long as a row. */
WireFormat hsFormat(int nWidth, int nHeight);
/** A line as long as a row, samples. */
WireFormat port4960Format(int nWidth, int nHeight);
/** The lines of `hsFormat` alone. */
BlockFormat parmLineFormat(int nWidth);
