/*
 * Checks the readings that queries give for frames whose samples were chosen by hand. A TestFrame
 * is filled and packed first, measureRealTime takes the pack, and only then are the getters asked;
 * Measured does these steps in its constructor. The expected numbers fit temperature = sample / 20
 * + 10, so that a sample of 400 reads 30 degrees, and an untouched sample reads 20. The last test
 * hands its queries on to an analyser, frame by frame.
 */
#include "processing/Harness.h"

using testing::AllOf;
using testing::Each;
using testing::FieldsAre;
using testing::FloatNear;
using testing::Ge;
using testing::Le;

namespace {

/** A camera's queries on one frame. */
struct Measured {
    // Members are initialised in the order of their declaration, so cfg is complete when queries
    // takes its device class from it.
    Measured(DeviceType type, const TestFrame& frame)
        : cfg(variantOf(type)), pack(frame.pack()), queries(cfg.strDeviceClass) {
        queries.measureRealTime({cfg, pack});
    }

    basic::DataCfg cfg;
    FramePack pack;
    TemperatureQueries queries;
};

auto isPoint(int nX, int nY, float fTemp) {
    return FieldsAre(nX, nY, FloatNear(fTemp, 0.001F));
}

TEST(Temperatures, PointsAndRectanglesAreMovedIntoTheFrame) {
    TestFrame frame(variantOf(DeviceType::Jx));
    frame.at(0, 287) = 400;
    frame.at(49, 5) = 600;
    frame.at(50, 5) = 800;
    frame.at(383, 0) = -300;
    Measured measured(DeviceType::Jx, frame);
    TemperatureQueries& queries = measured.queries;

    // A point outside is read at the nearest pixel, here (0, 287), but keeps the coordinates it
    // came with.
    PointTempInfo point{-5, 10000, 0};
    EXPECT_TRUE(queries.getPointTemperature(point));
    EXPECT_THAT(point, isPoint(-5, 10000, 30));
    // The left edge is moved to 0 before the width is applied, so columns 0 to 49 are searched.
    // Fifty columns counted from -20 would miss (49, 5), and one column more would find the 50
    // degrees at (50, 5).
    EXPECT_TRUE(queries.getRectHighTemperature({-20, 0, 50, INT32_MAX}, point));
    EXPECT_THAT(point, isPoint(49, 5, 40));
    EXPECT_TRUE(queries.getRectLowTemperature({500, -1, 1, 1}, point));
    EXPECT_THAT(point, isPoint(383, 0, -5));
    // Columns 382 and 383 are left: (20 - 5) / 2 = 7.5. An average has no place, so the
    // coordinates become 0.
    EXPECT_TRUE(queries.getRectAverageTemperature({382, 0, 100, 1}, point));
    EXPECT_THAT(point, isPoint(0, 0, 7.5));
    // A negative width still covers the pixel it starts from.
    EXPECT_TRUE(queries.getRectAverageTemperature({49, 5, -10, 1}, point));
    EXPECT_THAT(point, isPoint(0, 0, 40));
}

TEST(Temperatures, TheSummaryLeavesOutItsRightColumnAndBottomRow) {
    TestFrame frame(variantOf(DeviceType::Jx));
    frame.at(49, 59) = 535;
    frame.at(10, 20) = -445;
    frame.at(50, 30) = frame.at(30, 60) = 2000;
    Measured measured(DeviceType::Jx, frame);

    RectTempInfoE1 info{};
    // Columns 10 to 49 and rows 20 to 59 count, although the larger row is given first. The 1600
    // samples add up to 1598 * 200 + 535 - 445 = 319690; their mean of 199.8 is cut to 199, which
    // reads 19.95 degrees. Places are row * 384 + column, so the lowest is at 20 * 384 + 10 =
    // 7690.
    EXPECT_TRUE(measured.queries.getRectTemperatureInfoE1(10, 60, 50, 20, info));
    EXPECT_THAT(info, FieldsAre(-1225, 3675, 1995, 7690, 22705));
    EXPECT_TRUE(measured.queries.getRectTemperatureInfoE1(10, 20, INT32_MIN, 20, info));
    EXPECT_THAT(info, FieldsAre(-1225, -1225, -1225, 7690, 7690));
    // Of two equal highest samples the later one in row order is named: 60 * 384 + 30 = 23070, not
    // 30 * 384 + 50 = 11570.
    EXPECT_TRUE(measured.queries.getRectTemperatureInfoE1(-1, INT32_MAX, INT32_MAX, -1, info));
    EXPECT_THAT(info, FieldsAre(-1225, 11000, 2000, 7690, 23070));
}

TEST(Temperatures, AFrameWithoutACurveGivesNoneAndWritesNothing) {
    TestFrame frame(variantOf(DeviceType::Jx2));
    frame.vecCurve.clear();
    Measured measured(DeviceType::Jx2, frame);

    // Starting from nonzero values exposes a getter that clears its output before it fails.
    PointTempInfo point{1, 2, 3};
    EXPECT_FALSE(measured.queries.getPointTemperature(point));
    EXPECT_FALSE(measured.queries.getHighTemperature(point));
    EXPECT_FALSE(measured.queries.getAverageTemperature(point));
    EXPECT_THAT(point, isPoint(1, 2, 3));
    RectTempInfoE1 info{1, 2, 3, 4, 5};
    EXPECT_FALSE(measured.queries.getRectTemperatureInfoE1(0, 9, 9, 0, info));
    EXPECT_THAT(info, FieldsAre(1, 2, 3, 4, 5));
    std::vector<float> vecMatrix(384 * 288, 7);
    EXPECT_FALSE(measured.queries.getImageTemperature(vecMatrix.data()));
    EXPECT_THAT(vecMatrix, Each(7));
}

TEST(Temperatures, JitterStaysWithinATenthAndLeavesTheHostsGeneratorAlone) {
    // The seed is set again once its first draw is known. A single std::rand() inside the queries
    // would use that draw up, and the comparison at the end would fail.
    std::srand(1);
    const int nFirstDraw = std::rand();
    std::srand(1);
    Measured measured(DeviceType::Jx2, TestFrame(variantOf(DeviceType::Jx2)));

    std::set<float> readings;
    for (int i = 0; i < 2000; ++i) {
        PointTempInfo point{};
        measured.queries.getPointTemperature(point);
        readings.insert(point.temp);
    }
    EXPECT_GE(readings.size(), 10U);
    EXPECT_THAT(readings, Each(AllOf(Ge(20.0F), Le(20.1F))));

    std::vector<float> vecFirst(384 * 288);
    std::vector<float> vecSecond(384 * 288);
    measured.queries.getImageTemperature(vecFirst.data());
    measured.queries.getImageTemperature(vecSecond.data());
    EXPECT_THAT(vecFirst, Each(AllOf(Ge(20.0F), Le(20.1F))));
    EXPECT_FALSE(vecFirst == vecSecond);
    // Each image starts one step further in the jitter: pixel i of the second has what pixel i + 1
    // of the first had, and the last pixel has what the first one had.
    std::rotate(vecFirst.begin(), vecFirst.begin() + 1, vecFirst.end());
    EXPECT_TRUE(vecFirst == vecSecond);

    EXPECT_EQ(std::rand(), nFirstDraw);
}

TEST(Temperatures, TwoCamerasMadeTogetherJitterDifferently) {
    const TestFrame frame(variantOf(DeviceType::Jx2));
    Measured first(DeviceType::Jx2, frame);
    Measured second(DeviceType::Jx2, frame);
    const auto fnReadings = [](Measured& measured) {
        std::vector<float> vecReadings;
        for (int i = 0; i < 40; ++i) {
            PointTempInfo point{};
            measured.queries.getPointTemperature(point);
            vecReadings.push_back(point.temp);
        }
        return vecReadings;
    };
    EXPECT_NE(fnReadings(first), fnReadings(second));

    std::vector<float> vecFirst(384 * 288);
    std::vector<float> vecSecond(384 * 288);
    first.queries.getImageTemperature(vecFirst.data());
    second.queries.getImageTemperature(vecSecond.data());
    EXPECT_NE(vecFirst, vecSecond);
}

TEST(Temperatures, TheAnalysersMarkersFollowEveryTwentiethFrame) {
    const basic::DataCfg cfg(variantOf(DeviceType::NetHs));
    TestFrame frame(cfg);
    RgbAndMeasureData& data = frame.records.measureData;
    std::tie(data.nAnalyseMode, data.nRectX, data.nRectY, data.nRectW, data.nRectH) = std::tuple(2, 10, 20, 2, 1);
    // Hot, but outside the rectangle, so it must not become the highest marker.
    frame.at(0, 0) = 5000;
    TemperatureQueries queries(cfg.strDeviceClass);
    Analyser analyser;
    for (int nFrame = 0; nFrame <= 20; ++nFrame) {
        // The pixel warms by one degree a frame, from 30 to 50. Markers taken at frame 0 have to
        // stay until frame 20, when the average becomes (50 + 20) / 2 = 35.
        frame.at(11, 20) = static_cast<int16_t>(400 + 20 * nFrame);
        FramePack pack = frame.pack();
        queries.measureRealTime({cfg, pack});
        analyser.takeFrame({cfg, pack}, queries);
        EXPECT_THAT(analyser.markers(), testing::Optional(FieldsAre(isPoint(11, 20, nFrame < 20 ? 30 : 50),
                                                                    isPoint(10, 20, 20), nFrame < 20 ? 25 : 35)));
    }
    analyser.forgetStream();
    EXPECT_FALSE(analyser.markers());
}

}  // namespace
