// The readers of snapshots and recordings, without a camera and before ZV_KTR_SDK_Init.

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <climits>
#include <fstream>
#include <future>

#include "analysis/Fixtures.h"
#include "analysis/StoredRecording.h"
#include "vantrel/vantrel.h"

using namespace fixtures;
using support::readFile;
using support::writeFile;
using testing::Each;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::FloatEq;

namespace {

/** Writes "shots/a.jpg", of 4 x 3 pixels. */
void saveScene() {
    // `create_directory` does nothing when the folder exists, so a test may save the scene
    // repeatedly. The samples run row by row in hundredths of a degree: 9000 reads back as 90 and
    // -1225 as -12.25. A failed ASSERT returns from this helper only, and the calling test goes
    // on.
    std::filesystem::create_directory("shots");
    ASSERT_TRUE(saveSnapshot("shots/a.jpg", makeFrame(4, 3,
                                                      {9000, 1000, 2000, -3000,  //
                                                       1100, 3650, -1225, 1200,  //
                                                       1300, -1225, 3650, 1400})));
}

TEST(Stored, ReadsTheSizeAPointAndTheMatrix) {
    saveScene();
    const std::string strBefore = readFile("shots/a.jpg");

    // On Linux a backslash is an ordinary file name character, so this call works only if the
    // library takes it for a separator.
    int nWidth = 0;
    int nHeight = 0;
    ASSERT_EQ(ZV_KTR_SDK_GetTempPictureDemension("shots\\a.jpg", &nWidth, &nHeight), 0);
    EXPECT_EQ(std::pair(nWidth, nHeight), std::pair(4, 3));

    // Column 3 of row 2 is the last pixel, index 2 * 4 + 3 = 11, whose sample 1400 reads as 14
    // degrees.
    float fDegrees = 0;
    ASSERT_EQ(ZV_KTR_SDK_GetPointTemperatureFromPicture("shots/a.jpg", 3, 2, &fDegrees), 0);
    EXPECT_EQ(fDegrees, 14);

    // The call is not told how long the buffer is. The picture fills 4 * 3 = 12 elements, and the
    // thirteenth keeps its 777 only if nothing is written past them.
    std::vector<float> vecMatrix(13, 777);
    ASSERT_EQ(ZV_KTR_SDK_GetGlobalTemperatureFromPicture("shots/a.jpg", vecMatrix.data()), 0);
    EXPECT_THAT(vecMatrix, ElementsAre(90, 10, 20, -30, 11, 36.5, -12.25, 12, 13, -12.25, 36.5, 14, 777));

    // Reading must leave the stored file as it was, byte for byte.
    EXPECT_EQ(readFile("shots/a.jpg"), strBefore);
}

TEST(Stored, RectanglesReportTheLastOfEqualPixels) {
    saveScene();
    PictureTempPoint maximum{};
    PictureTempPoint minimum{};
    float fAverage = 0;
    // Column 1, row 1, 3 wide, 2 high. It holds 3650, -1225, 1200 and below them -1225, 3650,
    // 1400, so both extremes occur twice and the later one counts: the maximum at (2, 2), the
    // minimum at (1, 2). The sum 7450 over 6 pixels gives 12.416667 degrees.
    ASSERT_EQ(ZV_KTR_SDK_GetRectTemperatureFromPicture("shots/a.jpg", 1, 1, 3, 2, &maximum, &minimum, &fAverage), 0);
    EXPECT_THAT(maximum, FieldsAre(36.5, 2, 2));
    EXPECT_THAT(minimum, FieldsAre(-12.25, 1, 2));
    EXPECT_THAT(fAverage, FloatEq(12.416667F));

    // This variant takes left, bottom, right and top, with right and bottom exclusive, so 1, 3, 4,
    // 1 is the same rectangle as above. It answers in hundredths and with pixel indices: (1, 2) is
    // 2 * 4 + 1 = 9. The mean drops its fraction, 1241.67 becoming 1241.
    RectTempInfoE1 info{};
    ASSERT_EQ(ZV_KTR_SDK_GetRectTemperatureFromPictureE1("shots/a.jpg", 1, 3, 4, 1, &info), 0);
    EXPECT_THAT(info, FieldsAre(-1225, 3650, 1241, 9, 10));
    // Columns 2 and 3 of rows 0 and 1 hold 2000, -3000, -1225 and 1200. Their sum -1025 over 4 is
    // -256.25, which is cut towards zero to -256.
    ASSERT_EQ(ZV_KTR_SDK_GetRectTemperatureFromPictureE1("shots/a.jpg", 2, 2, 4, 0, &info), 0);
    EXPECT_THAT(info, FieldsAre(-3000, 2000, -256, 3, 2));
}

// Adding up 480000 values of 36.57 in a float passes 2^24, where single steps are rounded, and the
// mean would drift. The exact comparison catches that. With all pixels equal, the last one, (799,
// 599), is reported as the minimum.
TEST(Stored, TheMeanOfALargeUniformPictureIsItsTemperature) {
    ASSERT_TRUE(saveSnapshot("a.jpg", uniformFrame(800, 600, 3657)));
    PictureTempPoint maximum{};
    PictureTempPoint minimum{};
    float fAverage = 0;
    ASSERT_EQ(ZV_KTR_SDK_GetRectTemperatureFromPicture("a.jpg", 0, 0, 800, 600, &maximum, &minimum, &fAverage), 0);
    EXPECT_EQ(fAverage, 36.57F);
    EXPECT_THAT(minimum, FieldsAre(36.57F, 799, 599));
}

TEST(Stored, RefusesWhatIsNotInsideThePicture) {
    saveScene();
    PictureTempPoint point{7, 7, 7};
    RectTempInfoE1 info{7, 7, 7, 7, 7};
    // A check of the pixel index alone would not do: (-1, 1) gives 1 * 4 - 1 = 3 and (4, 0) gives
    // 4, both valid indices of other pixels. The `INT_MAX` and `INT_MIN` pairs would overflow that
    // sum.
    for (const auto& [nX, nY] : {std::pair(-1, 1), {4, 0}, {0, -1}, {0, 3}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}}) {
        EXPECT_EQ(ZV_KTR_SDK_GetPointTemperatureFromPicture("shots/a.jpg", nX, nY, &point.temp), -1) << nX << "," << nY;
    }
    // These start outside, reach one past the right or lower edge (3 + 2 > 4, 2 + 2 > 3), or have
    // a zero or negative size. In the last, 1 + `INT_MAX` overflows, so a plain check of start
    // plus size against the picture could let it through.
    const int rects[][4] = {{-1, 0, 2, 2}, {0, -1, 2, 2}, {3, 0, 2, 1},   {0, 2, 1, 2},
                            {1, 1, 0, 1},  {1, 1, 1, 0},  {2, 2, -1, -1}, {1, 1, INT_MAX, INT_MAX}};
    for (const auto& [nX, nY, nW, nH] : rects) {
        EXPECT_EQ(ZV_KTR_SDK_GetRectTemperatureFromPicture("shots/a.jpg", nX, nY, nW, nH, &point, &point, &point.temp),
                  -1)
            << nX << "," << nY << " " << nW << "x" << nH;
    }
    // Read as left, bottom, right, top, this has its top at 3 and its bottom at 0, so it is
    // refused although 4 and 3 are the picture's size.
    EXPECT_EQ(ZV_KTR_SDK_GetRectTemperatureFromPictureE1("shots/a.jpg", 0, 0, 4, 3, &info), -1);
    // Right minus left, `INT_MIN` - `INT_MAX`, wraps to 1 in 32 bits and would look like a width
    // of one pixel. The edges have to be compared, not subtracted.
    EXPECT_EQ(ZV_KTR_SDK_GetRectTemperatureFromPictureE1("shots/a.jpg", INT_MAX, 1, INT_MIN, 0, &info), -1);
    // A refused call leaves its outputs alone, so the sevens outlast all the calls above.
    EXPECT_THAT(point, FieldsAre(7, 7, 7));
    EXPECT_THAT(info, FieldsAre(7, 7, 7, 7, 7));
}

