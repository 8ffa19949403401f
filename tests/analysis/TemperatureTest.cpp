/*
 * Checks how RealTimeMeasure turns raw samples into temperatures and grey levels. A frame brings
 * its curve and parameters along, refreshRealTimeMeasureParam takes them in, and the queries then
 * answer from that state until the next refresh. Entry n of a curve stands for -40 + n / 10
 * degrees, and a sample's temperature is found by interpolating between entries. Most tests keep
 * one object through all their rows, so that state left over from an earlier frame would spoil a
 * later result.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "analysis/Fixtures.h"
#include "analysis/RealTimeMeasure.h"

using namespace ZFileAnalysis;
using namespace fixtures;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// A refused frame is not reported here; it leaves the query without an answer and so yields NaN,
// which equals no expected value.
float temperatureOf(RealTimeMeasure& measure, const StoredFrame& frame, int32_t nRaw) {
    measure.refreshRealTimeMeasureParam(frame.view());
    return measure.getRealTimeTemperatureWithY16(nRaw).value_or(NAN);
}

// One object measures all rows, so a table that outlives its parameters shows as well.
TEST(Temperature, FollowsEmissivityReflectionAndCorrections) {
    // Reflection and corrections count tenths of a degree, emissivity per cent. For 80, 250 and
    // 8500 the result is 25 + (85 - 25) / 0.8 = 100. An emissivity outside 1 to 100 counts as 100,
    // and the reflected temperature is held within the curve: INT32_MIN acts as -40, so 30 becomes
    // -40 + 70 / 0.5 = 100. The two largest corrections must be added without integer overflow.
    const struct {
        int32_t nEmiss, nReflectT, nCorrection1, nCorrection2, nRaw;
        float fExpected;
    } cases[] = {
        {100, 200, 0, 0, 3657, 36.57F},     {100, 200, 0, 0, -1234, -12.34F},
        {100, 200, 0, 0, 64302, -12.34F},  // The same sample, unsigned.
        {100, 200, 0, 0, -32768, -40},      {100, 200, 0, 0, 32767, 280},
        {100, 200, 15, 0, 3000, 31.5F},     {100, 200, 15, -40, 3000, 27.5F},
        {100, 200, 15, -40, 32767, 277.5F},  // Corrections come after the clamp.
        {50, 200, 0, 0, 3000, 40},          {50, -100, 0, 0, 3000, 70},
        {80, 250, 0, 0, 8500, 100},         {1, 200, 0, 0, 2001, 21},
        {0, 200, 0, 0, 3000, 30},           {101, 200, 0, 0, 3000, 30},
        {INT32_MIN, 200, 0, 0, 3000, 30},   {50, INT32_MIN, 0, 0, 3000, 100},
        {50, INT32_MAX, 0, 0, 15000, 20},   {100, 200, INT32_MAX, INT32_MAX, 0, 429496729.4F},
    };
    RealTimeMeasure measure;
    StoredFrame frame = uniformFrame(1, 1, 0);
    for (const auto& row : cases) {
        frame.params.emiss = row.nEmiss;
        frame.params.reflectT = row.nReflectT;
        frame.params.Correction1 = row.nCorrection1;
        frame.params.Correction2 = row.nCorrection2;
        EXPECT_FLOAT_EQ(temperatureOf(measure, frame, row.nRaw), row.fExpected) << "row " << &row - cases;
    }
}

TEST(Temperature, IsWhereTheCurveFirstReachesTheValue) {
    // In the first row 400 lies a quarter of the way from 300 to 700, at position 2.25, hence -40
    // + 0.225. On a level stretch the first entry counts, so 100 gives position 1, while 150 lies
    // at 3.5 behind it. Where the curve dips, 150 is reached only between entries 2 and 3. Values
    // beyond the curve stop at its first entry or where its highest value first occurs.
    const struct {
        std::vector<int16_t> vecCurve;
        int32_t nRaw;
        float fExpected;
    } cases[] = {
        {{0, 100, 300, 700}, 400, -39.775F},
        {{0, 100, 200, 700}, 400, -39.76F},  // Only an inner entry differs from the row before.
        {{0, 100, 100, 100, 200}, 100, -39.9F},
        {{0, 100, 100, 100, 200}, 150, -39.65F},
        {{0, 100, 0, 200}, 50, -39.95F},
        {{0, 100, 0, 200}, 150, -39.725F},
        {{0, -100, 100}, -50, -40},
        {{-100, 100, 0, 0, 0}, 500, -39.9F},
        {{-32768, 32767}, 32767, -39.9F},
    };
    RealTimeMeasure measure;
    StoredFrame frame = uniformFrame(1, 1, 0);
    for (const auto& row : cases) {
        frame.vecCurve = row.vecCurve;
        EXPECT_FLOAT_EQ(temperatureOf(measure, frame, row.nRaw), row.fExpected) << "row " << &row - cases;
    }
}

TEST(Temperature, AFrameThatCannotBeMeasuredAnswersNothing) {
    const StoredFrame good = uniformFrame(2, 1, 2500);
    // A usable curve has at least two entries and ends above its start. The last frame's -2 * -1
    // gives 2, its true number of samples, so the signs have to be checked separately.
    std::vector<StoredFrame> vecBad(7, good);
    vecBad[0].vecCurve = {};
    vecBad[1].vecCurve = {7};
    vecBad[2].vecCurve = {0, 100, 0};
    vecBad[3].vecCurve = {100, 200, 50};
    vecBad[4].vecSamples = {2500};
    vecBad[5].nWidth = 0;
    vecBad[6].nWidth = -2;
    vecBad[6].nHeight = -1;

    RealTimeMeasure measure;
    for (const StoredFrame& bad : vecBad) {
        SCOPED_TRACE(&bad - vecBad.data());
        // A good frame is measured first in each round. The refusal must then wipe it out, or the
        // queries below would go on answering from the old frame.
        ASSERT_TRUE(measure.startRealTimeMeasure("JX2", good.view()));
        EXPECT_EQ(measure.getRealTimePointTemperature(1, 0), 25.0F);

        EXPECT_FALSE(measure.refreshRealTimeMeasureParam(bad.view()));
        float matrix[2] = {7, 7};
        uint8_t levels[2] = {};
        EXPECT_FALSE(measure.getRealTimePointTemperature(0, 0));
        EXPECT_FALSE(measure.getRealTimeTemperatureWithY16(0));
        EXPECT_FALSE(measure.getRealTimeImageTemperature(matrix));
        EXPECT_FALSE(measure.getRealTimeImageMapping(levels, matrix[0], matrix[1], true));
        // A failed query leaves the caller's buffer as it was.
        EXPECT_THAT(matrix, ElementsAre(7, 7));
    }
}

TEST(Temperature, AllQueriesAgreeAndRiseWithTheSampleOnAnyCurve) {
    StoredFrame frame = uniformFrame(512, 128, 0);
    // The 512 * 128 = 65536 samples run through every int16_t value in rising order, so a sorted
    // matrix proves that temperature never falls as the sample rises.
    std::iota(frame.vecSamples.begin(), frame.vecSamples.end(), INT16_MIN);
    // The fixed seed makes each run use the same curves.
    std::mt19937 random(1);
    RealTimeMeasure measure;
    std::vector<float> vecMatrix(frame.vecSamples.size());
    // From the shortest usable curve to one with more entries than there are sample values.
    for (const size_t nLength : {2, 3, 50, 12288, 70000}) {
        frame.vecCurve.resize(nLength);
        std::generate(frame.vecCurve.begin(), frame.vecCurve.end(), [&] { return static_cast<int16_t>(random()); });
        // The ends are set because a random curve might end below its start and be refused.
        frame.vecCurve.front() = -20000;
        frame.vecCurve.back() = 20000;
        frame.params.emiss = static_cast<int32_t>(random() % 100);
        ASSERT_TRUE(measure.refreshRealTimeMeasureParam(frame.view()));
        ASSERT_TRUE(measure.getRealTimeImageTemperature(vecMatrix));

        EXPECT_TRUE(std::is_sorted(vecMatrix.begin(), vecMatrix.end()));
        for (int32_t nAt = 0; nAt < 512 * 128; ++nAt) {
            ASSERT_EQ(measure.getRealTimePointTemperature(nAt % 512, nAt / 512), vecMatrix[nAt]);
            ASSERT_EQ(measure.getRealTimeTemperatureWithY16(frame.vecSamples[nAt]), vecMatrix[nAt]);
        }
    }
    // The span is one element too short for the frame.
    EXPECT_FALSE(measure.getRealTimeImageTemperature(std::span(vecMatrix).subspan(1)));
}

TEST(Mapping, IsLinearInTemperatureOverTheSpan) {
    // The curve is four times as steep above 40 degrees: the samples are 0, 20, 40, 50 and 100 degrees.
    StoredFrame frame = makeFrame(5, 1, {0, 2000, 4000, 8000, 28000});
    frame.vecCurve.resize(1500);
    // Entry 800 is 4000, or 40 degrees. From there 8000 is 100 entries on, at 50 degrees, and
    // 28000 is 600 on, at 100 degrees. The last entry, 31960, still fits int16_t.
    for (size_t nEntry = 801; nEntry < frame.vecCurve.size(); ++nEntry) {
        frame.vecCurve[nEntry] = static_cast<int16_t>(frame.vecCurve[nEntry - 1] + 40);
    }
    RealTimeMeasure measure;
    ASSERT_TRUE(measure.refreshRealTimeMeasureParam(frame.view()));

    // Between 10 and 61 degrees, 20 gives 10 / 51 * 255 = 50, and values outside the span are
    // clamped. A span that is empty, reversed or not finite is replaced by the frame's own range
    // of 0 to 100, but the caller's two limits stay as they were. Only the automatic span writes
    // them back.
    const struct {
        bool bAutoSpan;
        float fMin, fMax, fMinAfter, fMaxAfter;
        uint8_t levels[5];
    } cases[] = {
        {true, 10, 20, 0, 100, {0, 51, 102, 128, 255}},
        {false, 10, 61, 10, 61, {0, 50, 150, 200, 255}},
        {false, 200, 300, 200, 300, {0, 0, 0, 0, 0}},
        {false, 0, 0, 0, 0, {0, 51, 102, 128, 255}},
        {false, 60, 10, 60, 10, {0, 51, 102, 128, 255}},
        {false, NAN, 10, NAN, 10, {0, 51, 102, 128, 255}},
        {false, -INFINITY, INFINITY, -INFINITY, INFINITY, {0, 51, 102, 128, 255}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(&row - cases);
        uint8_t levels[5] = {};
        float fMin = row.fMin;
        float fMax = row.fMax;
        // The maximum goes before the minimum, unlike in the table.
        ASSERT_TRUE(measure.getRealTimeImageMapping(levels, fMax, fMin, row.bAutoSpan));
        EXPECT_THAT(levels, ElementsAreArray(row.levels));
        EXPECT_THAT(fMin, testing::NanSensitiveFloatEq(row.fMinAfter));
        EXPECT_FLOAT_EQ(fMax, row.fMaxAfter);
    }
}

TEST(Mapping, ShowsAUniformFrameAsMidGrey) {
    const StoredFrame frame = uniformFrame(2, 1, 2500);
    RealTimeMeasure measure;
    measure.refreshRealTimeMeasureParam(frame.view());
    uint8_t levels[2] = {};
    float fMin = 0;
    float fMax = 0;
    // Lowest and highest are both 25 degrees, so the span has no width to divide by. The level is
    // then 128, and the limits still report 25.
    ASSERT_TRUE(measure.getRealTimeImageMapping(levels, fMax, fMin, true));
    EXPECT_THAT(levels, ElementsAre(128, 128));
    EXPECT_EQ(fMin, 25);
    EXPECT_EQ(fMax, 25);
}

}  // namespace
