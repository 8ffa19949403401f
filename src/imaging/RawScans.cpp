/*
 * Finds the highest, lowest and mean sample in a rectangle of a raw frame. Each scan works on its
 * own copy of the rectangle and first clamps it to the image, so the corner can be read even when
 * nothing else is left. The two searches share `findExtreme` and differ only in the comparison
 * they pass.
 */
#include "imaging/RawScans.h"

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>

namespace {

void clampAxis(int16_t& nStart, int32_t& nLength, int nLimit) {
    // The start is settled first, because the length is then measured from the moved start.
    nStart = static_cast<int16_t>(std::clamp<int>(nStart, 0, std::max(nLimit - 1, 0)));
    // In 64 bits, as start plus length may exceed 32. With a limit of 640, start 600 and length
    // 100 end at 699, so the length becomes 40. Start 5 and length -10 end at -6, and the length
    // becomes -4, which is still empty.
    const int64_t nLast = int64_t{nStart} + nLength - 1;
    if (nLast < 0) {
        nLength = 1 - nStart;
    } else if (nLast >= nLimit) {
        nLength = nLimit - nStart;
    }
}

bool isEmpty(const TempRectInfo& rect) {
    return rect.width <= 0 || rect.height <= 0;
}

const int16_t* sampleAt(const RawFrameView& frame, int x, int y) {
    return &frame.samples[static_cast<size_t>(y) * frame.nWidth + x];
}

/**
 * Folds the rows into the extreme of each column. That reads memory in order, vectorises, and takes the same time
 * whatever the scene; only the winning column is then searched for its row.
 */
template <class Beats>
PixelPosition findExtreme(const RawFrameView& frame, TempRectInfo rect, Beats beats) {
    clampRectToImage(rect, frame.nWidth, frame.nHeight);
    PixelPosition best{rect.x, rect.y};
    if (isEmpty(rect)) {
        return best;
    }

    constexpr int kStripWidth = 1024;
    std::array<int16_t, kStripWidth> aColumns;
    // The corner's sample is the first to beat, so if nothing beats it, `best` is already right.
    int16_t nBest = *sampleAt(frame, rect.x, rect.y);
    for (int nLeft = rect.x; nLeft < rect.x + rect.width; nLeft += kStripWidth) {
        const int nColumns = std::min(kStripWidth, rect.x + rect.width - nLeft);
        // Each strip starts from the best so far, so a column changes only where it is strictly
        // better. An equal value further right therefore never takes the place of an earlier one.
        aColumns.fill(nBest);
        for (int y = rect.y; y < rect.y + rect.height; ++y) {
            const int16_t* pRow = sampleAt(frame, nLeft, y);
            for (int nColumn = 0; nColumn < nColumns; ++nColumn) {
                aColumns[nColumn] = beats(pRow[nColumn], aColumns[nColumn]) ? pRow[nColumn] : aColumns[nColumn];
            }
        }
        for (int nColumn = 0; nColumn < nColumns; ++nColumn) {
            if (beats(aColumns[nColumn], nBest)) {
                nBest = aColumns[nColumn];
                best.x = static_cast<int16_t>(nLeft + nColumn);
            }
        }
    }
    // The winning column does contain `nBest`, and the first match from the top is the topmost.
    // The bound keeps the search inside the rectangle.
    while (best.y < rect.y + rect.height - 1 && *sampleAt(frame, best.x, best.y) != nBest) {
        ++best.y;
    }
    return best;
}

}  // namespace

void clampRectToImage(TempRectInfo& rect, int nWidth, int nHeight) {
    clampAxis(rect.x, rect.width, nWidth);
    clampAxis(rect.y, rect.height, nHeight);
}

PixelPosition findMaximum(const RawFrameView& frame, TempRectInfo rect) {
    return findExtreme(frame, rect, std::greater<int16_t>());
}

PixelPosition findMinimum(const RawFrameView& frame, TempRectInfo rect) {
    return findExtreme(frame, rect, std::less<int16_t>());
}

int16_t meanSample(const RawFrameView& frame, TempRectInfo rect) {
    clampRectToImage(rect, frame.nWidth, frame.nHeight);
    if (isEmpty(rect)) {
        return *sampleAt(frame, rect.x, rect.y);
    }
    int64_t nSum = 0;
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        const int16_t* pRow = sampleAt(frame, rect.x, y);
        // One row fits 32 bits: at most 32767 samples of magnitude 32768 stay below 2^31. Only the
        // total over the rows needs 64.
        nSum += std::accumulate(pRow, pRow + rect.width, int32_t{0});
    }
    return static_cast<int16_t>(nSum / (int64_t{rect.width} * rect.height));
}
