/*
 * Writes recordings with IrzvRecorder and reads them back with StoredRecording, comparing mostly
 * the first pixel's temperature of each frame. The damage is done to copies of the file's bytes,
 * to the writing process or to the disk's free space. Several tests use the name a.irzv and need
 * it to be free when they begin, because a recorder moves on to a numbered name when its own is
 * taken.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <csignal>

#include "analysis/Fixtures.h"
#include "analysis/StoredRecording.h"

using namespace ZFileAnalysis;
using namespace fixtures;
using support::readFile;
using support::writeFile;
using testing::ElementsAre;
using testing::IsNan;
namespace fs = std::filesystem;

namespace {

/** The temperature of the first pixel of each frame; NaN where there is none. */
std::vector<float> temperaturesIn(const std::string& strPath) {
    StoredRecording recording;
    EXPECT_TRUE(recording.openRecord(strPath));
    std::vector<float> vecDegrees;
    const int32_t nFrames = recording.getRecordHeaderInfo().nFrameCount;
    for (int32_t nIndex = 0; nIndex < nFrames; ++nIndex) {
        // The result is not checked here, because a damaged frame keeps its index and should show
        // up as NaN.
        recording.setRecordIndex(nIndex);
        vecDegrees.push_back(recording.getRecordCurrFramePointTemperature(0, 0).value_or(NAN));
    }
    EXPECT_FALSE(recording.setRecordIndex(nFrames));
    EXPECT_FALSE(recording.setRecordIndex(-1));
    return vecDegrees;
}

TEST(Recording, KeepsEachFrameWithItsOwnCurveAndParameters) {
    // All samples are 3000, or 30 degrees on the full curve. Correction1 counts tenths, so 15
    // gives 31.5. On the curve {3000, 4000} the sample meets the first entry, which stands for
    // -40.
    std::vector<StoredFrame> vecFrames(4, uniformFrame(3, 2, 3000));
    vecFrames[1].params.Correction1 = 15;
    vecFrames[2].vecCurve = {};
    vecFrames[3].vecCurve = {3000, 4000};
    record("a.irzv", vecFrames);
    EXPECT_THAT(temperaturesIn("a.irzv"), ElementsAre(30, 31.5, IsNan(), -40));

    using namespace std::string_literals;
    const std::string strFile = readFile("a.irzv");
    // The header takes 1092 bytes, and each frame 520 bytes, its curve, its samples and 4 closing
    // bytes. With 12 bytes of samples per frame that is 1092 + 4 * 536 + 2 * 6402 + 4 = 16044.
    EXPECT_EQ(strFile.size(), 16044U);
    EXPECT_EQ(strFile.substr(0, 40), "VNTRIRZV\1\0\0\0WLT640\0\0\0\0\0\0\x19\0\0\0\4\0\0\0\3\0\0\0\2\0\0\0"s);
    // The header's last fields include the file size, 0x3EAC = 16044. The literal is split because
    // the F of FRAM would otherwise be read as part of the hex escape.
    EXPECT_EQ(strFile.substr(1080, 16),
              "\xAC\x3E\0\0\0\0\0\0\xEC\x6A\x18\x8E"
              "FRAM"s);
}

TEST(Recording, IsReadUpToItsLastWholeFrameAndPastADamagedOne) {
    constexpr size_t kHead = 1092;
    // A frame of one pixel: 520 + 3201 curve entries of 2 bytes + 2 + 4 = 6928.
    constexpr size_t kFrame = 6928;
    record("a.irzv", {uniformFrame(1, 1, 100), uniformFrame(1, 1, 200), uniformFrame(1, 1, 300)});
    const std::string strFile = readFile("a.irzv");

    const std::pair<size_t, std::vector<float>> cuts[] = {{kHead, {}},
                                                          {kHead + kFrame - 1, {}},
                                                          {kHead + kFrame, {1}},
                                                          {kHead + kFrame + 5, {1}},
                                                          {kHead + 3 * kFrame - 1, {1, 2}}};
    for (const auto& [nSize, vecExpected] : cuts) {
        writeFile("cut.irzv", strFile.substr(0, nSize));
        EXPECT_EQ(temperaturesIn("cut.irzv"), vecExpected) << nSize;
    }

    std::string strDamaged = strFile;
    // Just before the 4 closing bytes lies the high byte of the only sample. Unchecked, 200 would
    // become 456 and read as 4.56 degrees.
    strDamaged[kHead + 2 * kFrame - 5] ^= 1;
    writeFile("damaged.irzv", strDamaged);
    EXPECT_THAT(temperaturesIn("damaged.irzv"), ElementsAre(1, IsNan(), 3));

    // Offset 32 holds the width, which turns from 1 into 3. A damaged header costs the whole
    // recording, not just one frame.
    strDamaged[32] ^= 2;
    writeFile("damaged.irzv", strDamaged);
    EXPECT_FALSE(StoredRecording().openRecord("damaged.irzv"));
}

