/*
 * Records raw frames and video packets through a Harness and then checks the files on disk, the
 * fate of the stop request and the log. Each raw frame carries its own top left temperature, so
 * reading a file back tells exactly which frames it holds. Size and duration limits are set so low
 * or so high that a few frames are enough to reach a new file or a deletion. The tests work with
 * relative paths and count whole folders, so they rely on starting in an empty directory.
 */
#include <sys/resource.h>

#include <csignal>

#include "analysis/StoredRecording.h"
#include "imaging/TestVideo.h"
#include "processing/Harness.h"
#include "support/OwnLog.h"

namespace fs = std::filesystem;
using support::countInLog;
using support::filesUnder;
using testing::ElementsAre;

namespace {

/** Two frames of 384 x 288 pass the first limit, and any video the second. */
constexpr RecordingLimits kSmallFiles{.nMaxIrzvBytes = 300000, .nMaxAviBytes = 0, .tooShort = Milliseconds(-1)};

/** The top left temperature of each frame. */
std::vector<float> temperaturesIn(const std::string& strPath) {
    ZFileAnalysis::StoredRecording recording;
    EXPECT_TRUE(recording.openRecord(strPath));
    std::vector<float> vecTemps;
    // Ends at the first index the recording refuses, which is one past its last frame. A
    // temperature that cannot be read shows up as 0, so tests feed other values.
    for (int nFrame = 0; recording.setRecordIndex(nFrame); ++nFrame) {
        vecTemps.push_back(recording.getRecordCurrFramePointTemperature(0, 0).value_or(0));
    }
    return vecTemps;
}

void feedDegrees(Harness& deal, std::initializer_list<int> degrees) {
    TestFrame frame(deal.cfg);
    for (const int nDegrees : degrees) {
        // Only this sample changes between frames; 2 degrees becomes 20 * 2 - 200 = -160.
        frame.at(0, 0) = static_cast<int16_t>(20 * nDegrees - 200);
        deal.feed(frame);
    }
}

/** Has a packet and a frame of the given temperature arrive while no file may grow. */
void withoutDiskSpace(Harness& deal, const Bytes& vecPacket, int nDegrees) {
    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    // Only the soft limit drops to 0. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    const rlimit noSpace{0, usual.rlim_max};
    // The default action of SIGXFSZ ends the process. Ignored, it leaves the write to fail with an
    // error, which is what the recording has to cope with. It must be ignored before the limit is
    // lowered.
    const auto fnUsualHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &noSpace);
    deal.postPacket(vecPacket);
    feedDegrees(deal, {nDegrees});
    // The limit holds for the whole process, so it may be lifted only after the packet and the
    // frame have been handled.
    deal.settle();
    setrlimit(RLIMIT_FSIZE, &usual);
    std::signal(SIGXFSZ, fnUsualHandler);
}

// One frame has 384 * 288 * 2 = 221184 bytes of samples and two have 442368, so the limit of
// 300000 is passed by the second frame of each file. Frames 2 to 7 therefore fill three files,
// while 1 and 8 lie outside the recording.
TEST(Recordings, ARawRecordingGoesOnInNewFilesWithoutLosingAFrame) {
    Harness deal(DeviceType::Jx, ZV_KTR_STREAM_RAW, kSmallFiles);
    deal.cfg.nY16Fps = 12;
    deal.cfg.nPaletteIndex = 3;
    // The new frame rate and palette index reach the processing object only with the configuration
    // that open() posts.
    deal.open();
    feedDegrees(deal, {1});
    ASSERT_EQ(deal.ask<MSG_TYPE_START_RECORD>({"raw"}), Fate::Done);
    feedDegrees(deal, {2, 3, 4, 5, 6, 7});
    EXPECT_EQ(deal.ask<MSG_TYPE_STOP_RECORD>(), Fate::Done);
    feedDegrees(deal, {8});

    const std::vector<std::string> vecFiles = filesUnder("raw");
    ASSERT_EQ(vecFiles.size(), 3U);
    EXPECT_THAT(temperaturesIn(vecFiles[0]), ElementsAre(2, 3));
    EXPECT_THAT(temperaturesIn(vecFiles[1]), ElementsAre(4, 5));
    EXPECT_THAT(temperaturesIn(vecFiles[2]), ElementsAre(6, 7));

    ZFileAnalysis::StoredRecording recording;
    recording.openRecord(vecFiles[2]);
    const ZFileAnalysis::IrzvHeader& header = recording.getRecordHeaderInfo();
    EXPECT_EQ(std::tie(header.nFrameRate, header.nWidth, header.nHeight, header.nPaletteIndex),
              std::tuple(12, 384, 288, 3));
    EXPECT_STREQ(header.szModel, "JX");
    EXPECT_STREQ(header.szComment, "comment info");
}

