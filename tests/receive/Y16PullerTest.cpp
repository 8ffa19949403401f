/*
 * Runs Y16PullerBase against a simulated camera on a loopback address and checks the frames,
 * requests, log lines and status reports that result. A Rig joins the camera, the command sender
 * and the puller. The puller hands frames to onFrame, which stores the newest under a mutex and
 * then raises a counter, and the tests wait on that counter. Faulty replies are registered before
 * the puller's threads start, so that the first exchange meets them. MarkersAtRandomGaps takes the
 * camera's place where a flood of false frame lengths is needed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <random>
#include <thread>

#include "command/CmdSenderHS.h"
#include "receive/Y16PullerFamily.h"
#include "runtime/FileDescriptor.h"
#include "sim/Camera.h"
#include "sim/Wire.h"
#include "support/FreshProcess.h"
#include "support/OwnLog.h"
#include "support/Support.h"

using namespace std::chrono_literals;
using namespace std::string_literals;
using sim::Channel;
using sim::Reply;
using support::countInLog;
using support::waitUntil;
using testing::ElementsAreArray;

namespace {

constexpr const char* kIp = "127.0.0.2";

/** One device type for each kind of puller. */
const std::map<int, PullerKind> kKinds = {{0, PullerKind::Jx},
                                          {1, PullerKind::Jx2},
                                          {2, PullerKind::Net640x480},
                                          {8, PullerKind::Kt12b384x288},
                                          {4, PullerKind::Net800x600},
                                          {11, PullerKind::Net640x480Hs},
                                          {14, PullerKind::Kt17a384x288Hs}};

/** A camera, its puller and all that the puller has handed on. */
class Rig {
public:
    explicit Rig(int nType, sim::Scene scene = sim::Scene::Still)
        : camera({.nType = nType, .strAddress = kIp, .scene = scene}),
          model(camera.model()),
          m_bSealed(scene == sim::Scene::Live),
          m_pSender(model.isNewer() ? std::make_unique<CmdSenderHS>() : std::make_unique<CmdSender>()),
          puller(
              kKinds.at(nType), "", model.nWidth, model.nHeight, [this](FramePack&& pack) { onFrame(std::move(pack)); },
              [this](int nFocusing, int nShuttering) { nState = 10 * nFocusing + nShuttering; }) {
        // The puller gets a bare pointer. m_pSender keeps the ownership and, being declared before
        // the puller, is destroyed after it.
        puller.setDeviceIp(kIp);
        puller.setCmdSender(m_pSender.get());
        puller.setConnectStatusCallback([this](bool bOnline) { ++(bOnline ? nOnline : nOffline); });
    }

    /** Waits for a frame, from now on, that meets the condition. */
    bool sees(const std::function<bool(const FramePack&)>& fnCondition = [](const FramePack&) { return true; }) {
        // The count is taken at the call, so a frame handed on earlier does not end the wait. The
        // condition is put to the newest frame at each check, so frames in between may go unseen
        // and the condition should hold for more than a single frame.
        const int nBefore = nFrames;
        return waitUntil([&] { return nFrames > nBefore && fnCondition(last()); });
    }

    bool seesEmissivity(int nEmiss) {
        return sees([=](const FramePack& pack) { return pack.records().parmBasicData.emiss == nEmiss; });
    }

    /** Waits for a frame that the camera has yet to send. */
    bool seesNewFrame() {
        // Frames sent earlier may still lie in socket buffers or in the parser; a number above the
        // present count rules them out. The number is read from the samples, so this is meant for
        // rigs with a live scene.
        const uint32_t nNext = camera.framesSent();
        return sees([=](const FramePack& pack) { return sim::wholeFrameNumber(pack.samples()) > nNext; });
    }

    FramePack fetch() {
        // Read before the request, so that a quick reply is not missed. The one-frame threads must
        // be running, or the wait fails.
        const int nBefore = nFrames;
        puller.requestOneFrame();
        EXPECT_TRUE(waitUntil([&] { return nFrames > nBefore; }));
        return last();
    }

    FramePack last() {
        const std::lock_guard lock(m_mtxLast);
        return m_last;
    }

    // A text given as a string may hold a NUL: "once\0"s matches the terminated command, while a
    // plain literal ends before its NUL.
    int requestCount(Channel channel, std::string_view text) const {
        const std::vector<std::string> requests = camera.requests(channel);
        return static_cast<int>(std::count_if(requests.begin(), requests.end(), [&](const std::string& strRequest) {
            return strRequest.find(text) != std::string::npos;
        }));
    }

    void setEmissivity(int nEmiss) {
        camera.change([=](sim::State& state) { state.mapCalibration.at("recvEmiss") = nEmiss; });
    }

    void expectTheCamerasData(const FramePack& pack) const {
        // The comparison is with the camera's present state, so it suits a still scene, after the
        // last change has reached the puller.
        EXPECT_TRUE(std::ranges::equal(pack.samples(), camera.samples()));
        EXPECT_TRUE(std::ranges::equal(pack.curve(), camera.curve()));
    }

