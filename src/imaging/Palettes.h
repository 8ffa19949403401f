#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "vantrel/constants.h"

/** Pictures are rows from the top without padding, each pixel blue, green, red. */
constexpr size_t kBytesPerPixel = 3;

struct PaletteColour {
    uint8_t nBlue;
    uint8_t nGreen;
    uint8_t nRed;
    uint8_t nAlpha;
};

constexpr int kColoursPerPalette = 256;

/** From the coldest colour to the hottest. */
using Palette = std::array<PaletteColour, kColoursPerPalette>;

/** The palettes as the application receives them. */
struct ZV_KTR_PALETTE_DATA_INFO {
    std::array<Palette, ZV_KTR_PALETTE_COUNT> palettes;
};

constexpr int kPaletteTableSize = sizeof(ZV_KTR_PALETTE_DATA_INFO);

/** Null for an index that names no palette. */
const Palette* findPalette(int nPaletteIndex);

/** Palette 0 for an index that names no palette. */
const Palette& paletteOrDefault(int nPaletteIndex);

/** Copies the table, of `kPaletteTableSize` bytes, and tells its shape. */
void copyPaletteTable(std::span<uint8_t> destination, int& nPaletteCount, int& nColoursPerPalette, int& nBytesPerColour,
                      std::string& strFormat);

/** Colours an 8-bit image. */
void convertY8ToRgb24(std::span<uint8_t> picture, std::span<const uint8_t> image, int nPaletteIndex);

/** Gives each pixel the colour that its value, read as unsigned, has in `pColours`. */
template <class Value>
void lookUpColours(std::span<uint8_t> picture, std::span<const Value> values, const PaletteColour* pColours) {
    const size_t nPixels = std::min(values.size(), picture.size() / kBytesPerPixel);
    if (nPixels == 0) {
        return;
    }
    const auto paint = [=](size_t nPixel, size_t nBytes) {
        const auto nValue = static_cast<std::make_unsigned_t<Value>>(values[nPixel]);
        std::memcpy(&picture[nPixel * kBytesPerPixel], &pColours[nValue], nBytes);
    };
    // Four bytes are one store, and the next pixel overwrites the spare one.
#pragma GCC unroll 8
    for (size_t nPixel = 0; nPixel < nPixels - 1; ++nPixel) {
        paint(nPixel, sizeof(PaletteColour));
    }
    paint(nPixels - 1, kBytesPerPixel);
}