TEST(Recording, SurvivesTheDeathOfItsProcess) {
    // SIGKILL leaves no chance for stopRecord or a destructor, so each frame must have left the
    // process by the time recordOneFrame returns. It runs in a child process, and the parent reads
    // the file.
    const auto recordAndDie = [] {
        const StoredFrame frame = uniformFrame(64, 48, 2500);
        IrzvRecorder recorder;
        recorder.startRecord("a.irzv", headerFor(frame));
        recorder.recordOneFrame(frame.view());
        recorder.recordOneFrame(frame.view());
        std::raise(SIGKILL);
    };
    EXPECT_EXIT(recordAndDie(), testing::KilledBySignal(SIGKILL), "");
    EXPECT_THAT(temperaturesIn("a.irzv"), ElementsAre(25, 25));
}

TEST(Recording, ReportsAFullDiskAndGoesOnWhenThereIsRoomAgain) {
    TinyDisk disk;
    const IrzvHeader header = headerFor(uniformFrame(64, 48, 0));
    IrzvRecorder recorder;
    ASSERT_TRUE(recorder.startRecord("disk/a.irzv", header));
    EXPECT_EQ(recorder.recordOneFrame(uniformFrame(64, 48, 100).view()), 13070U);

    disk.fill();
    EXPECT_EQ(recorder.recordOneFrame(uniformFrame(64, 48, 200).view()), 0U);
    // The part of the failed frame that may have been written is gone again, so the next frame
    // follows directly on the first.
    EXPECT_EQ(fs::file_size("disk/a.irzv"), 1092U + 13070);
    EXPECT_FALSE(IrzvRecorder().startRecord("disk/b.irzv", header));
    fs::remove("disk/filler");
    EXPECT_EQ(recorder.recordOneFrame(uniformFrame(64, 48, 300).view()), 13070U);

    // False reports the lost frame, yet the recording is closed and its other two frames can be
    // read.
    EXPECT_FALSE(recorder.stopRecord());
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_THAT(namesIn("disk"), ElementsAre("a.irzv"));
    EXPECT_THAT(temperaturesIn("disk/a.irzv"), ElementsAre(1, 3));

    ASSERT_TRUE(recorder.startRecord("disk/c.irzv", header));
    EXPECT_TRUE(recorder.stopRecord()) << "The loss belongs to the recording before.";
}

TEST(Recording, TwoRecordersGivenOneNameKeepApart) {
    const StoredFrame cold = uniformFrame(2, 2, 100);
    const StoredFrame warm = uniformFrame(4, 1, 3000);
    IrzvRecorder first;
    IrzvRecorder second;
    ASSERT_TRUE(first.startRecord("a.irzv", headerFor(cold)));
    ASSERT_TRUE(second.startRecord("a.irzv", headerFor(warm)));
    EXPECT_FALSE(first.startRecord("b.irzv", headerFor(cold)));
    first.recordOneFrame(cold.view());
    second.recordOneFrame(warm.view());
    // Both shapes have 4 samples, so only comparing width and height with the header, 4 x 1
    // against 2 x 2, can tell them apart.
    EXPECT_EQ(second.recordOneFrame(cold.view()), 0U);
    first.recordOneFrame(cold.view());

    EXPECT_EQ(second.path(), "a_001.irzv");
    EXPECT_THAT(temperaturesIn("a.irzv"), ElementsAre(1, 1));
    EXPECT_THAT(temperaturesIn("a_001.irzv"), ElementsAre(30));
}

}  // namespace