    sim::Camera camera;
    const sim::Model& model;
    std::atomic<int> nFrames = 0;
    std::atomic<int> nOnline = 0;
    std::atomic<int> nOffline = 0;
    // Both states in one number: focusing 1 and shuttering 2 give 12. It stays at -1 until the
    // first report.
    std::atomic<int> nState = -1;

private:
    void onFrame(FramePack&& pack) {
        EXPECT_TRUE(!m_bSealed || sim::wholeFrameNumber(pack.samples())) << "a torn frame";
        // The count rises after m_last is stored, under the same lock, so whoever sees the new
        // count gets this frame or a later one from last().
        const std::lock_guard lock(m_mtxLast);
        m_last = std::move(pack);
        ++nFrames;
    }

    const bool m_bSealed;
    std::mutex m_mtxLast;
    FramePack m_last;
    std::unique_ptr<CmdSender> m_pSender;

public:
    /** Last, so that its threads end first. */
    Y16PullerBase puller;
};

/** The times at which the camera received this request on the channel. */
std::vector<std::chrono::system_clock::time_point> arrivals(const sim::Camera& camera, Channel channel,
                                                            const std::string& strRequest) {
    // The whole request is compared here, unlike in requestCount, so strRequest must include the
    // NUL that ends an older camera's command.
    std::vector<std::chrono::system_clock::time_point> times;
    for (const sim::Request& request : camera.requests()) {
        if (request.channel == channel && request.strBytes == strRequest) {
            times.push_back(request.arrival);
        }
    }
    return times;
}

/** The receive buffer of this process's TCP connection to the port, as the system reports it; 0 without one. */
int receiveBufferToPort(uint16_t nPort) {
    // Numbers that are not open sockets fail in getsockopt and are passed over. The peer's port
    // picks out the connecting end, since a socket accepted on nPort has the other side's port as
    // its peer.
    for (int nFd = 3; nFd < 4096; ++nFd) {
        int nType = 0;
        socklen_t nLength = sizeof nType;
        sockaddr_in peer{};
        socklen_t nPeerLength = sizeof peer;
        if (getsockopt(nFd, SOL_SOCKET, SO_TYPE, &nType, &nLength) == 0 && nType == SOCK_STREAM &&
            getpeername(nFd, reinterpret_cast<sockaddr*>(&peer), &nPeerLength) == 0 && ntohs(peer.sin_port) == nPort) {
            int nSize = 0;
            nLength = sizeof nSize;
            getsockopt(nFd, SOL_SOCKET, SO_RCVBUF, &nSize, &nLength);
            return nSize;
        }
    }
    return 0;
}

/** What this system reports for a TCP socket that asks for a receive buffer of `nBytes`: 2 * `nBytes` where the
 * system grants all of it, less where net.core.rmem_max is smaller and the process may not exceed it. */
int grantedReceiveBuffer(int nBytes) {
    const int nFd = socket(AF_INET, SOCK_STREAM, 0);
    // SO_RCVBUFFORCE ignores net.core.rmem_max but needs a privilege; without it the call fails
    // and the capped option is used. A request for 2097152 under a limit of 212992 is then
    // reported as 2 * 212992 = 425984.
    if (setsockopt(nFd, SOL_SOCKET, SO_RCVBUFFORCE, &nBytes, sizeof nBytes) != 0) {
        setsockopt(nFd, SOL_SOCKET, SO_RCVBUF, &nBytes, sizeof nBytes);
    }
    int nSize = 0;
    socklen_t nLength = sizeof nSize;
    getsockopt(nFd, SOL_SOCKET, SO_RCVBUF, &nSize, &nLength);
    close(nFd);
    return nSize;
}

/**
 * A camera of type 4 whose TCP port 4960 sends curves and then, again and again, a frame's marker followed by a
 * random number of zero bytes, 1000 to 400000, so that each gap between two markers has another length.
 */
