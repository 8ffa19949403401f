/*
 * Feeds packets of an encoded test video to the recorder and judges the resulting files from
 * outside, with ffprobe, ffmpeg or a look at their bytes. Each test names packets by index, so it
 * can say exactly which of them a file must hold. Key frames come at packets 0, 10 and 20, and the
 * expected picture counts rest on that spacing. The tests write to relative paths in the working
 * directory, and the one for a full disk also needs the right to mount a tmpfs.
 */
#include <sys/mount.h>
#include <sys/stat.h>

#include <csignal>

#include "TestVideo.h"
#include "imaging/AviRecorderMin.h"
#include "support/OwnLog.h"

namespace {

namespace fs = std::filesystem;
using support::countInLog;
using support::readFile;

class AviRecorder : public testing::Test {
protected:
    // Hands over the packets from nFrom up to, but not including, nTo.
    void feed(size_t nFrom, size_t nTo) {
        for (size_t i = nFrom; i < nTo; ++i) {
            m_recorder.writePacket(m_vecPackets.at(i));
        }
    }

    /**
     * Codec, width, height, frame rate and the number of pictures that can be decoded. A transport stream lists its
     * stream twice, the last time on its own.
     */
    static std::string probe(const std::string& strPath) {
        return support::runCommand(
                   "ffprobe -v error -count_frames -of csv=p=0 -show_entries "
                   "stream=codec_name,width,height,r_frame_rate,nb_read_frames file:" +
                   strPath + " 2>&1 | tail -n 1")
            .strOutput;
    }

    void expectHolds(const std::string& strPath, size_t nFrom, size_t nTo) const {
        std::string strExpected;
        for (size_t i = nFrom; i < nTo; ++i) {
            strExpected.append(m_vecPackets[i].begin(), m_vecPackets[i].end());
        }
        // Copying without decoding gives back the stored packets, and -copyinkf keeps even those
        // before the first key frame, which ffmpeg would otherwise drop. EXPECT_TRUE keeps the
        // binary data out of a failure's message.
        EXPECT_TRUE(runFfmpeg("-i file:" + strPath + " -c copy -copyinkf -map 0 -f data") == strExpected) << strPath;
    }

