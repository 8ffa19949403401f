// The compact interface remembers its first open and its last failure, so each test runs in a process of its own.

#include <gmock/gmock.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "sim/Camera.h"
#include "support/FreshProcess.h"
#include "support/Support.h"
#include "support/XServer.h"
#include "support/XWindow.h"
#include "system/SystemTest.h"
#include "vantrel/live_stream.h"

namespace {

using sim::State;
using support::countInLog;
using support::waitUntil;
using support::XWindow;

constexpr char kIp[] = "127.0.0.2";
constexpr int kType = ZV_KTR_DEVICE_NET_384X288_NOCLIP_HS;

/** The callbacks carry no user value, so there is one application for the process. */
struct Application {
    // Counts only frames that passed the check in open(). The callbacks write it and the test
    // polls it, hence the atomic.
    std::atomic<int> nFrames = 0;
    std::atomic<int> nState = 0;
    std::mutex mtxHook;
    std::function<void(const LiveStreamPacket&)> fnPacketHook;

    // The packet callback holds the same lock while it runs the hook. Once onPacket(nullptr) has
    // returned, no hook is running, and the locals it captured may go. A hook must therefore not
    // call onPacket() itself, as it would wait for its own lock.
    void onPacket(std::function<void(const LiveStreamPacket&)> fnHook) {
        const std::lock_guard lock(mtxHook);
        fnPacketHook = std::move(fnHook);
    }
} g_app;

class LiveStream : public testing::Test {
protected:
    // Closing may fail here, as when a test has already closed the stream, and the result is
    // ignored. The camera is a member and so outlives this close.
    ~LiveStream() override {
        LiveStream_CloseStream(m_nStream);
        g_app.onPacket(nullptr);
    }

    // The callbacks are plain function pointers, so the lambdas capture nothing and reach the test
    // through g_app. A fatal failure leaves only this function; callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void open(void* pWindow = nullptr) {
        m_nStream = LiveStream_OpenStream(
            kIp, pWindow,
            [](const LiveStreamPacket* pPacket) {
                const std::lock_guard lock(g_app.mtxHook);
                if (g_app.fnPacketHook) {
                    g_app.fnPacketHook(*pPacket);
                }
            },
            [](const LiveStreamFrameInfo* pFrame) {
                // Adds 1 only for a frame of the right size whose pixel (291, 75), inside the
                // white square, is bright. Its index is (75 * 384 + 291) * 3 = 87273. The size is
                // tested first, which keeps the index within the 331776 bytes of a frame.
                g_app.nFrames +=
                    pFrame->width == 384 && pFrame->height == 288 && pFrame->data[(75 * 384 + 291) * 3] > 230;
            },
            [](int nState) { g_app.nState = nState; }, nullptr);
        ASSERT_GE(m_nStream, ZV_KTR_MIN_ID);
        ASSERT_TRUE(streams());
    }

    static bool streams() {
        // Counts from the present value, so frames from before the call prove nothing: at 40, the
        // wait is for 45.
        const int nEnough = g_app.nFrames + 5;
        return waitUntil([&] { return g_app.nFrames >= nEnough; });
    }

    /** The still scene: a white square at the top right and a dark one at the bottom left, on grey. */
    static bool showsScene(const XWindow& window, int nWidth, int nHeight) {
        // Takes a point in camera pixels and scales it to the window: (292, 76) is read at (584,
        // 152) in 768 x 576 and at (836, 79) in 1100 x 300. The shift leaves one colour channel,
        // which is enough for a grey picture.
        const auto level = [&](int nX, int nY) { return window.pixel(nX * nWidth / 384, nY * nHeight / 288) >> 16; };
        // The point (383, 287) is the camera's last pixel. Its grey must differ from black and
        // from white, which shows that the picture fills the window down to the corner.
        return waitUntil([&] {
            return level(292, 76) > 230 && level(100, 220) < 30 && level(100, 76) > 40 && level(383, 287) > 40 &&
                   level(383, 287) < 110;
        });
    }

    // Read the number straight after the call: it stays until another failure replaces it, and
    // successful calls do not clear it.
    static void expectFailure(int nResult, int nNumber) {
        EXPECT_EQ(nResult, -1);
        EXPECT_EQ(LiveStream_GetLastError(), nNumber);
    }

