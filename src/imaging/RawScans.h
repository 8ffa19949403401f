#pragma once

// Searches over a raw frame. Samples are compared and summed as signed values.

#include <cstdint>
#include <span>

#include "vantrel/records.h"

/** `nWidth` * `nHeight` samples, row after row; neither is below 1 or above 32767. */
struct RawFrameView {
    std::span<const int16_t> samples;
    int nWidth = 0;
    int nHeight = 0;

    TempRectInfo whole() const { return {0, 0, nWidth, nHeight}; }
};

struct PixelPosition {
    int16_t x = 0;
    int16_t y = 0;

    bool operator==(const PixelPosition&) const = default;
};

/**
 * Moves the corner into the image, then cuts what reaches beyond it. A width or height that ends at 0 or below
 * leaves the rectangle empty. The three scans do this themselves.
 */
void clampRectToImage(TempRectInfo& rect, int nWidth, int nHeight);

/** Ties go to the leftmost column, then to the topmost row in it. An empty rectangle gives its corner. */
PixelPosition findMaximum(const RawFrameView& frame, TempRectInfo rect);
PixelPosition findMinimum(const RawFrameView& frame, TempRectInfo rect);

/** The exact mean, cut toward zero. An empty rectangle gives its corner's sample, in line with its extremes. */
int16_t meanSample(const RawFrameView& frame, TempRectInfo rect);
