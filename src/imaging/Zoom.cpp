/*
 * Enlarges a window of the frame by bilinear interpolation in integer arithmetic. The source
 * neighbours and weights are worked out once for the columns and once for the rows, and each
 * output sample then mixes four source samples. The output is written row by row without gaps.
 */
#include "imaging/Zoom.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kNoZoom = 8;
constexpr int kMaxZoom = 64;
// Weights are in sixteenths of the distance between two samples.
constexpr int kWeightUnit = 16;

/** The two source columns (or rows) that an output column lies between, and the second one's weight. */
struct Neighbours {
    int nFirst;
    int nSecond;
    int nWeight;

    // The result is 16 times too large; nesting two mixes makes it 256 times, which the caller
    // divides out.
    int mix(int nAtFirst, int nAtSecond) const { return nAtFirst * (kWeightUnit - nWeight) + nAtSecond * nWeight; }
};

int windowStart(int nSize, int nZoom, int nCenter) {
    // For 384 samples at zoom 16 the window is 192 wide: a centre of 50 starts it at 0, one of 200
    // at 104, and one of 300 at 191.
    const int nWindow = nSize * kNoZoom / nZoom;
    const int nHalf = (nWindow + 1) / 2;
    if (nCenter < nHalf) {
        return 0;
    }
    // At the far edge the window leaves one sample over, as the last one's neighbour.
    return nCenter >= nSize - nHalf ? std::max(nSize - nWindow - 1, 0) : nCenter - nHalf;
}

std::vector<Neighbours> neighboursAlong(int nSize, int nZoom, int nCenter) {
    const int nStart = windowStart(nSize, nZoom, nCenter);
    std::vector<Neighbours> vecNeighbours(nSize);
    for (int nOutput = 0; nOutput < nSize; ++nOutput) {
        // In sixteenths of a sample: output 5 at zoom 12 gives 53, which is 3 samples on with a
        // weight of 5.
        const int nPosition = nOutput * kNoZoom * kWeightUnit / nZoom;
        const int nFirst = nStart + nPosition / kWeightUnit;
        // Without zoom the last output sits on the last sample, whose neighbour would lie outside
        // the frame.
        vecNeighbours[nOutput] = {nFirst, std::min(nFirst + 1, nSize - 1), nPosition % kWeightUnit};
    }
    return vecNeighbours;
}

}  // namespace

void exLevelZoom(std::span<int16_t> destination, std::span<const int16_t> source, int nWidth, int nHeight, int nZoom,
                 int nCenterX, int nCenterY) {
    if (nWidth < 1 || nHeight < 1) {
        return;
    }
    // Also keeps the divisions by the zoom from meeting zero.
    nZoom = std::clamp(nZoom, kNoZoom, kMaxZoom);
    const std::vector<Neighbours> vecColumns = neighboursAlong(nWidth, nZoom, nCenterX);
    auto itOutput = destination.begin();
    for (const Neighbours& row : neighboursAlong(nHeight, nZoom, nCenterY)) {
        const auto upper = source.subspan(static_cast<size_t>(row.nFirst) * nWidth, nWidth);
        const auto lower = source.subspan(static_cast<size_t>(row.nSecond) * nWidth, nWidth);
        for (const Neighbours& column : vecColumns) {
            const int nWeighted = row.mix(column.mix(upper[column.nFirst], upper[column.nSecond]),
                                          column.mix(lower[column.nFirst], lower[column.nSecond]));
            *itOutput++ = static_cast<int16_t>(nWeighted / (kWeightUnit * kWeightUnit));
        }
    }
}