    sim::Camera m_camera{{.nType = kType, .strAddress = kIp, .bRtsp = true}};
    int m_nStream = -1;
};

TEST_F(LiveStream, PaintsTheCameraIntoAWindowThatIsResizedAndDestroyed) {
    support::expectInFreshProcess([&] {
        // Declared before the window, so that it is destroyed after it; a window needs its server
        // to the end.
        const support::XServer server;
        XWindow window(768, 576);
        ASSERT_NO_FATAL_FAILURE(open(window.handle()));
        EXPECT_TRUE(showsScene(window, 768, 576));
        // The new shape has other proportions than the camera's, so the picture must be stretched
        // on both axes separately.
        window.resize(1100, 300);
        EXPECT_TRUE(showsScene(window, 1100, 300));

        // The library still holds the handle. By default Xlib ends the process on an error such as
        // drawing to a window that is gone, so streaming on shows that this case is handled.
        window.destroy();
        EXPECT_TRUE(streams());
        EXPECT_EQ(LiveStream_CloseStream(m_nStream), 1);
        EXPECT_EQ(LiveStream_GetLastError(), 0);
    });
}

TEST_F(LiveStream, DecodesPacketsIntoTheFirstWindowUntilStopped) {
    support::expectInFreshProcess([&] {
        const support::XServer server;
        const XWindow first(500, 400);
        const XWindow second(500, 400, 600);
        ASSERT_NO_FATAL_FAILURE(open());

        const std::vector<unsigned char> vecJunk(33, 0xFF);
        // Garbage, a size of zero, a negative size and a missing buffer must each be refused with
        // the same number, as must a null packet below.
        for (const LiveStreamPacket& packet :
             {LiveStreamPacket{vecJunk.data(), 33}, {vecJunk.data(), 0}, {vecJunk.data(), -1}, {nullptr, 33}}) {
            expectFailure(LiveStream_DecodeH264Stream(&packet, first.handle()), 21);
        }
        expectFailure(LiveStream_DecodeH264Stream(nullptr, first.handle()), 21);
        // The refused packets painted nothing, but they named this window first. It therefore
        // stays the target below, although the later calls pass the second one.
        EXPECT_EQ(first.pixel(0, 0), XWindow::kBackground);

        std::atomic<int> nPainted = 0;
        g_app.onPacket([&](const LiveStreamPacket& packet) {
            // The copy ends exactly at the packet's last byte. A decoder that relies on spare
            // bytes behind its input would read past the end of this buffer.
            const std::vector<unsigned char> vecUnpadded(packet.data, packet.data + packet.size);
            const LiveStreamPacket copy{vecUnpadded.data(), packet.size};
            nPainted += LiveStream_DecodeH264Stream(&copy, second.handle()) == 1;
        });
        EXPECT_TRUE(waitUntil([&] { return nPainted > 0; }));
        EXPECT_TRUE(showsScene(first, 500, 400));
        EXPECT_EQ(second.pixel(0, 0), XWindow::kBackground);

        // Stopping forgets the first window. The hook is still decoding, so its next call makes
        // the second window the target.
        EXPECT_EQ(LiveStream_StopDecodeH264Stream(), 1);
        EXPECT_TRUE(showsScene(second, 500, 400));
        EXPECT_EQ(LiveStream_CloseStream(m_nStream), 1);
        // The hook refers to locals of this function, so it has to be gone before they are.
        g_app.onPacket(nullptr);
    });
}

TEST_F(LiveStream, StreamsWithoutADisplayAndReportsTheConnection) {
    support::expectInFreshProcess([&] {
        // The pointer is not null but leads to no window, and there is no X server either. Opening
        // must still succeed and deliver frames.
        ASSERT_NO_FATAL_FAILURE(open(&m_nStream));
        EXPECT_TRUE(waitUntil([] { return g_app.nState == 1; }));
        m_camera.stop();
        EXPECT_TRUE(waitUntil([] { return g_app.nState == 2; }));
        m_camera.start();
        // Nothing reopens the stream here: the five new frames must come from the library
        // connecting again by itself.
        EXPECT_TRUE(streams());
    });
}

