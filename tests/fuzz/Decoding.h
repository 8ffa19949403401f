#pragma once

// What the fuzzers of streams and of frames share.

#include "fuzz/Fuzzer.h"
#include "receive/PullerKind.h"

inline constexpr PullerKind kPullerKinds[] = {
    PullerKind::Jx2,        PullerKind::Jx,           PullerKind::Net640x480,    PullerKind::Kt12b384x288,
    PullerKind::Net800x600, PullerKind::Net640x480Hs, PullerKind::Kt17a384x288Hs};

/** Takes a frame through the decoder as a puller does; nothing for one that it refuses. */
inline std::optional<FramePack> decodeFrame(FrameDecoder& decoder, ReceivedFrame&& frame,
                                            const std::optional<CalcParmInfo>& calibration) {
    if (!decoder.accepts(frame.line)) {
        return std::nullopt;
    }
    decoder.selectCurve(frame);
    return decoder.decode(std::move(frame), calibration);
}

/** A parameter line of `nSize` bytes that reports range 0 and gear 1. */
inline Bytes goodLine(size_t nSize) {
    Bytes line(std::begin(kLineHeader), std::end(kLineHeader));
    line.resize(nSize);
    line[ParmLine::kGear.nOffset] = 1 << ParmLine::kGear.nFirst;
    return line;
}

/** Five short curves in the newer families' block. */
inline Bytes goodHeadedCurves() {
    std::vector<WireCurve> vecCurves;
    for (int nGear = 1; nGear <= 5; ++nGear) {
        vecCurves.push_back({nGear / 3, nGear, {-9000, -100 * nGear, 100 * nGear, 9000}});
    }
    return headedCurves(vecCurves);
}