TEST(Stored, ReadsTheCentreOfARecordingsFirstFrame) {
    // Odd sides give a single middle pixel: 641 / 2 = 320 and 481 / 2 = 240. It alone is warm, so
    // a neighbour would read 0 degrees, and the second frame would read 1.
    ZFileAnalysis::StoredFrame first = uniformFrame(641, 481, 0);
    first.vecSamples[240 * 641 + 320] = 3650;
    record("a.irzv", {first, uniformFrame(641, 481, 100)});
    int nX = 0;
    int nY = 0;
    float fDegrees = 0;
    ASSERT_EQ(ZV_KTR_SDK_GetTempVideoFristFrameTemp("a.irzv", &nX, &nY, &fDegrees), 0);
    EXPECT_EQ(std::tuple(nX, nY, fDegrees), std::tuple(320, 240, 36.5F));
}

/** The reads that the calling thread has made so far. */
int64_t readsOfThisThread() {
    // The counters of `thread-self` cover the calling thread alone, so reads by other threads do
    // not disturb the difference of two calls. The file consists of pairs of a name and a number,
    // and `syscr:` counts read system calls.
    std::ifstream io("/proc/thread-self/io");
    for (std::string strField; io >> strField;) {
        int64_t nValue = 0;
        io >> nValue;
        if (strField == "syscr:") {
            return nValue;
        }
    }
    ADD_FAILURE() << "no read count";
    return 0;
}