TEST_F(LiveStream, AFailedOpenLeavesNothingAndOnlyTheFirstEndsOtherLogins) {
    support::expectInFreshProcess([&] {
        // There is no direct question for this, so a harmless setting is tried: it succeeds only
        // for an id that is still logged in.
        const auto isLoggedIn = [](int nLoginId) {
            return ZV_KTR_SDK_EnableStreamReconnection(nLoginId, 0) == ZV_KTR_OK;
        };
        const auto expectOpenFails = [](const char* szIp) {
            // With no recording running, this fails and stores 7. The 2 expected next can then
            // only come from the open itself, and not from an earlier failure.
            LiveStream_ScopeStop();
            expectFailure(LiveStream_OpenStream(szIp, nullptr, nullptr, nullptr, nullptr, nullptr), 2);
        };
        ZV_KTR_SDK_Init();
        const int nEarlier = ZV_KTR_SDK_Login(deviceAt("127.0.0.8", kType), 0);
        ASSERT_TRUE(isLoggedIn(nEarlier));
        expectOpenFails("127.0.0.9");
        // Even a first open that fails ends the logins made through the other interface.
        EXPECT_FALSE(isLoggedIn(nEarlier));

        // Later opens must leave this login alone. The three failures that follow are a null
        // address, a deaf video channel and a missing first frame.
        const int nLater = ZV_KTR_SDK_Login(deviceAt("127.0.0.8", kType), 0);
        expectOpenFails(nullptr);
        m_camera.setListening(sim::Channel::Rtsp, false);
        expectOpenFails(kIp);
        m_camera.setListening(sim::Channel::Rtsp, true);
        m_camera.misbehave(sim::Channel::Text, sim::Reply::silent().whenContains("ir_get_once_frame"));
        expectOpenFails(kIp);
        m_camera.behave();
        // Ids are handed out in sequence. The null address used none, so the two failed attempts
        // on the camera had nLater + 1 and nLater + 2, and the successful open gets nLater + 3.
        EXPECT_FALSE(isLoggedIn(nLater + 1));
        EXPECT_FALSE(isLoggedIn(nLater + 2));

        ASSERT_NO_FATAL_FAILURE(open());
        EXPECT_TRUE(isLoggedIn(nLater + 3));
        // A second open of a camera that is already open fails without disturbing the running
        // stream.
        expectOpenFails(kIp);
        EXPECT_TRUE(streams());
        EXPECT_EQ(LiveStream_CloseStream(m_nStream), 1);
        EXPECT_FALSE(isLoggedIn(nLater + 3));
        EXPECT_TRUE(isLoggedIn(nLater));
    });
}

TEST_F(LiveStream, ACloseThatCannotBeDoneNeverBlocksTheNextOpen) {
    support::expectInFreshProcess([&] {
        ASSERT_NO_FATAL_FAILURE(open());
        expectFailure(LiveStream_CloseStream(m_nStream + 1), 3);
        std::atomic<int> nFromCallback = 0;
        // The stream is closed from the thread that delivers its packets. Zero is neither of the
        // possible results, so any other value shows that the call has returned instead of
        // blocking.
        g_app.onPacket([&](const LiveStreamPacket&) { nFromCallback = LiveStream_CloseStream(m_nStream); });
        EXPECT_TRUE(waitUntil([&] { return nFromCallback != 0; }));
        g_app.onPacket(nullptr);
        EXPECT_EQ(nFromCallback, -1);
        EXPECT_TRUE(streams());

        // Takes the library away from under the open stream. The close can then only fail, and the
        // open after it must start from a clean state.
        ZV_KTR_SDK_Release();
        expectFailure(LiveStream_CloseStream(m_nStream), 3);
        ASSERT_NO_FATAL_FAILURE(open());
    });
}

// One call of the interface with the number it stores on failure. The same entries serve for the
// failing rounds and for the successful one, with only the address changed.
struct Case {
    const char* szCall;
    std::function<int(const char*)> fnCall;
    int nFailure;
    /** Comes true once the call has succeeded. */
    std::function<bool(const State&)> fnEffect;
};

