#pragma once

#include <cstdint>
#include <span>
#include <vector>

/**
 * The bytes of a JPEG file for a picture in blue, green, red; none when it cannot be encoded. They hold no
 * application segment, so the caller's can follow the first two bytes. Any thread may call this. A failure is
 * printed on standard output; a success is the caller's to print once the file is written.
 */
std::vector<uint8_t> encodeBgrAsJpeg(std::span<const uint8_t> picture, int nWidth, int nHeight);
