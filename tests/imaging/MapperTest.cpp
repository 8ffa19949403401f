/*
 * Checks how 16-bit frames become 8-bit levels and then palette colours, for each mapper class and
 * mode. levelsOf() converts a frame to a picture and turns the colours back into levels, which
 * mapped() and fingerprint() build on; staged() skips the picture and calls one stage on a
 * histogram. A mapper remembers settings between calls, so the tests make a new one wherever
 * earlier frames must not count. The expected numbers are exact, so a change in rounding anywhere
 * in the chain shows.
 */
#include <gmock/gmock.h>

#include <climits>
#include <map>
#include <random>

#include "imaging/MapperVariants.h"

namespace {

using testing::Each;
using testing::ElementsAre;
using Frame = std::vector<int16_t>;
using Image = std::vector<uint8_t>;
using Pair = std::pair<int, int>;

// The tests also pass 3, which is none of the three modes.
constexpr int kLinear = 0;
constexpr int kMixed = 1;
constexpr int kEqualized = 2;

/** The 8-bit image, read back from a picture in a palette whose colours all differ. */
Image levelsOf(Y16ToY8Mapper& mapper, const Frame& frame, int nMode, int nBrightness = 50, int nContrast = 50) {
    std::map<std::array<uint8_t, 3>, uint8_t> levelByColour;
    for (const PaletteColour& colour : *findPalette(ZV_KTR_PALETTE_SPECTRUM)) {
        // The size is taken before the colour goes in, so the first colour gets level 0 and the
        // last 255. A repeated colour would not be inserted and would shift the levels after it,
        // hence a palette whose colours all differ.
        levelByColour.emplace(std::array{colour.nBlue, colour.nGreen, colour.nRed}, levelByColour.size());
    }
    Image picture(frame.size() * 3);
    mapper.convertToRgb24(picture, frame, ZV_KTR_PALETTE_SPECTRUM, nBrightness, nContrast, nMode);
    Image image;
    for (size_t nAt = 0; nAt < picture.size(); nAt += 3) {
        // A colour that is not in the palette makes at() throw, so a wrong byte order does not
        // pass as some level.
        image.push_back(levelByColour.at({picture[nAt], picture[nAt + 1], picture[nAt + 2]}));
    }
    return image;
}

Frame backgroundAndObject(int16_t nBackground, int16_t nObject, size_t nSamples = 1000) {
    // Nine tenths are background and the last tenth is the object, 900 and 100 samples by default.
    // That puts one of each at the ends of the image, where mapped() reads them. Fewer than 10
    // samples would leave no object.
    Frame frame(nSamples, nBackground);
    std::fill(frame.end() - nSamples / 10, frame.end(), nObject);
    return frame;
}

/** The levels of the background and of the object. */
template <class Mapper>
Pair mapped(int nMode, const Frame& frame = backgroundAndObject(-192, 208)) {
    // A new mapper for each call, so neither brightness and contrast nor a measure range is
    // carried over from another check.
    Mapper mapper;
    const Image image = levelsOf(mapper, frame, nMode);
    return {image.front(), image.back()};
}

// Runs a single stage without palette, brightness or contrast. The histogram holds two different
// values, and the stage fills one level for each, the background's first.
template <class Mapper, class Stage>
Pair staged(Stage stage) {
    Y16Histogram histogram;
    // Both values lie 8192 above the samples -192 and 208 that mapped() uses, so the stages see
    // the same distance of 400.
    histogram.count(backgroundAndObject(8000, 8400));
    Mapper mapper;
    std::array<uint8_t, 2> aLevels{};
    (mapper.*stage)(aLevels, histogram);
    return {aLevels[0], aLevels[1]};
}

TEST(Mapper, StagesOnAnObjectBeforeABackground) {
    EXPECT_EQ(staged<Y16ToY8Mapper>(&Y16ToY8Mapper::stretchLinear), Pair(22, 255));
    EXPECT_EQ(staged<Y16ToY8Mapper>(&Y16ToY8Mapper::equalizeHistogram), Pair(168, 253));
    // The stage is named through the base class, yet the result differs from the 22 above: the
    // derived mapper's own behaviour must take effect even when called this way.
    EXPECT_EQ(staged<Y16ToY8MapperNet>(&Y16ToY8Mapper::stretchLinear), Pair(102, 255));
    EXPECT_EQ(staged<Y16ToY8MapperNet>(&Y16ToY8Mapper::equalizeHistogram), Pair(182, 253));
    EXPECT_EQ(staged<Y16ToY8MapperKT12A>(&Y16ToY8Mapper::stretchLinear), Pair(84, 255));
    EXPECT_EQ(staged<Y16ToY8MapperNet800x600>(&Y16ToY8MapperNet800x600::equalizeAroundPeak), Pair(20, 251));
}

TEST(Mapper, PicturesOfAnObjectBeforeABackground) {
    EXPECT_EQ(mapped<Y16ToY8Mapper>(kLinear), Pair(101, 255));
    EXPECT_EQ(mapped<Y16ToY8Mapper>(kMixed), Pair(124, 213));
    EXPECT_EQ(mapped<Y16ToY8Mapper>(kEqualized), Pair(168, 251));
    // An unknown mode gives a black image here, while the two 800x600 mappers below give the same
    // levels whatever the mode.
    EXPECT_EQ(mapped<Y16ToY8Mapper>(3), Pair(0, 0));
    EXPECT_EQ(mapped<Y16ToY8MapperNet>(kMixed), Pair(164, 251));
    EXPECT_EQ(mapped<Y16ToY8MapperKT12A>(kMixed), Pair(149, 251));
    EXPECT_EQ(mapped<Y16ToY8MapperNET384x288NOCLIPHS>(kMixed), Pair(151, 251));
    for (const int nMode : {kLinear, kMixed, kEqualized, 3}) {
        EXPECT_EQ(mapped<Y16ToY8MapperNet800x600>(nMode), Pair(20, 248));
        EXPECT_EQ(mapped<Y16ToY8MapperNet800x600HS>(nMode), Pair(1, 252));
    }
}

TEST(Mapper, AValueMayFillMoreThan65535Pixels) {
    // 307200 pixels share one value. A 16-bit counter would be left with 307200 - 4 * 65536 =
    // 45056.
    const Frame uniform(640 * 480, 3000);
    EXPECT_EQ(mapped<Y16ToY8Mapper>(kLinear, uniform), Pair(127, 127));
    EXPECT_EQ(mapped<Y16ToY8Mapper>(kMixed, uniform), Pair(90, 90));
    EXPECT_EQ(mapped<Y16ToY8Mapper>(kEqualized, uniform), Pair(126, 126));
    EXPECT_EQ(mapped<Y16ToY8MapperNet800x600>(kMixed, uniform), Pair(19, 19));
    EXPECT_EQ(mapped<Y16ToY8MapperNet800x600HS>(kMixed, uniform), Pair(0, 0));

    // 276480 pixels of background and 30720 of the object. Counted in 16 bits the background would
    // shrink to 14336 and fall behind the object. The shares are those of the small frame, so the
    // levels must be the same as well.
    const Frame clippedSky = backgroundAndObject(-192, 208, 640 * 480);
    EXPECT_EQ(mapped<Y16ToY8Mapper>(kLinear, clippedSky), Pair(101, 255));
    EXPECT_EQ(mapped<Y16ToY8MapperNet800x600HS>(kMixed, clippedSky), Pair(1, 252));
}

TEST(Mapper, SettingsOutOfRangeKeepThePreviousOnes) {
    const Frame uniform(10, 0);
    Y16ToY8Mapper mapper;
    // The brightness of 0 is taken, since a uniform frame at 50 comes out as 127 and not 2. The
    // contrast of 101 beside it is refused on its own.
    EXPECT_THAT(levelsOf(mapper, uniform, kLinear, 0, 101), Each(2));
    const Frame frame = backgroundAndObject(0, 400);
    const Image image = levelsOf(mapper, frame, kLinear, 100, 20);
    // Both values are refused, so the 100 and 20 of the call before still hold. The last line
    // shows that a contrast which is accepted does change this frame.
    EXPECT_EQ(levelsOf(mapper, frame, kLinear, INT_MIN, INT_MAX), image);
    EXPECT_NE(levelsOf(mapper, frame, kLinear, 100, 40), image);
}

TEST(Mapper, AnUnknownPaletteIsWhiteHot) {
    for (const int nPalette : {0, -1, 9, INT_MIN, INT_MAX}) {
        Image picture(6);
        Y16ToY8Mapper().convertToRgb24(picture, Frame{5, 5}, nPalette, 50, 50, kLinear);
        // A uniform frame has level 127 in linear mode, and white hot gives that level equal parts
        // of blue, green and red. At the ends it runs from 1 to 254, not from 0 to 255.
        EXPECT_THAT(picture, Each(127));
        convertY8ToRgb24(picture, Image{0, 255}, nPalette);
        EXPECT_THAT(picture, ElementsAre(1, 1, 1, 254, 254, 254));
    }
}

/**
 * A hash of 120 images in a row: narrow and wide scenes, on both sides of every place where the offsets wrap, with
 * changing settings and measure ranges, known and unknown.
 */
template <class Mapper>
uint32_t fingerprint() {
    // The tables have 12, 7 and 5 entries, numbers without a common factor, so a combination would
    // come back after 420 frames and the 120 used here all differ.
    constexpr int kSpreads[] = {3, 15, 35, 100, 130, 210, 260, 400, 513, 900, 20000, 65536};
    constexpr int kLowest[] = {0, -8300, -16500, 2000, 32700, -50, 9000};
    constexpr int kRanges[] = {3, 0, 1, 2, -1};
    // One mapper for the whole row, so settings carried from frame to frame are part of the
    // result.
    Mapper mapper;
    // The standard fixes the sequence of this generator, and the remainder is used instead of a
    // distribution, whose results may differ between libraries.
    std::minstd_rand generator(1);
    uint32_t nHash = 0;
    for (int nFrame = 0; nFrame < 120; ++nFrame) {
        const auto draw = [&] { return static_cast<int>(generator() % kSpreads[nFrame % 12]); };
        Frame frame(4000);
        for (int16_t& nSample : frame) {
            // The smaller of two draws makes low values more frequent, and it does not matter
            // which draw is made first. The cast wraps around: 32700 + 100 becomes -32736.
            nSample = static_cast<int16_t>(kLowest[nFrame % 7] + std::min(draw(), draw()));
        }
        mapper.setMeasureRange(kRanges[nFrame % 5]);
        // 96 frames are mixed and 12 each are equalized and linear, so each of the 12 spreads
        // meets every mode.
        const int nMode = nFrame < 96 ? kMixed : (nFrame < 108 ? kEqualized : kLinear);
        for (const uint8_t nLevel : levelsOf(mapper, frame, nMode, 30 + nFrame % 41, 100 - nFrame % 61)) {
            // The hash depends on the order of the levels and wraps at 32 bits. Any change to the
            // tables above, the seed or the order of the frames makes the expected numbers void.
            nHash = nHash * 31 + nLevel;
        }
    }
    return nHash;
}

// The numbers were worked out by a separate program that maps pixel by pixel, without tables.
TEST(Mapper, VariedFramesComeOutBitForBit) {
    EXPECT_EQ(fingerprint<Y16ToY8Mapper>(), 2970143041U);
    EXPECT_EQ(fingerprint<Y16ToY8MapperNet>(), 1677152535U);
    EXPECT_EQ(fingerprint<Y16ToY8MapperKT12A>(), 2133688107U);
    EXPECT_EQ(fingerprint<Y16ToY8MapperNET384x288NOCLIPHS>(), 124479608U);
    EXPECT_EQ(fingerprint<Y16ToY8MapperNet800x600>(), 2913238534U);
    EXPECT_EQ(fingerprint<Y16ToY8MapperNet800x600HS>(), 1178719673U);
}

TEST(Palettes, TheTableAsTheApplicationReceivesIt) {
    // 9 palettes of 256 colours with 4 bytes each make 9216. The fill of 0xAA would show through
    // where nothing is written, such as in the fourth byte, which has to be 0.
    Image table(9216, 0xAA);
    std::array<int, 3> aShape{};
    std::string strFormat;
    copyPaletteTable(table, aShape[0], aShape[1], aShape[2], strFormat);
    EXPECT_THAT(aShape, ElementsAre(9, 256, 4));
    EXPECT_EQ(strFormat, "bgra");

    const auto colours = [&](int nPalette, int nFirst, int nCount = 1) {
        // A palette takes 256 * 4 = 1024 bytes, so colour 11 of palette 2 starts at 2048 + 44 =
        // 2092.
        const auto itFirst = table.begin() + nPalette * 1024 + nFirst * 4;
        return Image(itFirst, itFirst + nCount * 4);
    };
    EXPECT_THAT(colours(0, 0), ElementsAre(1, 1, 1, 0));
    EXPECT_THAT(colours(2, 11), ElementsAre(59, 1, 1, 0));
    EXPECT_THAT(colours(2, 122), ElementsAre(96, 49, 227, 0));
    EXPECT_THAT(colours(4, 0), ElementsAre(231, 50, 0, 0));
    EXPECT_THAT(colours(5, 240), ElementsAre(0, 60, 253, 0));
    EXPECT_THAT(colours(7, 199), ElementsAre(22, 224, 255, 0));
    EXPECT_THAT(colours(8, 255), ElementsAre(0, 0, 223, 0));
    for (int nColour = 0; nColour < 256; ++nColour) {
        EXPECT_EQ(colours(1, nColour), colours(0, 255 - nColour));
    }
    // Some palettes share a run of colours at different places: 191 to 239 here are 127 to 175 of
    // palette 3, and 159 to 192 below are its 127 to 160.
    EXPECT_EQ(colours(5, 191, 49), colours(3, 127, 49));
    EXPECT_EQ(colours(6, 159, 34), colours(3, 127, 34));
}

}  // namespace