// CASE(Shutter(ip), ...) keeps the text "Shutter(ip)" and calls LiveStream_Shutter(ip). The
// arguments may use ip and s, which are the lambdas' parameters. Locals are captured by reference
// and must outlive the table.
#define CASE(call, nFailure, effect)                                                                              \
    Case {                                                                                                        \
#call, [&]([[maybe_unused]] const char* ip) { return LiveStream_##call; }, nFailure,                      \
                                                                                [&]([[maybe_unused]] const State& \
                                                                                        s) { return effect; }     \
    }

TEST_F(LiveStream, EveryFunctionOfTheOpenCameraDoesItsWorkOrStoresItsNumber) {
    support::expectInFreshProcess([&] {
        int n = 0;
        int nHeight = 0;
        float f = 0;
        char szText[400] = "";
        char szMore[400] = "";
        State before;
        // "AB" in UTF-16, low byte first. The 4 passed with it counts bytes, not characters.
        const unsigned char aText[] = {65, 0, 66, 0};
        const auto word = [](const State& state, const char* szKey) { return state.mapCalibration.at(szKey); };
        // The order matters, as the entries run from top to bottom: each getter reads back what
        // the setter before it stored, and the recording started near the top is stopped by the
        // last entry. The camera keeps scaled whole numbers, such as 75 for an emissivity of 0.75
        // and 45 for a distance of 4.5.
        const Case aCases[] = {
            CASE(GetDeviceInfo(&n, &nHeight), 1, n == 384 && nHeight == 288),
            CASE(ScopeStart("a.avi"), 6, support::readFile("a.avi").starts_with("RIFF")),
            CASE(Slap("a.jpg", m_nStream), 5, support::readFile("a.jpg").starts_with("\xFF\xD8")),
            CASE(Shutter(ip), 8, s.nShutterCommands == 1),
            CASE(DisableShutter(ip), 27, s.nAutoShutter == 0),
            CASE(EnableShutter(ip), 26, s.nAutoShutter == 1),
            CASE(SetShutterTime(ip, 17), 28, s.nShutterInterval == 17),
            CASE(Palette(ip, 2), 9, s.nPalette == 2),
            CASE(NearFocus(ip), 10, s.nLastFocusCode == 2),
            CASE(FarFocus(ip), 11, s.nLastFocusCode == 1),
            CASE(AutoFocus(ip), 12, s.nLastFocusCode == 3),
            CASE(StopFocus(ip), 13, s.nLastFocusCode == 0),
            CASE(SetSteppingMotorPosition(ip, 77), 15, s.nMotorPos == 77),
            CASE(QueryVersionInfo(ip, szText, szMore), 16,
                 szText == std::string("V2.3.5") && szMore == std::string("20000518")),
            CASE(GetDeviceSerialNumber(ip, szText), 29, szText == std::string("02007F000002")),
            CASE(AddRectAnalyser(ip, 10, 20, 30, 40, 1), 18,
                 s.nRegionX == 10 && s.nRegionY == 20 && s.nRegionWidth == 30 && s.nRegionHeight == 40),
            CASE(ChangeAnalyserTemperatureShowType(ip, 0), 20, s.nCursorMode == 0),
            CASE(DeleteRectAnalyser(ip), 19, s.nAnalyseMode == 1),
            CASE(AddStringToStream(ip, 4, 6, aText, 4, "utf16"), 24,
                 s.nOsdX == 4 && s.nOsdY == 6 && s.strOsdText == "65,0,66,0"),
            CASE(DisableAddStringToStream(ip), 25, s.nOsdEnabled == 0),
            CASE(StopDecodeH264Stream(), 22, true),
            CASE(SetEmiss(ip, 0.75F), -1, word(s, "recvEmiss") == 75),
            CASE(GetEmiss(ip, &f), -1, f == 0.75F),
            CASE(SetDistance(ip, 4.5F), -1, word(s, "recvDistance") == 45),
            CASE(GetDistance(ip, &f), -1, f == 4.5F),
            CASE(SetHumidity(ip, 33), -1, word(s, "recvHumidity") == 33),
            CASE(GetHumidity(ip, &n), -1, n == 33),
            CASE(SetBackgroundTemp(ip, 12.5F), -1, word(s, "background_temp") == 125),
            CASE(GetBackgroundTemp(ip, &f), -1, f == 12.5F),
            CASE(SetBackgroundTempSwitch(ip, 1), -1, word(s, "bg_temp_flag") == 1),
            CASE(GetBackgroundTempSwitch(ip, &n), -1, n == 1),
            CASE(SetB2(ip, 1.5F), -1, word(s, "CorrectionTemp") == 15),
            CASE(GetB2(ip, &f), -1, f == 1.5F),
            CASE(SetGearKf(ip, 9876), -1, word(s, "recvKF0") == 9876),
            CASE(GetGearKf(ip, &n), -1, n == 9876),
            CASE(SetVskGear(ip, 2), 15, s.nRange == 2),
            CASE(GetVskGear(ip, &n), -1, n == 2),
            CASE(SaveParam(ip), 15, s.nSaveCommands > before.nSaveCommands),
            CASE(ScopeStop(), 7, countInLog("stopRecordAvi() avi [a.avi] OK.") == 1),
        };
        const auto expectAllFail = [&](const char* szIp, bool bCameraOpen) {
            for (const Case& entry : aCases) {
                SCOPED_TRACE(entry.szCall);
                // With a camera open, the calls that take no address would succeed whatever
                // address is tried, so only those whose text contains "(ip" are expected to fail.
                if (!bCameraOpen || std::string_view(entry.szCall).find("(ip") != std::string::npos) {
                    // Closing a stream that does not exist stores 3, a number no entry expects. A
                    // call that fails without storing its own number is caught this way.
                    LiveStream_CloseStream(0);
                    expectFailure(entry.fnCall(szIp), entry.nFailure);
                }
            }
            // These two are not in the table: the first returns a position instead of 1, and the
            // second fails with the camera of this fixture.
            expectFailure(LiveStream_GetSteppingMotorPosition(szIp), 14);
            expectFailure(LiveStream_EnableAddStringToStream(szIp), 23);
        };

        expectAllFail(kIp, false);
        ASSERT_NO_FATAL_FAILURE(open());
        expectAllFail("127.0.0.20", true);
        expectAllFail(nullptr, true);
        expectFailure(LiveStream_EnableAddStringToStream(kIp), 23);  // this family does not offer it
        expectFailure(LiveStream_GetDeviceInfo(nullptr, &n), 1);
        expectFailure(LiveStream_QueryVersionInfo(kIp, szText, nullptr), 16);
        expectFailure(LiveStream_GetGearKf(kIp, nullptr), -1);
        expectFailure(LiveStream_SetShutterTime(kIp, 0), 28);

        for (const Case& entry : aCases) {
            // Saving has no value to read back, so its entry compares the number of save commands
            // with the one before the call.
            before = m_camera.state();
            EXPECT_EQ(entry.fnCall(kIp), 1) << entry.szCall;
            EXPECT_TRUE(waitUntil([&] { return entry.fnEffect(m_camera.state()); })) << entry.szCall;
        }
        EXPECT_EQ(LiveStream_GetSteppingMotorPosition(kIp), 77);
        EXPECT_EQ(LiveStream_CloseStream(m_nStream), 1);
        // Left from the refused shutter time of 0; the successful calls since then have not
        // cleared it.
        EXPECT_EQ(LiveStream_GetLastError(), 28);
        expectAllFail(kIp, false);
        expectFailure(LiveStream_DecodeH264Stream(nullptr, nullptr), 21);
    });
}

