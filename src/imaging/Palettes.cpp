/*
 * Builds the colour palettes at compile time from a few anchor colours each, and hands them out by
 * index, as a whole table, or applied to an 8-bit image. `interpolate` fills the entries between
 * anchors, `makeTable` joins the results into `kTable`, and the functions at the end only read
 * that table. They therefore share no changing state and need no lock or order of calls.
 */
#include "imaging/Palettes.h"

#include <algorithm>

namespace {

// Entry `nIndex` of a palette has exactly this colour. A list must ascend strictly, as two equal
// indices would make `interpolate` divide by zero, and must run from 0 to 255, as entries beyond
// its ends would stay black.
struct Anchor {
    int nIndex;
    int nBlue;
    int nGreen;
    int nRed;
};

// clang-format off
constexpr Anchor kWhiteHot[] = {{0, 1, 1, 1}, {255, 254, 254, 254}};
constexpr Anchor kBlackHot[] = {{0, 254, 254, 254}, {255, 1, 1, 1}};
constexpr Anchor kIron[] = {
    {0, 1, 1, 1}, {22, 116, 0, 1}, {93, 155, 0, 189}, {122, 96, 49, 227}, {141, 14, 82, 244}, {157, 16, 109, 255},
    {223, 15, 223, 255}, {243, 164, 255, 255}, {255, 254, 254, 254}};
constexpr Anchor kRainbow[] = {
    {0, 65, 32, 1}, {31, 255, 65, 0}, {63, 60, 160, 0}, {96, 0, 255, 132}, {127, 0, 254, 254}, {191, 0, 0, 255},
    {223, 251, 0, 253}, {255, 254, 254, 254}};
constexpr Anchor kBlueRed[] = {
    {0, 231, 50, 0}, {32, 255, 108, 43}, {111, 149, 255, 149}, {191, 42, 160, 255}, {224, 1, 78, 254},
    {240, 0, 38, 220}, {255, 1, 0, 164}};
constexpr Anchor kTealRed[] = {
    {0, 1, 1, 1}, {87, 128, 128, 33}, {191, 0, 254, 254}, {240, 0, 60, 253}, {255, 0, 0, 223}};
constexpr Anchor kSpectrum[] = {
    {0, 132, 0, 0}, {31, 254, 0, 0}, {95, 255, 255, 0}, {159, 0, 254, 254}, {223, 0, 0, 255}, {255, 0, 0, 127}};
constexpr Anchor kRainbowHc[] = {
    {0, 63, 32, 64}, {31, 225, 63, 224}, {63, 255, 32, 32}, {95, 241, 240, 19}, {143, 0, 160, 0}, {179, 15, 230, 225},
    {191, 18, 254, 255}, {199, 22, 224, 255}, {223, 32, 32, 255}, {255, 254, 254, 254}};
constexpr Anchor kRedHot[] = {{0, 1, 1, 1}, {179, 254, 254, 254}, {220, 155, 156, 254}, {255, 0, 0, 223}};
// clang-format on

/** Straight lines from anchor to anchor, rounded to the nearest. */
constexpr Palette interpolate(std::span<const Anchor> anchors) {
    Palette palette{};
    for (size_t nAnchor = 1; nAnchor < anchors.size(); ++nAnchor) {
        const Anchor& from = anchors[nAnchor - 1];
        const Anchor& to = anchors[nAnchor];
        const int nSteps = to.nIndex - from.nIndex;
        // Both ends are included, so an inner anchor is written twice, with the same colour each
        // time.
        for (int nStep = 0; nStep <= nSteps; ++nStep) {
            const auto mix = [=](int nFrom, int nTo) {
                // Half the divisor is added before dividing. Blue in `kIron` goes from 1 at entry
                // 0 to 116 at entry 22, so entry 11 gets (1 * 11 + 116 * 11 + 11) / 22 = 59.
                return static_cast<uint8_t>((nFrom * (nSteps - nStep) + nTo * nStep + nSteps / 2) / nSteps);
            };
            palette[from.nIndex + nStep] = {mix(from.nBlue, to.nBlue), mix(from.nGreen, to.nGreen),
                                            mix(from.nRed, to.nRed), 0};
        }
    }
    return palette;
}

// A palette's place in this list is the index that `findPalette` takes, so reordering changes what
// callers get. The copy at the end puts rainbow entries 127 to 175 over teal-red entries 191 to
// 239; entry 240 keeps its own anchor.
constexpr ZV_KTR_PALETTE_DATA_INFO makeTable() {
    ZV_KTR_PALETTE_DATA_INFO table{{interpolate(kWhiteHot), interpolate(kBlackHot), interpolate(kIron),
                                    interpolate(kRainbow), interpolate(kBlueRed), interpolate(kTealRed),
                                    interpolate(kSpectrum), interpolate(kRainbowHc), interpolate(kRedHot)}};
    // Teal-red goes from yellow towards red through the very colours of the rainbow.
    std::copy_n(&table.palettes[ZV_KTR_PALETTE_RAINBOW][127], 49, &table.palettes[ZV_KTR_PALETTE_TEAL_RED][191]);
    return table;
}

constexpr ZV_KTR_PALETTE_DATA_INFO kTable = makeTable();
// Nine palettes of 256 colours with four bytes each. Padding or another palette would change the
// layout that `copyPaletteTable` gives out.
static_assert(kPaletteTableSize == 9216);

}  // namespace

// The pointer leads into constant data, so it stays valid and the caller frees nothing.
const Palette* findPalette(int nPaletteIndex) {
    return nPaletteIndex >= 0 && nPaletteIndex < ZV_KTR_PALETTE_COUNT ? &kTable.palettes[nPaletteIndex] : nullptr;
}

const Palette& paletteOrDefault(int nPaletteIndex) {
    const Palette* pPalette = findPalette(nPaletteIndex);
    return pPalette != nullptr ? *pPalette : kTable.palettes[ZV_KTR_PALETTE_WHITE_HOT];
}

void copyPaletteTable(std::span<uint8_t> destination, int& nPaletteCount, int& nColoursPerPalette, int& nBytesPerColour,
                      std::string& strFormat) {
    // A destination that is too small gets only the beginning of the table, while the counts below
    // still describe the whole.
    std::copy_n(reinterpret_cast<const uint8_t*>(&kTable), std::min(destination.size(), sizeof kTable),
                destination.begin());
    nPaletteCount = ZV_KTR_PALETTE_COUNT;
    nColoursPerPalette = kColoursPerPalette;
    nBytesPerColour = sizeof(PaletteColour);
    // The order of the fields in `PaletteColour`. The fourth byte is 0 in each entry, so it cannot
    // serve as an opacity.
    strFormat = "bgra";
}

void convertY8ToRgb24(std::span<uint8_t> picture, std::span<const uint8_t> image, int nPaletteIndex) {
    // The shorter of the two buffers decides how many pixels are coloured.
    lookUpColours(picture, image, paletteOrDefault(nPaletteIndex).data());
}
