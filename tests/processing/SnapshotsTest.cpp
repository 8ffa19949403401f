/*
 * Takes snapshots of made-up frames and checks what ends up in the files, what is printed and
 * which requests fail. Most tests park a snapshot request and feed the frame that answers it; one
 * builds SnapMeasureInfo directly to control the time. The decoded file is compared with the
 * records that went in.
 */
#include <bit>
#include <numeric>

#include "analysis/Snapshot.h"
#include "processing/Harness.h"
#include "processing/SnapMeasureInfo.h"

using testing::FieldsAre;

namespace {

ZFileAnalysis::SnapshotData snapshotOf(DeviceType type, const TestFrame& frame) {
    Harness deal(type, ZV_KTR_STREAM_RAW);
    deal.cfg.nPaletteIndex = 4;
    deal.open();
    // The frame is fed after the request is parked, so it is the one in the picture. A file that
    // cannot be decoded makes value() throw and so fails the test.
    EXPECT_EQ(deal.askWith<MSG_TYPE_SNAP_PICTURE_NO_CB_FULL_PATH>(frame, {{{"nData", "a.jpg"}}}), Fate::Done);
    const std::string strFile = support::readFile("a.jpg");
    return ZFileAnalysis::decodeSnapshot(std::vector<uint8_t>(strFile.begin(), strFile.end())).value();
}

// Comparing words covers fields without a name too, and a mismatch shows its position.
std::vector<int32_t> wordsOf(const Y16ParmBasicData& block) {
    std::vector<int32_t> vecWords(sizeof block / sizeof(int32_t));
    std::memcpy(vecWords.data(), &block, sizeof block);
    return vecWords;
}

TEST(Snapshots, SomeModelsRebuildTheParameterBlockAndTheOthersCopyIt) {
    TestFrame frame(variantOf(DeviceType::Jx));
    frame.at(5, 6) = 531;
    frame.at(7, 8) = -447;
    ExpertFrameInfo& records = frame.records;
    records.parmBasicData.reflectT = 111;
    records.parmBasicData.word232 = 112;
    const ZFileAnalysis::SnapshotData copied = snapshotOf(DeviceType::Jx, frame);
    EXPECT_EQ(wordsOf(copied.frame.params), wordsOf(records.parmBasicData));
    EXPECT_STREQ(copied.measureInfo.szModel, "JX");
    EXPECT_EQ(copied.measureInfo.nPaletteIndex, 4);
    // Temperatures are in tenths with the rest cut off toward zero: (531 + 200) / 20 = 36.55 gives
    // 365, and (-447 + 200) / 20 = -12.35 gives -123.
    EXPECT_THAT(copied.measureInfo.high, FieldsAre(365, 5, 6));
    EXPECT_THAT(copied.measureInfo.low, FieldsAre(-123, 7, 8));

    records.parmBasicData.Correction1 = 13;
    records.parmBasicData.Correction2 = 14;
    ParamMeasure& measure = records.paramMeasure;
    std::tie(measure.nEmiss, measure.nHumidity, measure.nDistance, measure.nAmbientTemp, measure.nKF) =
        std::tuple(95, 60, 20, -55, 40000);
    std::array<int32_t, 32> aCalibration{};
    // Word i holds 500 + i, so an expected 519 names word 19 as its source.
    std::iota(aCalibration.begin(), aCalibration.end(), 500);
    records.calcParmInfo = std::bit_cast<CalcParmInfo>(aCalibration);
    // Only the low half is used, as a signed number: 0xFFFE is -2.
    records.measureData.aLineWords1[33] = 0x1234FFFE;
    records.measureData.aLineWords2[26] = 317;
    std::vector<int32_t> vecExpected = {384, 288, 95,  0,   60,  20,  246, 246, 0,   -55, -55, 13, 14, 40000,
                                        501, 502, 503, 504, 505, 506, 519, 521, 522, 523, -2,  0,  317};
    // All words after the 27 listed are expected to be 0. The 111 and 112 set above do not appear,
    // because this model does not copy the block.
    vecExpected.resize(126);
    EXPECT_EQ(wordsOf(snapshotOf(DeviceType::Net384x288, frame).frame.params), vecExpected);
}

TEST(Snapshots, TheExifDateIsASecondEarlyButNeverWraps) {
    const basic::DataCfg cfg(variantOf(DeviceType::Jx));
    FramePack pack;
    const Y16FrameDesc frame{cfg, pack};
    EXPECT_EQ((SnapMeasureInfo{frame, {2024, 5, 18, 9, 30, 15}}.fillExifInfo().strDateTime), "2024-5-18 9:30:14");
    // Second 0 stays 0, so the minute never has to be changed.
    EXPECT_EQ((SnapMeasureInfo{frame, {2024, 5, 18, 9, 30, 0}}.fillExifInfo().strDateTime), "2024-5-18 9:30:0");
}

TEST(Snapshots, AFrameWithoutTemperaturesGivesOnlyAPlainPicture) {
    Harness deal(DeviceType::Jx, ZV_KTR_STREAM_RAW);
    TestFrame frame(deal.cfg);
    // Without a curve, samples cannot be turned into temperatures.
    frame.vecCurve.clear();
    EXPECT_EQ(deal.askWith<MSG_TYPE_SNAP_PICTURE_NO_CB>(frame, {{{"nData", "shots"}}}), Fate::Failed);
    EXPECT_EQ(deal.askWith<MSG_TYPE_SNAP_PICTURE_WITHOUT_IMG_NO_CB>(frame, {{{"nData", "shots"}}}), Fate::Failed);
    EXPECT_EQ(deal.askWith<MSG_TYPE_SNAP_PICTURE_WITHOUT_TEMP_NO_CB>(frame, {{{"nData", "shots"}}}), Fate::Done);
    deal.ask<MSG_TYPE_SET_ADJUST_LIGHT_MODE>({1});
    // Light mode 1 needs temperatures even for the plain picture, so the single file comes from
    // the request before.
    EXPECT_EQ(deal.askWith<MSG_TYPE_SNAP_PICTURE_WITHOUT_TEMP_NO_CB>(frame, {{{"nData", "shots"}}}), Fate::Failed);
    EXPECT_EQ(support::filesUnder("shots").size(), 1U);
}

TEST(Snapshots, PrintWhetherTheFileWasWritten) {
    Harness deal(DeviceType::Jx, ZV_KTR_STREAM_RAW);
    const TestFrame good(deal.cfg);
    TestFrame uncalibrated(deal.cfg);
    uncalibrated.vecCurve.clear();
    std::filesystem::create_directory("shots");
    // The printed line speaks of the picture alone. The uncalibrated frame prints success, yet its
    // request fails and no file is left. The path shots is a folder, so it cannot be opened as a
    // file.
    const struct {
        const TestFrame& frame;
        const char* szPath;
        Fate fate;
        const char* szPrinted;
    } cases[] = {
        {good, "a.jpg", Fate::Done, "Encode Successful.\n"},
        {good, "missing/a.jpg", Fate::Failed, "Couldn't open output file.\n"},
        {good, "shots", Fate::Failed, "Couldn't open output file.\n"},
        {uncalibrated, "b.jpg", Fate::Failed, "Encode Successful.\n"},
    };
    for (const auto& row : cases) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(deal.askWith<MSG_TYPE_SNAP_PICTURE_NO_CB_FULL_PATH>(row.frame, {{{"nData", row.szPath}}}), row.fate);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), row.szPrinted) << row.szPath;
    }
    EXPECT_TRUE(std::filesystem::exists("a.jpg"));
    EXPECT_FALSE(std::filesystem::exists("b.jpg"));

    // A folder that cannot be made: a snapshot into it gives up at once, while a uniform one still makes its picture
    // and then finds that its file cannot be opened.
    testing::internal::CaptureStdout();
    EXPECT_EQ(deal.askWith<MSG_TYPE_SNAP_PICTURE_NO_CB>(good, {{{"nData", "missing/shots"}}}), Fate::Failed);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    bool bShown = false;
    testing::internal::CaptureStdout();
    // Only the last folder level would be made, and its parent is missing. The callback still gets
    // the picture, because it is made before the file is opened.
    EXPECT_EQ(deal.askWith<MSG_TYPE_SNAP_PICTURE_UNIFORM>(
                  good, {"missing/shots", false, true, true, [&](const RgbFrameInfo&) { bShown = true; }}),
              Fate::Failed);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Couldn't open output file.\n");
    EXPECT_TRUE(bShown);
    EXPECT_FALSE(std::filesystem::exists("missing"));
}

}  // namespace