TEST_F(LiveStream, ReadsItsSnapshotWithoutACamera) {
    support::expectInFreshProcess([&] {
        ASSERT_NO_FATAL_FAILURE(open());
        ASSERT_EQ(LiveStream_Slap("a.jpg", m_nStream), 1);
        // Closed before anything is read, so the values below can only come from the file.
        ASSERT_EQ(LiveStream_CloseStream(m_nStream), 1);

        int nWidth = 0;
        int nHeight = 0;
        float fPoint = 0;
        float fAverage = 0;
        std::vector<float> vecMatrix(384 * 288);
        PictureTempPoint hottest{};
        PictureTempPoint coldest{};
        EXPECT_EQ(LiveStream_GetTempPictureDemension("none.jpg", &nWidth, &nHeight), -1);
        // Unlike the readers in the table below, this one stores no number when it fails.
        EXPECT_EQ(LiveStream_GetLastError(), 0);
        EXPECT_EQ(LiveStream_GetTempPictureDemension("a.jpg", &nWidth, &nHeight), 1);
        EXPECT_EQ(std::pair(nWidth, nHeight), std::pair(384, 288));

        // The rectangle is given by corner, width and height: it spans x from 90 to 310 and y from
        // 60 to 230, and so takes in the hot point at x = 288 and the cold one at y = 216.
        const Case aCases[] = {
            CASE(GetPointTemperatureFromPicture(ip, 288, 72, &fPoint), 17, std::abs(fPoint - 120) < 0.2),
            CASE(GetGlobalTemperatureFromPicture(ip, vecMatrix.data()), 17, std::abs(vecMatrix.back() - 30) < 0.2),
            CASE(GetRectTemperatureFromPicture(ip, 90, 60, 220, 170, &hottest, &coldest, &fAverage), 17,
                 hottest.x == 288 && coldest.y == 216 && std::abs(fAverage - 25) < 2),
        };
        for (const Case& entry : aCases) {
            SCOPED_TRACE(entry.szCall);
            LiveStream_CloseStream(0);
            expectFailure(entry.fnCall("none.jpg"), entry.nFailure);
            EXPECT_EQ(entry.fnCall("a.jpg"), 1);
            EXPECT_TRUE(entry.fnEffect({}));
        }
    });
}

