#pragma once

#include <cstdint>
#include <span>

/**
 * Electronic zoom: enlarges a window around the centre to the whole frame, interpolating signed samples. `nZoom` is
 * in eighths and is held to 8 (none) to 64. The two buffers are distinct and hold `nWidth` * `nHeight` samples.
 */
void exLevelZoom(std::span<int16_t> destination, std::span<const int16_t> source, int nWidth, int nHeight, int nZoom,
                 int nCenterX, int nCenterY);