TEST(Stored, FindsTheFirstFrameOfARecordingThatRunsWithoutWalkingTheRest) {
    ZFileAnalysis::StoredFrame first = uniformFrame(1, 1, 3650);
    ZFileAnalysis::StoredFrame other = first;
    // Only the first frame carries a curve; the 20000 that follow are written without one.
    other.vecCurve.clear();
    ZFileAnalysis::IrzvRecorder recorder;
    ASSERT_TRUE(recorder.startRecord("a.irzv", headerFor(first)));
    ASSERT_GT(recorder.recordOneFrame(first.view()), 0U);
    // The recorder is never stopped before the reads below, so they meet a recording that is still
    // being written.
    for (int nFrame = 0; nFrame < 20000; ++nFrame) {
        ASSERT_GT(recorder.recordOneFrame(other.view()), 0U);
    }

    int nX = 7;
    int nY = 7;
    float fDegrees = 0;
    // The difference also takes in some reads of the counter file itself, which the limit of 100
    // leaves room for. One read for each frame would come to more than 20000.
    const int64_t nReadsBefore = readsOfThisThread();
    ASSERT_EQ(ZV_KTR_SDK_GetTempVideoFristFrameTemp("a.irzv", &nX, &nY, &fDegrees), 0);
    EXPECT_LT(readsOfThisThread() - nReadsBefore, 100);
    EXPECT_EQ(std::tuple(nX, nY, fDegrees), std::tuple(0, 0, 36.5F));

    // The count includes the first frame, 1 + 20000, so 20000 is the last valid index and 20001
    // the first refused one.
    ZFileAnalysis::StoredRecording recording;
    ASSERT_TRUE(recording.openRecord("a.irzv"));
    EXPECT_EQ(recording.getRecordHeaderInfo().nFrameCount, 20001);
    EXPECT_TRUE(recording.setRecordIndex(20000));
    EXPECT_FALSE(recording.setRecordIndex(20001));
}

