/*
 * Checks the scans of raw 16-bit frames, namely clamped rectangles, extremes and means, and the
 * zoom that enlarges a part of a frame. Small frames are written out so that the answer can be
 * read off, large ones are there for sums and widths that outgrow narrow types. The zoom is fed
 * with frames whose samples are their own coordinates, so its output tells where each pixel came
 * from.
 */
#include <gmock/gmock.h>

#include <climits>

#include "imaging/RawScans.h"
#include "imaging/Zoom.h"

namespace {

using testing::ElementsAre;
using Frame = std::vector<int16_t>;

TEST(RawScans, RectanglesAreClampedIntoTheImage) {
    // The corner is moved into the image first, without shortening the size: -20 with a width of
    // 50 becomes 0 with 50. Then corner plus size is kept between 1 and the image's size, so a
    // negative size may remain: 5 with -10 becomes 5 with -4.
    const std::pair<TempRectInfo, std::array<int, 4>> kCases[] = {
        {{10, 20, 30, 40}, {10, 20, 30, 40}},
        {{380, 280, 100, 100}, {380, 280, 4, 8}},
        {{-20, -1, 50, 5}, {0, 0, 50, 5}},
        {{0, 0, 0, -7}, {0, 0, 1, 1}},
        {{5, 1, -10, 0}, {5, 1, -4, 0}},
        {{384, 32767, 1, 9}, {383, 287, 1, 1}},
        {{5, 5, INT_MAX, INT_MAX}, {5, 5, 379, 283}},
        {{-32768, 5, INT_MIN, INT_MIN}, {0, 5, 1, -4}},
    };
    for (auto [rect, aExpected] : kCases) {
        clampRectToImage(rect, 384, 288);
        EXPECT_EQ((std::array<int, 4>{rect.x, rect.y, rect.width, rect.height}), aExpected);
    }
}

TEST(RawScans, ExtremesAreSignedAndTiesGoLeftThenUp) {
    // The 9 stands at (2, 0), (4, 0), (1, 1) and (1, 2). The leftmost column wins and then the
    // upper row, which gives (1, 1), although a scan by rows meets (2, 0) first. An empty
    // rectangle answers with its own corner.
    const Frame samples = {
        0, 0, 9,  -5, 9,   //
        0, 9, 0,  0,  -5,  //
        0, 9, -5, 0,  0,   //
        0, 0, -5, 0,  0,   //
    };
    const RawFrameView frame{samples, 5, 4};
    const struct {
        TempRectInfo rect;
        PixelPosition maximum;
        PixelPosition minimum;
    } kCases[] = {
        {frame.whole(), {1, 1}, {2, 2}},  //
        {{3, 0, INT_MAX, 99}, {4, 0}, {3, 0}}, {{1, 2, 2, 2}, {1, 2}, {2, 2}},
        {{3, 2, 2, 2}, {3, 2}, {3, 2}},  // all equal
        {{2, 1, 3, 0}, {2, 1}, {2, 1}},  // empty
    };
    for (const auto& [rect, maximum, minimum] : kCases) {
        EXPECT_EQ(findMaximum(frame, rect), maximum);
        EXPECT_EQ(findMinimum(frame, rect), minimum);
    }
}

TEST(RawScans, ExtremesInAVeryWideFrame) {
    Frame samples(2500 * 2, 0);
    // The same maximum stands at (1030, 1) and (2100, 0), both beyond column 1024; the one further
    // left wins although it is in the lower row.
    samples[2500 + 1030] = samples[2100] = INT16_MAX;
    samples.back() = INT16_MIN;
    const RawFrameView frame{samples, 2500, 2};
    EXPECT_EQ(findMaximum(frame, frame.whole()), (PixelPosition{1030, 1}));
    EXPECT_EQ(findMinimum(frame, frame.whole()), (PixelPosition{2499, 1}));
}

TEST(RawScans, MeansAreExactAndCutTowardZero) {
    for (const int16_t nSample : {-32768, -1, 3001, 32767}) {
        // 480000 samples of 32767 add up to 15728160000, far more than 32 bits hold.
        const Frame uniform(800 * 600, nSample);
        EXPECT_EQ(meanSample({uniform, 800, 600}, {0, 0, 800, 600}), nSample);
    }
    const Frame samples = {100, 1, 2, 100, -1, -2};
    // The means are 1.5 and -1.5 and lose their fraction toward zero. The 100s lie just left of
    // the rectangles and would show at once if they were counted. The last rectangle is empty and
    // gives the sample at its corner.
    EXPECT_EQ(meanSample({samples, 3, 2}, {1, 0, 9, 1}), 1);
    EXPECT_EQ(meanSample({samples, 3, 2}, {1, 1, 9, 9}), -1);
    EXPECT_EQ(meanSample({samples, 3, 2}, {2, 1, -9, 0}), -2);
}

/** Zooms a frame of 384x288 whose samples are 16 times their column or their row, so that they show the source. */
std::array<Frame, 2> zoomedCoordinates(int nZoom, int nCenterX, int nCenterY) {
    std::array<Frame, 2> aZoomed;
    for (const int nAxis : {0, 1}) {
        Frame source(384 * 288);
        for (size_t nAt = 0; nAt < source.size(); ++nAt) {
            // In sixteenths of a pixel, so that positions between two samples stay whole numbers.
            // The largest, 16 * 383 = 6128, fits a sample easily.
            source[nAt] = static_cast<int16_t>(16 * (nAxis == 0 ? nAt % 384 : nAt / 384));
        }
        aZoomed[nAxis].resize(source.size());
        exLevelZoom(aZoomed[nAxis], source, 384, 288, nZoom, nCenterX, nCenterY);
    }
    return aZoomed;
}

TEST(Zoom, TheWindowFollowsTheCentreAndStaysInsideTheFrame) {
    // Zoom 16 shows 192 x 144 samples, so the centre 192, 144 gives the corner 96, 72. The corner
    // goes no further than 191, not 192: the last pixel then lies at 191 + 191.5 = 382.5 and still
    // has column 383 to interpolate with.
    const struct {
        int nZoom, nCenterX, nCenterY;
        int nLeft, nTop, nSixteenthsPerPixel;
    } kCases[] = {
        {16, 192, 144, 96, 72, 8}, {32, 192, 144, 144, 108, 4},       {100, 192, 144, 168, 126, 2},
        {16, 380, 10, 191, 0, 8},  {16, 288, 215, 191, 143, 8},       {16, INT_MIN, INT_MAX, 0, 143, 8},
        {3, 192, 144, 0, 0, 16},   {32, INT_MAX, INT_MIN, 287, 0, 4}, {INT_MIN, INT_MAX, INT_MAX, 0, 0, 16},
    };
    for (const auto& [nZoom, nCenterX, nCenterY, nLeft, nTop, nStep] : kCases) {
        const auto [columns, rows] = zoomedCoordinates(nZoom, nCenterX, nCenterY);
        for (int nAt = 0; nAt < 384 * 288; ++nAt) {
            // Stops at the first wrong pixel, as one wrong corner would otherwise report each of
            // the 110592.
            ASSERT_EQ(columns[nAt], 16 * nLeft + nAt % 384 * nStep) << nZoom << " at " << nCenterX;
            ASSERT_EQ(rows[nAt], 16 * nTop + nAt / 384 * nStep) << nZoom << " at " << nCenterY;
        }
    }
}

TEST(Zoom, SamplesAreInterpolatedAsSigned) {
    Frame zoomed(4, 7);
    // A frame without rows leaves the output as it was.
    exLevelZoom(zoomed, Frame{32767, -32768, -3, 0}, 4, 0, 16, 0, 0);
    EXPECT_THAT(zoomed, ElementsAre(7, 7, 7, 7));
    exLevelZoom(zoomed, Frame{32767, -32768, -3, 0}, 4, 1, 16, 0, 0);
    // The window starts at column 0 and moves by half a sample. Between 32767 and -32768 lies
    // -0.5, cut to 0, and between -32768 and -3 lies -16385.5, cut to -16385. Read as unsigned,
    // the first mean would be 32767.
    EXPECT_THAT(zoomed, ElementsAre(32767, 0, -32768, -16385));
}

}  // namespace