    const std::vector<Bytes> m_vecPackets = encodeVideo("testsrc2=384x288", 40);
    AviRecorderMin m_recorder;
};

TEST_F(AviRecorder, StoresThePacketsAsTheyAreWithRateAndIndex) {
    // Leftovers of this older file behind the new index would show up as extra key flags below.
    support::writeFile("a.avi", std::string(1'000'000, 'x'));
    m_recorder.setFrameRate(12);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(m_recorder.open("a.avi", 384, 288));
    feed(0, 1);
    EXPECT_EQ(m_recorder.byteCount(), std::ssize(m_vecPackets[0]));
    // An empty packet must leave no trace: the file is still expected to have 12 pictures and 12
    // index entries.
    m_recorder.writePacket({});
    feed(1, 12);
    EXPECT_TRUE(m_recorder.close());
    EXPECT_FALSE(m_recorder.close());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    EXPECT_EQ(probe("a.avi"), "h264,384,288,12/1,12\n");
    expectHolds("a.avi", 0, 12);
    const std::string strFile = readFile("a.avi");
    std::string strKeyFlags;
    // The chunk's name and size take 8 bytes and an entry's own chunk name 4 more, so the first
    // flags are at offset 12. Entries are 16 bytes long, and 0x10 in the lowest byte marks a key
    // frame.
    for (size_t nAt = strFile.rfind("idx1") + 12; nAt < strFile.size(); nAt += 16) {
        strKeyFlags += strFile[nAt] == 0x10 ? 'K' : '-';
    }
    EXPECT_EQ(strKeyFlags, "K---------K-");
}

TEST_F(AviRecorder, ARecordingStartedBetweenKeyFramesBeginsAtTheLastOne) {
    feed(0, 14);
    // Packets 10 to 13 are already past, yet belong in the file: with 14 to 16 they make the 7
    // pictures expected below. Opening the next file ends this one, and that one goes back to
    // packet 10 as well, for 10 pictures.
    ASSERT_TRUE(m_recorder.open("between.avi", 384, 288));
    feed(14, 17);
    ASSERT_TRUE(m_recorder.open("between.mp4", 384, 288));
    feed(17, 20);
    // The next packet is itself a key frame, so nothing from 10 to 19 may be put before it.
    ASSERT_TRUE(m_recorder.open("at.avi", 384, 288));
    feed(20, 23);
    // Packets 20 to 22 would otherwise be put at the start of the next file.
    m_recorder.forgetStream();
    ASSERT_TRUE(m_recorder.open("reopened.avi", 384, 288));
    feed(28, 32);
    ASSERT_TRUE(m_recorder.close());

    EXPECT_EQ(probe("between.avi"), "h264,384,288,25/1,7\n");
    EXPECT_EQ(probe("between.mp4"), "h264,384,288,25/1,10\n");
    expectHolds("at.avi", 20, 23);
    const std::string strReopened = readFile("reopened.avi");
    const auto holds = [&](const Bytes& vecPacket) {
        return strReopened.find(std::string(vecPacket.begin(), vecPacket.end())) != std::string::npos;
    };
    EXPECT_FALSE(holds(m_vecPackets[22]));
    EXPECT_TRUE(holds(m_vecPackets[28]));
}

TEST_F(AviRecorder, AContinuationTakesTheFirstFreeName) {
    support::writeFile("x.y_001.avi", "taken");
    ASSERT_TRUE(m_recorder.open("x.y.avi", 384, 288));
    feed(0, 10);
    ASSERT_TRUE(m_recorder.openContinuation("x.y.avi", 384, 288));
    EXPECT_EQ(m_recorder.fileName(), "x.y_002.avi");
    EXPECT_EQ(m_recorder.byteCount(), 0);
    feed(10, 15);
    // A failed continuation has still ended the file before it, which keeps its five packets.
    EXPECT_FALSE(m_recorder.openContinuation("missing/x.avi", 384, 288));
    EXPECT_FALSE(m_recorder.isOpen());

    EXPECT_EQ(readFile("x.y_001.avi"), "taken");
    expectHolds("x.y.avi", 0, 10);
    expectHolds("x.y_002.avi", 10, 15);
}

TEST_F(AviRecorder, APathIsAlwaysOneLocalFile) {
    ASSERT_EQ(mkfifo("fifo.avi", 0600), 0);
    // Opening a FIFO for writing normally waits for a reader, and a listening address waits for a
    // caller, so a recorder that passed these on unchecked could hang here.
    for (const char* szPath : {"missing/a.avi", "tcp://127.0.0.1:9/a.avi?listen&a.avi", "fifo.avi"}) {
        EXPECT_FALSE(m_recorder.open(szPath, 384, 288)) << szPath;
    }
    ASSERT_TRUE(support::settleOwnLog());
    EXPECT_EQ(support::copiesInLog("Error : avio_open2()"), 3);

    for (const char* szPath : {"notes.unknown", "notes", "notes.m3u8", "notes%d.jpg", "notes.wav"}) {
        support::writeFile(szPath, "kept");
        EXPECT_FALSE(m_recorder.open(szPath, 384, 288)) << szPath;
        EXPECT_EQ(readFile(szPath), "kept");
    }
    ASSERT_TRUE(support::settleOwnLog());
    // The log counts these lines and those above by their kind, whatever call failed.
    EXPECT_EQ(support::copiesInLog("ERROR! Error : "), 8);
    EXPECT_EQ(countInLog("ERROR! Error : avformat_alloc_output_context2()"), 5);

    // FFmpeg would take this for its pipe protocol; here it has to be an ordinary file name.
    ASSERT_TRUE(m_recorder.open("pipe:1.avi", 384, 288));
    feed(0, 3);
    ASSERT_TRUE(m_recorder.close());
    expectHolds("pipe:1.avi", 0, 3);
}

TEST_F(AviRecorder, AFullDiskFailsTheCloseAndKeepsWhatFitted) {
    fs::create_directory("disk");
    ASSERT_EQ(mount("tmpfs", "disk", "tmpfs", 0, "size=64k"), 0);
    const int nDescriptors = support::descriptorCount();
    ASSERT_TRUE(m_recorder.open("disk/a.avi", 384, 288));
    feed(0, 40);
    EXPECT_FALSE(m_recorder.close());
    EXPECT_FALSE(m_recorder.isOpen());
    EXPECT_GT(countInLog("Error : av_write_frame()"), 0);
    // At least 10 pictures fitted, but not all 40.
    EXPECT_THAT(probe("disk/a.avi"), testing::ContainsRegex("h264,384,288,25/1,[1-3][0-9]\n"));

    EXPECT_FALSE(m_recorder.open("disk/b.avi", 384, 288));
    EXPECT_FALSE(m_recorder.openContinuation("disk/a.avi", 384, 288));
    // The failed attempts must not leave an empty file beside the first recording.
    EXPECT_EQ(std::distance(fs::directory_iterator("disk"), {}), 1);
    EXPECT_LE(support::descriptorCount(), nDescriptors + 1);  // the log

    // This frees the space, and the same recorder must work again after its failures.
    fs::remove("disk/a.avi");
    ASSERT_TRUE(m_recorder.open("disk/b.avi", 384, 288));
    feed(0, 2);
    EXPECT_TRUE(m_recorder.close());
    EXPECT_EQ(umount("disk"), 0);
}

TEST_F(AviRecorder, AKilledProcessLeavesEveryPacketInEachContainerThatItTakes) {
    for (const char* szPath : {"killed.avi", "killed.mp4", "killed.mov", "killed.ts", "killed.flv"}) {
        // The block runs in a child process. SIGKILL lets no destructor run and no buffer be
        // flushed, so all 13 packets must have left the process before it, in a file that is
        // readable without being closed.
        EXPECT_EXIT(
            {
                m_recorder.open(szPath, 384, 288);
                feed(0, 13);
                std::raise(SIGKILL);
            },
            testing::KilledBySignal(SIGKILL), "");
        EXPECT_EQ(probe(szPath), "h264,384,288,25/1,13\n") << szPath;
    }
    for (const char* szPath :
         {"other.mkv", "other.m4v", "other.3gp", "other.nut", "other.asf", "other.mpg", "other.h264"}) {
        EXPECT_FALSE(m_recorder.open(szPath, 384, 288)) << szPath;
        // A container that is refused must not leave a file behind.
        EXPECT_FALSE(fs::exists(szPath)) << szPath;
    }
}

}  // namespace