TEST(LiveStreamOlderFamily, ShowsTheOverlayTextAndSplitsAVersionWithoutABlank) {
    support::expectInFreshProcess([&] {
        sim::Camera camera({.nType = ZV_KTR_DEVICE_JX2, .strAddress = kIp, .bRtsp = true});
        const int nStream = LiveStream_OpenStream(kIp, nullptr, nullptr, nullptr, nullptr, nullptr);
        ASSERT_GE(nStream, ZV_KTR_MIN_ID);
        EXPECT_EQ(LiveStream_EnableAddStringToStream(kIp), 1);
        EXPECT_TRUE(waitUntil([&] { return camera.state().nOsdEnabled == 1; }));

        camera.setListening(sim::Channel::Http, false);  // leaves only the firmware date, which comes with a frame
        char szFirst[400];
        char szSecond[400];
        ASSERT_EQ(LiveStream_QueryVersionInfo(kIp, szFirst, szSecond), 1);
        // Without a blank to split at, both outputs receive the whole text. The buffers start
        // uninitialised, so both must really be written.
        EXPECT_STREQ(szFirst, "20000518");
        EXPECT_STREQ(szSecond, "20000518");
        EXPECT_EQ(LiveStream_CloseStream(nStream), 1);
    });
}

TEST(LiveStreamBeforeAnyOpen, GivesItsVersionAndChangesAnAddress) {
    support::expectInFreshProcess([&] {
        // Just large enough for the eight characters and the closing zero.
        char szVersion[9];
        EXPECT_EQ(LiveStream_GetSDKVersion(szVersion), 1);
        EXPECT_STREQ(szVersion, "1.0.0.95");

        const sim::Camera camera({.nType = kType, .strAddress = kIp});
        EXPECT_EQ(LiveStream_ChangeDeviceAddress("10.0.0.5", "255.255.0.0", "10.0.0.1", "10.0.0.2", kIp), 1);
        EXPECT_TRUE(waitUntil([&] {
            const State state = camera.state();
            return state.strAddress + " " + state.strNetmask + " " + state.strGateway + " " + state.strDns ==
                   "10.0.0.5 255.255.0.0 10.0.0.1 10.0.0.2";
        }));
        EXPECT_EQ(LiveStream_GetLastError(), 0);
        // 500 does not fit in a byte, so the address is refused and stores 4, where the successful
        // change above stored nothing.
        EXPECT_EQ(LiveStream_ChangeDeviceAddress("10.0.0.500", "255.255.0.0", "10.0.0.1", "10.0.0.2", kIp), -1);
        EXPECT_EQ(LiveStream_GetLastError(), 4);
    });
}

}  // namespace