TEST(Recordings, AVideoGoesOnUnderFreeNames) {
    // keyint=1 makes every picture a key frame, so each packet can be decoded without the others,
    // even at the start of a new file.
    const std::vector<Bytes> vecPackets = encodeVideo("testsrc=size=384x288", 3, "-x264-params keyint=1:aud=1");
    fs::create_directory("video");
    // Takes the first numbered name, so the recording has to step over it to a_002 and leave its
    // content alone.
    support::writeFile("video/a_001.avi", "someone else's");
    Harness deal(DeviceType::Jx, ZV_KTR_STREAM_H264, kSmallFiles);
    ASSERT_EQ(deal.ask<MSG_TYPE_START_RECORD_AVI>({"video\\a.avi"}), Fate::Done);
    for (const Bytes& packet : vecPackets) {
        deal.postPacket(packet);
    }
    EXPECT_EQ(deal.ask<MSG_TYPE_STOP_RECORD_AVI>(), Fate::Done);
    // Comes after the stop and must not add a file.
    deal.postPacket(vecPackets[0]);
    deal.settle();

    EXPECT_THAT(filesUnder("video"),
                ElementsAre("video/a.avi", "video/a_001.avi", "video/a_002.avi", "video/a_003.avi"));
    EXPECT_EQ(support::readFile("video/a_001.avi"), "someone else's");
    for (const std::string strFile : {"a.avi", "a_002.avi", "a_003.avi"}) {
        // Gray output has one byte per pixel, so 384 * 288 bytes mean exactly one picture in each
        // file.
        EXPECT_EQ(runFfmpeg("-i video/" + strFile + " -pix_fmt gray -f rawvideo").size(), 384U * 288) << strFile;
    }
}

TEST(Recordings, OneThatCannotGoOnEndsAndItsStopFails) {
    const Bytes vecPacket = encodeVideo("testsrc=size=384x288", 1).at(0);
    fs::create_directory("out");
    Harness deal(DeviceType::Jx, ZV_KTR_STREAM_BOTH, kSmallFiles);
    // One round fills both files: a single packet passes the video limit of 0 bytes, and two
    // frames pass the raw one.
    const auto feedBoth = [&] {
        deal.postPacket(vecPacket);
        feedDegrees(deal, {1, 2});
    };
    ASSERT_EQ(deal.ask<MSG_TYPE_START_RECORD>({"out/raw"}), Fate::Done);
    ASSERT_EQ(deal.ask<MSG_TYPE_START_RECORD_AVI>({"out/a.avi"}), Fate::Done);
    feedBoth();
    // With the folder gone, the files that the second round needs cannot be made. The third round
    // runs with the folder back and shows that an ended recording does not pick up again.
    fs::rename("out", "moved");
    feedBoth();
    fs::rename("moved", "out");
    feedBoth();

    EXPECT_EQ(filesUnder("out").size(), 2U);
    // A running raw recording refuses a palette change, so success here proves that it ended
    // before its stop was asked for.
    EXPECT_EQ(deal.ask<MSG_TYPE_SET_PALETTE>({1}), Fate::Done);
    EXPECT_EQ(deal.ask<MSG_TYPE_STOP_RECORD>(), Fate::Failed);
    EXPECT_EQ(deal.ask<MSG_TYPE_STOP_RECORD_AVI>(), Fate::Failed);
}

