/*
 * Runs the puller against a simulated camera and watches what reaches its two callbacks, one for
 * packets and one for going online or offline. A puller is made, its stream opened, and only then
 * is receiving started; destroying it has to end its work. The callbacks add to the fixture's
 * members under a lock, and the tests wait on these with time limits or count lines in the log.
 * Stalls, restarts, silent cameras and pictures too large to decode are played through.
 */
#include "receive/H264Puller.h"

#include <gmock/gmock.h>

#include <atomic>
#include <mutex>

#include "imaging/H264Decoder.h"
#include "sim/Camera.h"
#include "support/OwnLog.h"
#include "support/Support.h"

namespace {

using support::countInLog;
using support::waitUntil;

constexpr char kNewerUrl[] = "rtsp://%s:8554/video";
constexpr char kOlderUrl[] = "rtsp://%s:8557/PSIA/Streaming/channels/2?videoCodecType=H.264";

class H264Puller : public testing::Test {
protected:
    struct Report {
        Clock::time_point time;
        bool bOnline;
    };

    void make(const char* szUrl) {
        m_pPuller.emplace(
            "127.0.0.2", szUrl,
            [this](std::span<const uint8_t> packet) {
                const std::lock_guard lock(m_mtx);
                m_strStream.append(packet.begin(), packet.end());
                ++m_nPackets;
            },
            [this](bool bOnline) {
                const std::lock_guard lock(m_mtx);
                m_vecReports.push_back({Clock::now(), bOnline});
            });
    }

    void start(const char* szUrl) {
        make(szUrl);
        // Opening is tried repeatedly, as the camera may not answer at once.
        ASSERT_TRUE(waitUntil([&] { return m_pPuller->openStream(); }));
        m_pPuller->startRecvStream();
    }

    bool reports(bool bOnline) {
        return waitUntil([&] {
            const std::lock_guard lock(m_mtx);
            // Looks at the latest report, as an earlier one may have the wanted state from before
            // the change under test.
            return !m_vecReports.empty() && m_vecReports.back().bOnline == bOnline;
        });
    }

    bool delivers() {
        // Counts from the present number, so packets that came before the call prove nothing.
        const int nEnough = m_nPackets + 15;
        return waitUntil([&] { return m_nPackets >= nEnough; });
    }