TEST(Stored, RefusesEveryOtherFileWithoutHanging) {
    saveScene();
    const std::string strSnapshot = readFile("shots/a.jpg");
    // One missing byte at the end must be enough to have a snapshot refused.
    writeFile("cut.jpg", strSnapshot.substr(0, strSnapshot.size() - 1));
    writeFile("plain.jpg", plainJpeg());
    writeFile("empty", "");
    writeFile("huge", "");
    // The file claims 2^36 bytes, 64 GiB, without data being written to it. A reader that loads a
    // file before it checks it would have to take all of that in.
    std::filesystem::resize_file("huge", uint64_t{1} << 36);
    // Opening a pipe for reading normally blocks until a writer comes, and none does here.
    mkfifo("fifo", 0600);
    ZFileAnalysis::StoredFrame frame = uniformFrame(4, 3, 0);
    // The temporary recorder is gone at the end of this statement, leaving a recording that has a
    // header and no frames.
    ZFileAnalysis::IrzvRecorder().startRecord("no-frames.irzv", headerFor(frame));
    frame.vecCurve.clear();
    record("no-curve.irzv", {frame});
    // Counted once the files are made, so that only descriptors left open by the readers can
    // change the number.
    const int nDescriptors = support::descriptorCount();

    PictureTempPoint point{7, 7, 7};
    RectTempInfoE1 info{};
    for (const char* szPath : {"cut.jpg", "plain.jpg", "empty", "huge", "fifo", "no-frames.irzv", "no-curve.irzv",
                               "shots", "missing", "", "/dev/zero", static_cast<const char*>(nullptr)}) {
        // Coordinates and outputs are valid for a 4 x 3 picture, so the path alone can cause the
        // refusal. The calls share `point`, whose sevens are checked once after the loop.
        const int results[] = {
            ZV_KTR_SDK_GetTempPictureDemension(szPath, &point.x, &point.y),
            ZV_KTR_SDK_GetPointTemperatureFromPicture(szPath, 0, 0, &point.temp),
            ZV_KTR_SDK_GetGlobalTemperatureFromPicture(szPath, &point.temp),
            ZV_KTR_SDK_GetRectTemperatureFromPicture(szPath, 0, 0, 1, 1, &point, &point, &point.temp),
            ZV_KTR_SDK_GetRectTemperatureFromPictureE1(szPath, 0, 1, 1, 0, &info),
            ZV_KTR_SDK_GetTempVideoFristFrameTemp(szPath, &point.x, &point.y, &point.temp)};
        EXPECT_THAT(results, Each(-1)) << szPath;
    }
    // An intact snapshot is still no recording.
    EXPECT_EQ(ZV_KTR_SDK_GetTempVideoFristFrameTemp("shots/a.jpg", &point.x, &point.y, &point.temp), -1);
    EXPECT_THAT(point, FieldsAre(7, 7, 7));
    EXPECT_EQ(support::descriptorCount(), nDescriptors);
}

TEST(Stored, RefusesNullOutputs) {
    saveScene();
    record("a.irzv", {uniformFrame(4, 3, 0)});
    const char* szPath = "shots/a.jpg";
    PictureTempPoint point{};
    // Each call has a good file, valid coordinates and exactly one null output, so a -1 can only
    // come from that pointer.
    const int results[] = {ZV_KTR_SDK_GetTempPictureDemension(szPath, nullptr, &point.y),
                           ZV_KTR_SDK_GetTempPictureDemension(szPath, &point.x, nullptr),
                           ZV_KTR_SDK_GetPointTemperatureFromPicture(szPath, 0, 0, nullptr),
                           ZV_KTR_SDK_GetGlobalTemperatureFromPicture(szPath, nullptr),
                           ZV_KTR_SDK_GetRectTemperatureFromPicture(szPath, 0, 0, 1, 1, nullptr, &point, &point.temp),
                           ZV_KTR_SDK_GetRectTemperatureFromPicture(szPath, 0, 0, 1, 1, &point, nullptr, &point.temp),
                           ZV_KTR_SDK_GetRectTemperatureFromPicture(szPath, 0, 0, 1, 1, &point, &point, nullptr),
                           ZV_KTR_SDK_GetRectTemperatureFromPictureE1(szPath, 0, 1, 1, 0, nullptr),
                           ZV_KTR_SDK_GetTempVideoFristFrameTemp("a.irzv", nullptr, &point.y, &point.temp),
                           ZV_KTR_SDK_GetTempVideoFristFrameTemp("a.irzv", &point.x, nullptr, &point.temp),
                           ZV_KTR_SDK_GetTempVideoFristFrameTemp("a.irzv", &point.x, &point.y, nullptr)};
    EXPECT_THAT(results, Each(-1));
}

TEST(Stored, ReadersOnSeveralThreadsKeepApart) {
    const auto writeAndRead = [](int nDegrees) {
        const std::string strPicture = std::to_string(nDegrees) + ".jpg";
        const std::string strRecording = std::to_string(nDegrees) + ".irzv";
        // Every thread has its own picture width, from 18 to 48, and its own temperature, so state
        // shared between readers would show as a wrong value. The samples are 0 and `Correction1`
        // adds tenths of a degree: 10 * 20 = 200 reads as 20 degrees.
        ZFileAnalysis::StoredFrame frame = uniformFrame(8 + nDegrees, 8, 0);
        frame.params.Correction1 = 10 * nDegrees;
        ASSERT_TRUE(saveSnapshot(strPicture, frame));
        record(strRecording, {frame});
        for (int nRound = 0; nRound < 20; ++nRound) {
            PictureTempPoint centre{};
            float fCorner = 0;
            ASSERT_EQ(ZV_KTR_SDK_GetPointTemperatureFromPicture(strPicture.c_str(), 0, 0, &fCorner), 0);
            ASSERT_EQ(ZV_KTR_SDK_GetTempVideoFristFrameTemp(strRecording.c_str(), &centre.x, &centre.y, &centre.temp),
                      0);
            ASSERT_THAT((std::array{fCorner, centre.temp}), Each(nDegrees));
        }
    };
    // The destructor of a future from `std::async` waits for its thread, so the test does not end
    // before all four are done.
    std::vector<std::future<void>> vecThreads;
    for (const int nDegrees : {10, 20, 30, 40}) {
        vecThreads.push_back(std::async(std::launch::async, writeAndRead, nDegrees));
    }
}

}  // namespace