TEST(Recordings, OneThatLostAFrameStillGoesOnInANewFileAndItsStopFails) {
    const Bytes vecPacket = encodeVideo("testsrc=size=384x288", 1).at(0);
    fs::create_directory("video");
    Harness deal(DeviceType::Jx, ZV_KTR_STREAM_BOTH, kSmallFiles);
    ASSERT_EQ(deal.ask<MSG_TYPE_START_RECORD>({"raw"}), Fate::Done);
    ASSERT_EQ(deal.ask<MSG_TYPE_START_RECORD_AVI>({"video/a.avi"}), Fate::Done);

    // Frame 1 and the first packet are lost, which both stops must report although everything
    // after them is written.
    withoutDiskSpace(deal, vecPacket, 1);

    deal.postPacket(vecPacket);
    deal.postPacket(vecPacket);
    feedDegrees(deal, {2, 3, 4, 5, 6});
    EXPECT_EQ(deal.ask<MSG_TYPE_STOP_RECORD>(), Fate::Failed);
    EXPECT_EQ(deal.ask<MSG_TYPE_STOP_RECORD_AVI>(), Fate::Failed);
    // The first video file took no packet, so it was removed.
    EXPECT_EQ(filesUnder("video").size(), 2U);
    ASSERT_EQ(filesUnder("raw").size(), 3U);
    // Frames 2 to 6 at two per file fill two files and leave 6 alone in the third.
    EXPECT_THAT(temperaturesIn(filesUnder("raw")[2]), ElementsAre(6));

    // The failure belongs to the old recordings; new ones start and stop normally.
    ASSERT_EQ(deal.ask<MSG_TYPE_START_RECORD>({"raw"}), Fate::Done);
    ASSERT_EQ(deal.ask<MSG_TYPE_START_RECORD_AVI>({"video/b.avi"}), Fate::Done);
    EXPECT_EQ(deal.ask<MSG_TYPE_STOP_RECORD>(), Fate::Done);
    EXPECT_EQ(deal.ask<MSG_TYPE_STOP_RECORD_AVI>(), Fate::Done);
}

TEST(Recordings, ShortOnesAreDeletedWhicheverWayTheyEnd) {
    Harness deal(DeviceType::Jx, ZV_KTR_STREAM_BOTH, {.tooShort = std::chrono::hours(1)});
    // The raw start goes first because it makes the folder that the video file is put in. Finding
    // exactly two files also shows that those of the round before are gone.
    const auto startBoth = [&](const std::string& strName) {
        EXPECT_EQ(deal.ask<MSG_TYPE_START_RECORD>({"out"}), Fate::Done);
        EXPECT_EQ(deal.ask<MSG_TYPE_START_RECORD_AVI>({"out/" + strName}), Fate::Done);
        EXPECT_EQ(filesUnder("out").size(), 2U);
    };
    startBoth("replaced.avi");
    // Starting again replaces the running recordings, which ends them like a stop would.
    startBoth("stopped.avi");
    EXPECT_EQ(deal.ask<MSG_TYPE_STOP_RECORD>(), Fate::Done);
    EXPECT_EQ(deal.ask<MSG_TYPE_STOP_RECORD_AVI>(), Fate::Done);
    startBoth("closed.avi");
    deal.ask<MSG_TYPE_CLOSE_STREAM>();
    EXPECT_EQ(deal.ask<MSG_TYPE_START_RECORD>({"out"}), Fate::Failed);
    EXPECT_EQ(deal.ask<MSG_TYPE_START_RECORD_AVI>({"out/no-stream.avi"}), Fate::Failed);
    deal.open();
    startBoth("reopened.avi");
    deal.open();
    startBoth("logged-out.avi");
    deal.logout();

    EXPECT_THAT(filesUnder("out"), testing::IsEmpty());
    // The log counts these lines by their kind, whichever file they name.
    ASSERT_TRUE(support::settleOwnLog());
    // Five rounds with one raw and one video file each give 10 deletions, 5 of them raw.
    EXPECT_EQ(support::copiesInLog("] , video too short."), 10);
    EXPECT_EQ(countInLog(".irzv] , video too short."), 5);
    EXPECT_EQ(countInLog("Remove avi [out/logged-out.avi] , video too short."), 1);
    EXPECT_EQ(countInLog("ERROR!"), 0);
}