class MarkersAtRandomGaps {
public:
    explicit MarkersAtRandomGaps(const char* szIp) : m_listener(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        // Allows the bind while closed connections of an earlier listener on this port are still
        // in TIME_WAIT. A listener that is still open would make it fail.
        const int nReuse = 1;
        setsockopt(m_listener.get(), SOL_SOCKET, SO_REUSEADDR, &nReuse, sizeof nReuse);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(4960), .sin_addr = {}, .sin_zero = {}};
        inet_pton(AF_INET, szIp, &address.sin_addr);
        EXPECT_EQ(bind(m_listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(listen(m_listener.get(), 4), 0);
        m_thread = std::jthread([this](const std::stop_token& stop) { serve(stop); });
    }

    /** How long it has sent its markers, over all connections. */
    std::chrono::steady_clock::duration floodTime() const { return m_floodTime.load() + m_thisConnection.load(); }

private:
    void serve(const std::stop_token& stop) {
        // Five curves of 12288 entries, each rising from 0.
        std::vector<uint8_t> curves(122880);
        // Two bytes an entry, low byte first. The remainder returns to 0 at byte 24576, where the
        // second curve begins.
        for (size_t nAt = 0; nAt < curves.size(); nAt += 2) {
            const size_t nEntry = nAt / 2 % 12288;
            curves[nAt] = static_cast<uint8_t>(nEntry & 0xFF);
            curves[nAt + 1] = static_cast<uint8_t>(nEntry >> 8);
        }
        constexpr uint8_t kMarker[] = {0x55, 0xAA, 0x38, 0x00};
        const std::vector<uint8_t> zeros(400000);
        std::mt19937 random(4960);
        // From marker to marker there are 1004 to 400004 bytes, below the 2 * 800 * 601 = 961600
        // of a real frame, so no gap can pass for one. The fixed seed repeats the same gaps in
        // each run.
        std::uniform_int_distribution<size_t> gaps(1000, zeros.size());
        while (!stop.stop_requested()) {
            if (!isReady(m_listener, POLLIN)) {
                continue;
            }
            // The peer does not block, so a full send buffer shows as EAGAIN and sendAll can look
            // at the stop token instead of hanging. A peer that sends no request within 100 ms is
            // given up.
            const FileDescriptor peer(accept4(m_listener.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
            uint8_t aRequest[16];
            // The request is "ss" and a NUL.
            if (!isReady(peer, POLLIN) || recv(peer.get(), aRequest, sizeof aRequest, 0) <= 0 ||
                !sendAll(peer, curves, stop)) {
                continue;
            }
            const auto start = std::chrono::steady_clock::now();
            while (sendAll(peer, kMarker, stop) && sendAll(peer, std::span(zeros).first(gaps(random)), stop)) {
                m_thisConnection = std::chrono::steady_clock::now() - start;
            }
            // The current figure is cleared as it moves into the total, so floodTime does not
            // count the connection twice once both are written.
            m_floodTime = m_floodTime.load() + m_thisConnection.exchange({});
        }
    }

    static bool isReady(const FileDescriptor& fd, short nEvents) {
        // The limit of 100 ms brings the callers back to their stop token. poll also reports
        // errors that were not asked for; the mask keeps those from counting as ready.
        pollfd wait{.fd = fd.get(), .events = nEvents, .revents = 0};
        return poll(&wait, 1, 100) == 1 && (wait.revents & nEvents) != 0;
    }

    /** False when the connection failed or the test ends. */
    static bool sendAll(const FileDescriptor& peer, std::span<const uint8_t> bytes, const std::stop_token& stop) {
        while (!bytes.empty() && !stop.stop_requested()) {
            // MSG_NOSIGNAL makes a write to a closed connection return an error, where SIGPIPE
            // would end the test process.
            const ssize_t nSent = send(peer.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (nSent > 0) {
                bytes = bytes.subspan(nSent);
            } else if (nSent == 0 || errno != EAGAIN) {
                return false;
            } else {
                isReady(peer, POLLOUT);
            }
        }
        // Bytes left over after a stop make this false, which ends the sending loop in serve.
        return bytes.empty();
    }

    FileDescriptor m_listener;
    std::atomic<std::chrono::steady_clock::duration> m_floodTime{};
    std::atomic<std::chrono::steady_clock::duration> m_thisConnection{};
    // Declared last, so that its destructor asks for the stop and joins while the listener and the
    // counters still exist.
    std::jthread m_thread;
};

// One type for each entry of kKinds; a new kind has to be added in both places.
class EachPuller : public testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Type, EachPuller, testing::Values(0, 1, 2, 8, 4, 11, 14), testing::PrintToStringParamName());

// Type 1 streams over UDP, type 4 over TCP port 4960, and type 11 over the TCP stream of the newer
// cameras.
class EachTransport : public testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Type, EachTransport, testing::Values(1, 4, 11), testing::PrintToStringParamName());

}  // namespace

TEST_P(EachPuller, DeliversSamplesCurveAndCalibrationInBothModes) {
    Rig rig(GetParam());
    // Moves the camera off its starting range or gear, so that a puller which always took the
    // starting curve would fail.
    rig.camera.change([&](sim::State& state) { (rig.model.isNewer() ? state.nRange : state.nGear) += 1; });
    rig.setEmissivity(95);
    // Taken with the camera already running, so that the differences below come from the puller's
    // threads.
    const int nThreads = support::threadCount();

    ASSERT_TRUE(rig.puller.prepareOneFrameMode());
    rig.puller.startOneFrameThreads();
    EXPECT_EQ(support::threadCount(), nThreads + (rig.model.isNewer() ? 2 : 1));
    rig.expectTheCamerasData(rig.fetch());
    EXPECT_EQ(rig.last().records().parmBasicData.emiss, 95);
    rig.setEmissivity(90);
    // The calibration is kept between frames, so the new emissivity shows only after the puller
    // has been told to read it again.
    rig.puller.setNeedCalcParam(true);
    EXPECT_EQ(rig.fetch().records().parmBasicData.emiss, 90);
    EXPECT_EQ(rig.nFrames, 2);

    ASSERT_TRUE(rig.puller.prepareStreamMode());
    rig.puller.startStreamThreads();
    ASSERT_TRUE(rig.sees());
    rig.expectTheCamerasData(rig.last());
    rig.setEmissivity(85);
    rig.puller.setNeedCalcParam(true);
    EXPECT_TRUE(rig.seesEmissivity(85));

    ASSERT_TRUE(rig.puller.stopStreamThreads());
    // Back to the count from before the first start, so the one-frame threads must have ended too,
    // not just those of the stream.
    EXPECT_TRUE(waitUntil([&] { return support::threadCount() == nThreads; }));
}

TEST_P(EachTransport, SpeaksItsProtocol) {
    // The whole conversation in its order. Over UDP a stop goes before the start as well as at the
    // end, while port 4960 gets no stop. The older commands end in a NUL, the newer stream
    // commands do not.
    const std::map<int, std::vector<std::string>> kRequests = {
        {1, {"stop\0"s, "ss\0"s, "stop\0"s}}, {4, {"ss\0"s}}, {11, {"ir_start_y16", "ir_stop_y16"}}};
    Rig rig(GetParam());
    rig.puller.startStreamThreads();
    ASSERT_TRUE(rig.sees());
    // Closing a connection that has unread data resets it, which could cost the camera our last words.
    rig.camera.setStalled(true);
    ASSERT_TRUE(waitUntil([&] { return rig.nOffline > 0; }));
    rig.puller.stopStreamThreads();
    EXPECT_TRUE(waitUntil([&] { return rig.camera.requests(rig.model.streamChannel()) == kRequests.at(GetParam()); }));

    // Two requests made before the threads run must not be merged: they give two frames and two
    // commands to the camera.
    rig.puller.requestOneFrame();
    rig.puller.requestOneFrame();
    const int nBefore = rig.nFrames;
    rig.puller.startOneFrameThreads();
    ASSERT_TRUE(waitUntil([&] { return rig.nFrames == nBefore + 2; }));
    EXPECT_EQ(
        rig.requestCount(rig.model.singleFrameChannel(), rig.model.isNewer() ? "ir_get_once_frame\0"s : "once\0"s), 2);
}

TEST_P(EachTransport, PassesOverDamagedFramesWithoutReconnecting) {
    Rig rig(GetParam(), sim::Scene::Live);
    rig.puller.startStreamThreads();
    ASSERT_TRUE(rig.sees());
    // One byte more or less puts the two-byte samples out of step, two bytes keep them in step,
    // and 5000 exceed a usual Ethernet packet.
    for (const size_t nCount : {1, 2, 5000}) {
        rig.camera.loseBytes(nCount);
        ASSERT_TRUE(rig.seesNewFrame());
        rig.camera.insertBytes(nCount);
        ASSERT_TRUE(rig.seesNewFrame());
    }
    rig.camera.loseDatagrams(3);
    ASSERT_TRUE(rig.seesNewFrame());
    EXPECT_EQ(rig.requestCount(rig.model.streamChannel(), rig.model.isNewer() ? "ir_start" : "ss"), 1);
}

TEST_P(EachTransport, AsksAgainAfterSilence) {
    const std::map<int, const char*> kWarnings = {
        {1, "WARNING! No Y16data in 5000 ms."},
        {4, "WARNING! No Y16 data recved in 5000 ms in Y16PullerNET800x600"},
        {11, "WARNING! No Y16 data recved in 5000 ms in Y16PullerNET640x480HS"}};
    Rig rig(GetParam(), sim::Scene::Live);
    rig.puller.startStreamThreads();
    ASSERT_TRUE(rig.sees());
    rig.camera.setStalled(true);
    ASSERT_TRUE(waitUntil([&] { return countInLog(kWarnings.at(GetParam())) > 0; }));
    EXPECT_GT(rig.nOffline, 0);
    const int nOnline = rig.nOnline;
    rig.camera.setStalled(false);
    EXPECT_TRUE(rig.seesNewFrame());
    EXPECT_TRUE(waitUntil([&] { return rig.nOnline > nOnline; }));
}

TEST_P(EachTransport, ComesBackWithTheCurvesAndCalibrationOfARestartedCamera) {
    Rig rig(GetParam());
    rig.puller.startStreamThreads();
    ASSERT_TRUE(rig.sees());
    rig.camera.stop();
    const int nOffline = rig.nOffline;
    ASSERT_TRUE(waitUntil([&] { return rig.nOffline > nOffline; }));
    // Nothing calls setNeedCalcParam here, so the new emissivity has to reach the frames through
    // the reconnect.
    rig.setEmissivity(70);
    rig.camera.change([](sim::State& state) {
        state.nCurveEntries = 15000;
        std::reverse(state.vecRanges.begin(), state.vecRanges.end());
    });
    rig.camera.start();
    ASSERT_TRUE(rig.seesEmissivity(70));
    rig.expectTheCamerasData(rig.last());
}

TEST_P(EachTransport, GetsPastBadAndUnfinishedCurves) {
    Rig rig(GetParam());
    const Channel channel = rig.model.streamChannel();
    const std::string strStart = rig.model.isNewer() ? "ir_start" : "ss";
    Reply cut;
    cut.nCutAt = 3000;
    Reply shifted;
    // Offset 3001 is odd, so the patch changes the high byte of entry 1500 and the low byte of
    // entry 1501. The padding to 150000 puts other bytes behind the 122880 of the curves.
    shifted.strPatch = "\x00\x80"s;
    shifted.nPatchAt = 3001;
    shifted.nPadTo = 150000;
    const Reply bad = rig.model.isNewer() ? Reply::badCurveHeader() : GetParam() == 1 ? Reply::fallingCurve() : cut;
    std::vector<Reply> faults = {bad, GetParam() == 4 ? Reply::closedAfter(3000) : cut};
    // Only datagrams can lose bytes on the way.
    if (GetParam() == 1) {
        faults.insert(faults.begin() + 1, shifted);
    }
    // Each fault serves one start request and the sound reply takes one more: type 1 meets three
    // faults and asks four times, types 4 and 11 meet two and ask three times.
    for (const Reply& fault : faults) {
        rig.camera.misbehave(channel, fault.whenContains(strStart).times(1));
    }
    rig.puller.startStreamThreads();
    ASSERT_TRUE(rig.sees());
    rig.expectTheCamerasData(rig.last());
    EXPECT_EQ(rig.requestCount(channel, strStart), static_cast<int>(faults.size()) + 1);
    EXPECT_GT(rig.nOffline, 0);
}

TEST_P(EachTransport, AStopEndsEveryWaitForASilentCamera) {
    Rig rig(GetParam());
    for (const Channel channel : {rig.model.streamChannel(), rig.model.singleFrameChannel()}) {
        rig.camera.misbehave(channel, Reply::silent().whenContains(rig.model.isNewer() ? "_y16" : "ss"));
        rig.camera.misbehave(channel, Reply::silent().whenContains("once"));
    }
    rig.puller.startStreamThreads();
    ASSERT_TRUE(
        waitUntil([&] { return rig.requestCount(rig.model.streamChannel(), GetParam() == 11 ? "y16" : "ss"); }));
    // The stream is not stopped first, so this call comes while the puller still waits for the
    // silent camera.
    rig.puller.prepareOneFrameMode();
    rig.puller.startOneFrameThreads();
    rig.puller.requestOneFrame();
    ASSERT_TRUE(waitUntil([&] { return rig.requestCount(rig.model.singleFrameChannel(), "once") > 0; }));
    rig.puller.stopOneFrameThreads();
    // A wait that had run to its limit would have said so.
    EXPECT_EQ(countInLog("5000 ms") + countInLog("time out nRecvDataLen"), 0);
}

TEST(Y16Puller, Net640x480KeepsItsReferenceTemperatureWhenItReconnects) {
    Rig rig(2, sim::Scene::Live);
    const auto setLensTemp = [&](int nTenths) {
        rig.camera.change([=](sim::State& state) {
            // The value is in tenths of a degree, low byte first: 350 is 0x015E, so 0x5E goes to
            // offset 0x10 and 0x01 to 0x11.
            state.mapLineBytes[0x10] = static_cast<uint8_t>(nTenths);
            state.mapLineBytes[0x11] = static_cast<uint8_t>(nTenths >> 8);
        });
    };
    const auto correction2Is = [](int nValue) {
        return [=](const FramePack& pack) { return pack.records().parmBasicData.Correction2 == nValue; };
    };
    // With this factor at 1000, Correction2 equals the rise over the reference in tenths of a
    // degree: 350 - 310 = 40.
    rig.camera.change([](sim::State& state) { state.mapCalibration.at("recvK4") = 1000; });
    rig.puller.startStreamThreads();
    // 31.0 degrees at the first frame, then 4 degrees more.
    ASSERT_TRUE(rig.sees());
    setLensTemp(350);
    ASSERT_TRUE(rig.sees(correction2Is(40)));

    rig.camera.setStalled(true);
    ASSERT_TRUE(waitUntil([] { return countInLog("WARNING! No Y16data in 5000 ms.") > 0; }));
    rig.camera.setStalled(false);
    ASSERT_TRUE(rig.seesNewFrame());
    // A reference taken anew at 35.0 degrees would give 0 here. The two ss requests show that the
    // puller did reconnect.
    EXPECT_EQ(rig.last().records().parmBasicData.Correction2, 40);
    EXPECT_EQ(rig.requestCount(Channel::Udp, "ss"), 2);

    // A shutter event and a new start of the stream take the temperature anew.
    rig.camera.change([](sim::State& state) { state.nShuttering = 1; });
    // Seeing 0 confirms that the reference is now 350, so the change to 330 gives -20. The new
    // start then takes 330 and gives 0 again.
    EXPECT_TRUE(rig.sees(correction2Is(0)));
    rig.camera.change([](sim::State& state) { state.nShuttering = 0; });
    setLensTemp(330);
    EXPECT_TRUE(rig.sees(correction2Is(-20)));
    rig.puller.stopStreamThreads();
    rig.puller.startStreamThreads();
    EXPECT_TRUE(rig.sees(correction2Is(0)));
}

TEST_P(EachTransport, StreamsFromACameraWhoseCurvesFallAndAreFollowedByOtherBytes) {
    Rig rig(GetParam());
    const Channel channel = rig.model.streamChannel();
    const std::string strStart = rig.model.isNewer() ? "ir_start" : "ss";
    // Entry 40 of the first curve lies below entry 39.
    const size_t nBlockSize = sim::curveBlock(rig.model, rig.camera.state()).size();
    // A newer block has 5 bytes in front and 6 more before its first curve, so entry 40 lies at 5
    // + 6 + 80 = 91. The patch reads as 0x8001 there, which is -32767 as a signed word.
    const size_t nEntry40 = rig.model.isNewer() ? 5 + 6 + 80 : 80;
    // The patch is not limited to one request, so a second attempt brings the same curves again,
    // which is what lets them be taken over UDP.
    rig.camera.misbehave(
        channel,
        Reply{.strPatch = "\x01\x80"s, .nPatchAt = nEntry40, .nPadTo = nBlockSize + 100}.whenContains(strStart));
    rig.puller.startStreamThreads();
    ASSERT_TRUE(rig.sees());
    EXPECT_TRUE(std::ranges::equal(rig.last().samples(), rig.camera.samples()));
    ASSERT_GT(rig.last().curve().size(), 40U);
    EXPECT_EQ(rig.last().curve()[40], -32767);
    // Over UDP such curves could have been shifted in transit, until the camera sends them again.
    EXPECT_EQ(rig.requestCount(channel, strStart), GetParam() == 1 ? 2 : 1);
}

TEST(Y16Puller, AsksForRefusedCurvesAtMostOnceASecond) {
    for (const auto& [nType, fault] : {std::pair{1, Reply::fallingCurve()}, {11, Reply::badCurveHeader()}}) {
        Rig rig(nType);
        const Channel channel = rig.model.streamChannel();
        const std::string strStart = rig.model.isNewer() ? "ir_start_y16" : "ss\0"s;
        // Without a limit on its use the fault meets each start, so the puller has to keep asking.
        // Four arrivals give three gaps to measure.
        rig.camera.misbehave(channel, fault.whenContains(strStart));
        rig.puller.startStreamThreads();
        ASSERT_TRUE(waitUntil([&] { return arrivals(rig.camera, channel, strStart).size() >= 4; }));
        rig.puller.stopStreamThreads();
        const auto times = arrivals(rig.camera, channel, strStart);
        for (size_t nIndex = 1; nIndex < times.size(); ++nIndex) {
            EXPECT_GE(times[nIndex] - times[nIndex - 1], 1000ms) << nType;
        }
        EXPECT_EQ(rig.nFrames, 0);
    }
}

TEST_P(EachTransport, ReadsTheCalibrationOnceForEachConnection) {
    Rig rig(GetParam());
    const auto [channel, strRead] =
        rig.model.isNewer() ? std::pair{Channel::Text, "ir_get_calc_param"} : std::pair{Channel::Http, "calc_param"};
    rig.puller.startStreamThreads();
    for (int nFrame = 0; nFrame < 5; ++nFrame) {
        ASSERT_TRUE(rig.sees());
    }
    EXPECT_EQ(rig.requestCount(channel, strRead), 1);
}

TEST(Y16Puller, ACameraThatVariesTheLengthOfItsFramesAddsAFewLinesASecondToTheLog) {
    Rig rig(4);
    // Frees port 4960 at the shared address; MarkersAtRandomGaps could not bind it otherwise.
    rig.camera.setListening(Channel::TcpStream, false);
    const MarkersAtRandomGaps camera(kIp);
    rig.puller.startStreamThreads();
    ASSERT_TRUE(waitUntil([&] { return camera.floodTime() > 0s; }));
    const size_t nBefore = support::logText().size();
    // The 20 seconds count time spent sending markers, so the limit of 60 leaves room for
    // reconnects. 100000 bytes in that time are 5000 a second.
    ASSERT_TRUE(waitUntil([&] { return camera.floodTime() >= 20s; }, 60s));
    const size_t nGrown = support::logText().size() - nBefore;
    EXPECT_LT(nGrown, 100000U);
    EXPECT_THAT(support::logText(), testing::ContainsRegex("]:  ERROR! Length betweent 2 frames is [0-9]+, is NOT "
                                                           "FRAMESIZE\\[961600\\] \\([0-9]+ more left out\\)\r\n"));
}

TEST(Y16Puller, AsksForALargeReceiveBufferOnTcp) {
    for (const int nType : {4, 11}) {
        Rig rig(nType);
        rig.puller.startStreamThreads();
        ASSERT_TRUE(rig.sees());
        EXPECT_EQ(receiveBufferToPort(rig.model.port(rig.model.streamChannel())), grantedReceiveBuffer(2097152))
            << nType;
    }
}

TEST(Y16Puller, GivesNoCurveUntilTheCalibrationHasBeenRead) {
    Rig rig(1);
    // Two failed reads of different kinds, an error status and a success without content. Each
    // reply serves one request, so the third read brings the calibration.
    rig.camera.misbehave(Channel::Http, Reply::canned("HTTP/1.1 500 Busy\r\n\r\n").times(1));
    rig.camera.misbehave(Channel::Http, Reply::canned("HTTP/1.1 200 OK\r\n\r\n").times(1));
    rig.puller.startStreamThreads();
    // Frames are handed on even while the calibration is missing, and the empty curve tells the
    // receiver so.
    ASSERT_TRUE(rig.sees([](const FramePack& pack) { return pack.curve().empty(); }));
    ASSERT_TRUE(rig.seesEmissivity(100));
    rig.expectTheCamerasData(rig.last());
    // Before the stream, with the first frame, and two seconds later.
    EXPECT_EQ(rig.requestCount(Channel::Http, "calc_param"), 3);
}

TEST(Y16Puller, MeasuresTheFirstFrameOfANewRangeWithThatRangesCalibration) {
    Rig rig(11);
    rig.puller.startOneFrameThreads();
    // Leaves the calibration of the first range in the puller. As setNeedCalcParam is not called,
    // the puller must notice the new range in the next reply and read again before it hands that
    // frame on.
    rig.fetch();
    rig.camera.change([](sim::State& state) {
        state.nRange = 2;
        state.mapCalibration.at("recvKF0") = 777;
    });
    const FramePack pack = rig.fetch();
    rig.expectTheCamerasData(pack);
    EXPECT_EQ(pack.records().parmBasicData.K_F, 777);
}

TEST(Y16Puller, FramesGoOnWhileTheStatusCallbackBlocks) {
    // The promise and the flag are declared before the rig so that they outlive the puller's
    // threads. The flag is needed because a second set_value would throw.
    std::promise<bool> sawFrames;
    std::once_flag once;
    Rig rig(1, sim::Scene::Live);
    // Replaces the callback that counts nOnline and nOffline. The first report blocks until a
    // later frame arrives, which times out if the reporting thread also has to deliver frames.
    const auto fnPrevious = rig.puller.setConnectStatusCallback(
        [&](bool) { std::call_once(once, [&] { sawFrames.set_value(rig.seesNewFrame()); }); });
    EXPECT_TRUE(fnPrevious);
    rig.puller.startStreamThreads();
    EXPECT_TRUE(sawFrames.get_future().get());
}

TEST(Y16Puller, ReportsFocusingAndShutteringBetweenSingleFrames) {
    // Both cameras are set to focusing 1 and shuttering 2. Type 14 yields 10 + 2 = 12, while type
    // 11 yields 11, with its shuttering given as 1.
    for (const auto& [nType, nExpected] : {std::pair{11, 11}, {14, 12}}) {
        Rig rig(nType);
        rig.puller.startOneFrameThreads();
        ASSERT_TRUE(waitUntil([&] { return rig.nState == 0; }));
        // Dropping the connection makes the puller start the stream a second time, which must show
        // neither as a frame nor as a status report.
        rig.camera.dropConnections();
        rig.camera.change([](sim::State& state) {
            state.nFocusing = 1;
            state.nShuttering = 2;
        });
        EXPECT_TRUE(waitUntil([&rig, nState = nExpected] { return rig.nState == nState; }));
        EXPECT_EQ(rig.requestCount(Channel::TcpStream, "ir_start_y16=2"), 2);
        EXPECT_EQ(rig.nFrames + rig.nOnline + rig.nOffline, 0);
    }
}

TEST(Y16Puller, ABadSingleFrameCostsItsRequestAlone) {
    const auto patched = [](size_t nAt) { return Reply{.strPatch = "xx", .nPatchAt = nAt}; };
    // In the reply of type 1 the curves end at byte 122880, the frame's marker takes 10 bytes, and
    // the line with its own header begins at 122890. Each patch spoils one of the two headers.
    const std::tuple<int, Reply, const char*> kFaults[] = {
        {1, patched(122880), "ERROR! Invalid frame header!"},
        {1, patched(122890), "ERROR! Invalid parmline header!"},
        {1, Reply{.nCutAt = 200000}, "ERROR Recv one frame data time out nRecvDataLen=200000"},
        {11, Reply::closedAfter(1000), "ERROR Recv one frame data time out nRecvDataLen=1000"},
        {11, Reply::badCurveHeader(), "ERROR! Invalid curve header"},
    };
    for (const auto& [nType, fault, szLine] : kFaults) {
        Rig rig(nType);
        rig.camera.misbehave(rig.model.singleFrameChannel(), fault.whenContains("once").times(1));
        rig.puller.startOneFrameThreads();
        // This request meets the fault and fetch adds another. One log line and two commands show
        // that the failed request was not repeated and did not cost the next one.
        rig.puller.requestOneFrame();
        rig.expectTheCamerasData(rig.fetch());
        EXPECT_EQ(countInLog(szLine), 1) << szLine;
        EXPECT_EQ(rig.requestCount(rig.model.singleFrameChannel(), "once"), 2);
    }
}

TEST(Y16Puller, DecodesASingleFrameWhateverFollowsIt) {
    // The device type, its reply size (0: that of a newer camera's curves and frame), and the bytes that follow it.
    const std::array<size_t, 3> kCases[] = {{1, 345822, 0},   {1, 345822, 50},   {1, 345822, 112},
                                            {1, 345822, 500}, {1, 345822, 1472}, {1, 345822, 5000},
                                            {2, 740430, 0},   {2, 740430, 3000}, {11, 0, 5000}};
    for (const auto& [nType, nReplySize, nSurplus] : kCases) {
        Rig rig(static_cast<int>(nType));
        // For type 1, 122880 bytes of curves, 10 of marker, 1748 of line and 2 * 384 * 288 =
        // 221184 of samples make 345822. The newer reply has a line as long as one more row, and
        // 14 bytes before the samples.
        const size_t nSize =
            nReplySize != 0 ? nReplySize : sim::curveBlock(rig.model, rig.camera.state()).size() + 2 * 384 * 289 + 14;
        const Reply fault{.nPadTo = nSize + nSurplus, .nCutAt = nSize + nSurplus};
        rig.camera.misbehave(rig.model.singleFrameChannel(), fault.whenContains("once"));
        rig.puller.startOneFrameThreads();
        rig.expectTheCamerasData(rig.fetch());
        EXPECT_EQ(rig.requestCount(rig.model.singleFrameChannel(), "once"), 1) << nType << " " << nSurplus;
        EXPECT_EQ(countInLog("too long"), 0);
    }
}

TEST(Y16Puller, ASingleUdpExchangeEndsAfterAQuietGapOf200Ms) {
    Rig rig(1);
    // Six pieces make the reply of 345822 bytes; the seventh holds the 112 bytes that follow it.
    rig.camera.misbehave(Channel::Udp, Reply::inPieces(57637, 150ms).whenContains("once"));
    // Gaps of 150 ms stay below the limit of 200 ms, so the exchange goes on after the sixth piece
    // has completed the frame. The seventh comes 6 * 150 = 900 ms after the first, and the next
    // request has to wait for it.
    rig.puller.startOneFrameThreads();
    // The exchange that gave a frame ends after it.
    EXPECT_EQ(rig.fetch().records().measureData.bOneFrameDone, 0);
    EXPECT_EQ(rig.fetch().records().measureData.bOneFrameDone, 1);
    const auto times = arrivals(rig.camera, Channel::Udp, "once\0"s);
    ASSERT_EQ(times.size(), 2U);
    EXPECT_GE(times[1] - times[0], 900ms);
}

TEST(Y16Puller, SendsTheLatestQueuedCommandsOverUdp) {
    Rig rig(1);
    std::vector<std::string> expected;
    for (int nPacket = 0; nPacket < 100; ++nPacket) {
        expected.push_back("packet " + std::to_string(nPacket));
        rig.puller.queueCommand(asBytes(expected.back()), 0);
    }
    rig.puller.queueCommand(asBytes("packet with a flag"), 1);
    rig.puller.startOneFrameThreads();
    ASSERT_TRUE(waitUntil([&] { return rig.requestCount(Channel::Udp, "packet 99") == 1; }));
    // Of the hundred packets the last 16, 84 to 99, go out. The one queued with 1 neither goes out
    // nor takes a place among them.
    EXPECT_THAT(rig.camera.requests(Channel::Udp), ElementsAreArray(expected.end() - 16, expected.end()));

    rig.puller.prepareStreamMode();
    rig.puller.startStreamThreads();
    ASSERT_TRUE(rig.sees());
    rig.puller.queueCommand(asBytes("during the stream"), 0);
    EXPECT_TRUE(waitUntil([&] { return rig.requestCount(Channel::Udp, "during the stream") == 1; }));
}

TEST(Y16Puller, OnlyTheJx2PullerConfirmsTheLineFormat) {
    // Neither answer is 9, so a value that was not written would show. The rig below has a block
    // of its own so that it is gone before Rig(0) takes the same address.
    uint8_t nType = 9;
    {
        Rig rig(1);
        EXPECT_TRUE(rig.puller.confirmDeviceType(&nType));
        EXPECT_EQ(nType, 1);
        // Byte 5 of the line decides the answer: 0x80 there turns the 1 into a 0.
        rig.camera.change([](sim::State& state) { state.mapLineBytes[5] = 0x80; });
        EXPECT_TRUE(rig.puller.confirmDeviceType(&nType));
        EXPECT_EQ(nType, 0);
    }
    EXPECT_FALSE(Rig(0).puller.confirmDeviceType(&nType));
    EXPECT_EQ(countInLog("Confirm Device Type failed."), 1);
}

/** Once in a process, so in a process of its own. */
TEST(Y16Puller, WarnsOnceOfAReceiveBufferThatHoldsLessThanTwoFrames) {
    // A frame of 4000 * 4000 two-byte samples takes 32000000 bytes, so two of them take 64000000.
    support::expectInFreshProcess([] {
        // No system grants more than was asked for, and that is less than two of these frames.
        Y16PullerJX2Min puller("JX2", 4000, 4000, nullptr, nullptr);
        puller.setDeviceIp(kIp);
        for (const int nStarts : {1, 2}) {
            puller.startStreamThreads();
            // Waiting for the first and then the second copy of this line makes sure that both
            // starts really ran before the warnings are counted.
            ASSERT_TRUE(support::awaitCopiesInOwnLog("Send ss in Y16PullerJX2", nStarts));
            puller.stopStreamThreads();
        }
        EXPECT_EQ(countInLog("net.core.rmem_max"), 1);
    });
}