namespace {

/** Writes "shots/a.jpg" with a frame that its writer would refuse, under valid check sums. */
void saveForgedScene(const ZFileAnalysis::StoredFrame& forged) {
    // The writer would not save the forged frame, so a good one of the same size is saved first
    // and its frame block is then overwritten in place.
    const ZFileAnalysis::StoredFrame good = makeFrame(forged.nWidth, forged.nHeight, forged.vecSamples);
    // An equal number of samples and curve entries keeps the two blocks equally long, so the copy
    // below replaces the old block exactly and does not run into what follows.
    ASSERT_EQ(good.vecCurve.size(), forged.vecCurve.size());
    std::filesystem::create_directory("shots");
    ASSERT_TRUE(saveSnapshot("shots/a.jpg", good));
    std::string strFile = readFile("shots/a.jpg");
    const ZFileAnalysis::Bytes block = ZFileAnalysis::encodeFrameBlock(forged.view());
    const size_t nAt = strFile.find("FRAM");
    ASSERT_NE(nAt, std::string::npos);
    std::copy(block.begin(), block.end(), strFile.begin() + static_cast<std::ptrdiff_t>(nAt));
    writeFile("shots/a.jpg", strFile);
}

TEST(Stored, RefusesAFrameThatItsWriterRefuses) {
    const ZFileAnalysis::StoredFrame good = uniformFrame(2, 2, 2500);
    // The curve must rise: one that falls and one that stays level are both refused.
    ZFileAnalysis::StoredFrame falling = good;
    std::reverse(falling.vecCurve.begin(), falling.vecCurve.end());
    ZFileAnalysis::StoredFrame flat = good;
    std::fill(flat.vecCurve.begin(), flat.vecCurve.end(), 100);
    // The sum of two such corrections overflows an int, so each has to be checked before they are
    // added.
    ZFileAnalysis::StoredFrame hot = good;
    hot.params.Correction1 = hot.params.Correction2 = INT_MAX;
    ZFileAnalysis::StoredFrame cold = good;
    cold.params.Correction1 = cold.params.Correction2 = INT_MIN;
    // One past the limit; the frame at the end of this test has both corrections exactly at it and
    // is read.
    ZFileAnalysis::StoredFrame beyond = good;
    beyond.params.Correction2 = -10001;
    for (const auto* pForged : {&falling, &flat, &hot, &cold, &beyond}) {
        saveForgedScene(*pForged);
        float fDegrees = 7;
        int nWidth = 7;
        int nHeight = 7;
        EXPECT_EQ(ZV_KTR_SDK_GetPointTemperatureFromPicture("shots/a.jpg", 0, 0, &fDegrees), -1);
        // The size is refused too, though it is not what was forged: the reader checks the whole
        // frame before it reports any of it.
        EXPECT_EQ(ZV_KTR_SDK_GetTempPictureDemension("shots/a.jpg", &nWidth, &nHeight), -1);
        EXPECT_EQ(std::tuple(fDegrees, nWidth, nHeight), std::tuple(7, 7, 7)) << pForged - &falling;
    }

    // The limits themselves are allowed. The corrections of +1000 and -1000 degrees cancel out,
    // and the sample 2500 reads as 25.
    ZFileAnalysis::StoredFrame far = good;
    far.params.Correction1 = 10000;
    far.params.Correction2 = -10000;
    saveForgedScene(far);
    float fDegrees = 7;
    EXPECT_EQ(ZV_KTR_SDK_GetPointTemperatureFromPicture("shots/a.jpg", 0, 0, &fDegrees), 0);
    EXPECT_EQ(fDegrees, 25);
}

}  // namespace