TEST(Recordings, ShortOnesAreDeletedAlsoWhenTheirStopFails) {
    const Bytes vecPacket = encodeVideo("testsrc=size=384x288", 1).at(0);
    Harness deal(DeviceType::Jx, ZV_KTR_STREAM_BOTH, {.tooShort = std::chrono::hours(1)});
    ASSERT_EQ(deal.ask<MSG_TYPE_START_RECORD>({"out"}), Fate::Done);
    ASSERT_EQ(deal.ask<MSG_TYPE_START_RECORD_AVI>({"out/a.avi"}), Fate::Done);
    // One packet and one frame are written properly first, so the files are deleted for their
    // short duration and not for being empty.
    deal.postPacket(vecPacket);
    feedDegrees(deal, {1});

    withoutDiskSpace(deal, vecPacket, 2);

    EXPECT_EQ(deal.ask<MSG_TYPE_STOP_RECORD>(), Fate::Failed);
    EXPECT_EQ(deal.ask<MSG_TYPE_STOP_RECORD_AVI>(), Fate::Failed);
    EXPECT_THAT(filesUnder("out"), testing::IsEmpty());
    EXPECT_EQ(countInLog(".irzv] , video too short."), 1);
    EXPECT_EQ(countInLog("Remove avi [out/a.avi] , video too short."), 1);
}

TEST(Recordings, OnesWithoutAFrameAreDeletedHoweverLongTheyRan) {
    const Bytes vecPacket = encodeVideo("testsrc=size=384x288", 1).at(0);
    // The default limit of -1 ms lets no duration count as too short, so whatever is deleted here
    // is deleted for being empty.
    Harness deal(DeviceType::Jx, ZV_KTR_STREAM_BOTH);
    for (const bool bWithFrames : {false, true}) {
        ASSERT_EQ(deal.ask<MSG_TYPE_START_RECORD>({"out"}), Fate::Done);
        ASSERT_EQ(deal.ask<MSG_TYPE_START_RECORD_AVI>({"out/a.avi"}), Fate::Done);
        if (bWithFrames) {
            deal.postPacket(vecPacket);
            feedDegrees(deal, {1});
        }
        EXPECT_EQ(deal.ask<MSG_TYPE_STOP_RECORD>(), Fate::Done);
        EXPECT_EQ(deal.ask<MSG_TYPE_STOP_RECORD_AVI>(), Fate::Done);
        EXPECT_EQ(filesUnder("out").size(), bWithFrames ? 2U : 0U);
    }
    // Only the round without frames deletes its files, though the log gives the same reason as for
    // short ones.
    EXPECT_EQ(countInLog(".irzv] , video too short."), 1);
    EXPECT_EQ(countInLog("Remove avi [out/a.avi] , video too short."), 1);
}

TEST(Recordings, ARawRecordingPinsPaletteAndFrameRate) {
    Harness deal(DeviceType::Jx, ZV_KTR_STREAM_RAW);
    ASSERT_EQ(deal.ask<MSG_TYPE_START_RECORD>({"raw"}), Fate::Done);
    // A start that finds no folder leaves the running recording alone.
    EXPECT_EQ(deal.ask<MSG_TYPE_START_RECORD>({"no/parent"}), Fate::Failed);
    // Refused by the recording that the failed start left running.
    EXPECT_EQ(deal.ask<MSG_TYPE_SET_PALETTE>({1}), Fate::Failed);
    EXPECT_EQ(deal.countSent(MSG_TYPE_UPDATE_PALETTE_INDEX), 0);
    EXPECT_EQ(deal.ask<MSG_TYPE_SET_Y16_FRAME_RATE>({5}), Fate::Failed);
    EXPECT_EQ(deal.ask<MSG_TYPE_SET_BRIGHTNESS>({5}), Fate::Done);
    EXPECT_EQ(deal.ask<MSG_TYPE_STOP_RECORD>(), Fate::Done);
    // Passed on once nothing is recording; the harness does not answer this request, so it stays
    // at that.
    EXPECT_EQ(deal.ask<MSG_TYPE_SET_Y16_FRAME_RATE>({5}), Fate::PassedOn);
}

}  // namespace