    std::mutex m_mtx;
    std::string m_strStream;
    std::atomic<int> m_nPackets = 0;
    std::vector<Report> m_vecReports;
    // Declared last and so destroyed first, while the lock and the containers that its callbacks
    // use still exist.
    std::optional<basic::H264Puller> m_pPuller;
};

TEST_F(H264Puller, HandsOnOnePictureAPacketAndLeavesNothingBehind) {
    const sim::Camera camera({.nType = 1, .bRtsp = true});
    make(kNewerUrl);
    // This type of camera does not serve the newer path, so opening has to fail and leave its line
    // in the log.
    EXPECT_FALSE(m_pPuller->openStream());
    EXPECT_EQ(countInLog("could not open input file [rtsp://127.0.0.2:8554/video]"), 1);
    m_pPuller.reset();

    // Counted while the camera runs and no puller exists, so a difference later on is the puller's
    // own.
    const int nThreads = support::threadCount();
    const int nDescriptors = support::descriptorCount();
    start(kOlderUrl);
    ASSERT_TRUE(delivers());
    m_pPuller.reset();
    EXPECT_TRUE(waitUntil([&] { return support::threadCount() == nThreads; }));
    EXPECT_EQ(support::descriptorCount(), nDescriptors);

    // The puller is gone, so the stream can be read without the lock. As many frames as packets
    // means one picture in each; error output is merged in, so a damaged stream fails the
    // comparison too.
    support::writeFile("stream.h264", m_strStream);
    EXPECT_EQ(support::runCommand("ffprobe -v error -count_frames -of csv=p=0 -show_entries "
                                  "stream=width,height,nb_read_frames stream.h264 2>&1")
                  .strOutput,
              "384,288," + std::to_string(m_nPackets) + "\n");
}

TEST_F(H264Puller, ReportsAStallOrARestartAndComesBackByItself) {
    sim::Camera camera({.nType = 11, .bRtsp = true});
    start(kNewerUrl);
    ASSERT_TRUE(reports(true));

    camera.setStalled(true);
    ASSERT_TRUE(reports(false));
    EXPECT_GE(countInLog("H264Puller operation abort for 2000ms time out."), 1);
    camera.setStalled(false);
    ASSERT_TRUE(reports(true));

    camera.stop();
    ASSERT_TRUE(reports(false));
    camera.start();
    ASSERT_TRUE(reports(true));
    ASSERT_TRUE(delivers());

    m_pPuller.reset();
    // Reports must not flicker: two in a row lie more than half a second apart.
    for (size_t i = 1; i < m_vecReports.size(); ++i) {
        EXPECT_GT(m_vecReports[i].time - m_vecReports[i - 1].time, Milliseconds(500));
    }
}

TEST_F(H264Puller, GivesUpOnASilentCameraAndIsStoppedWithoutATimeOut) {
    sim::Camera camera({.nType = 11, .bRtsp = true});
    const auto timeOuts = [] { return countInLog("ms time out."); };
    // The puller is destroyed once while it waits for packets and once while it tries to open the
    // stream again.
    for (const bool bReopening : {false, true}) {
        start(kNewerUrl);
        ASSERT_TRUE(delivers());
        const int nOpens = countInLog("avformat_open_input");
        camera.setStalled(true);
        // A further open in the log shows that the puller has given up reading and is reopening.
        ASSERT_TRUE(!bReopening || waitUntil([&] { return countInLog("avformat_open_input") > nOpens; }));
        const int nTimeOuts = timeOuts();
        m_pPuller.reset();
        // No new line means that the stop interrupted the wait and did not sit it out.
        EXPECT_EQ(timeOuts(), nTimeOuts);
        camera.setStalled(false);
    }

    camera.setStalled(true);
    make(kNewerUrl);
    EXPECT_FALSE(m_pPuller->openStream());
    EXPECT_GE(countInLog("H264Puller operation abort for 3000ms time out."), 1);
}

TEST_F(H264Puller, StaysOpenWhileItsPicturesAreTooLargeToDecode) {
    // Type 11 shows its pictures at 384 x 288: four times as many pixels are 442368, as 768 x 576 has.
    for (const auto& [nWidth, bFits] : {std::pair(776, false), std::pair(768, true)}) {
        const sim::Camera camera({.nType = 11, .bRtsp = true, .nVideoWidth = nWidth, .nVideoHeight = 576});
        // The packet callback refers to this state and the counter, so the puller is reset before
        // they go out of scope.
        H264DecoderState state;
        std::atomic<int> nPictures = 0;
        m_pPuller.emplace(
            "127.0.0.2", kNewerUrl,
            [&](std::span<const uint8_t> packet) {
                // The packet is counted whether or not it was decoded, which lets delivers() show
                // that the stream stays open.
                nPictures += decodeH264(state, packet, 384, 288) ? 1 : 0;
                ++m_nPackets;
            },
            nullptr);
        ASSERT_TRUE(waitUntil([&] { return m_pPuller->openStream(); }));
        m_pPuller->startRecvStream();
        ASSERT_TRUE(delivers());
        m_pPuller.reset();
        // 776 * 576 = 446976 is over the limit, while 768 * 576 meets it exactly and is still
        // decoded.
        EXPECT_EQ(nPictures > 0, bFits) << nWidth;
    }
    EXPECT_EQ(countInLog("WARNING! H264 picture of 776x576 is more than four times 384x288, it is not decoded"), 1);
    // One line in all: the warning is not repeated for each packet, and the size that fits causes
    // none.
    EXPECT_EQ(countInLog("H264 picture of"), 1);
    EXPECT_EQ(countInLog("No h264 data."), 0);
}

}  // namespace
