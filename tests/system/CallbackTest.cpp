// Callbacks that call the library, and threads that race with them and with each other.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

#include "system/SystemTest.h"

namespace {

using namespace std::chrono_literals;
using support::countInLog;
using support::waitUntil;
using testing::AnyOf;

class Callbacks : public SystemTest {};
class Threads : public SystemTest {};

template <class Call>
auto inBackground(Call fnCall) {
    return std::async(std::launch::async, fnCall);
}

TEST_F(Callbacks, CannotEndTheirOwnStreamButMayManageOtherCameras) {
    Rig& rig = streaming(ZV_KTR_DEVICE_JX2);
    Rig& other = addCamera({.nType = ZV_KTR_DEVICE_JX_HS});
    const auto fnCallLibrary = [&](const auto& /*info*/) {
        EXPECT_EQ(ZV_KTR_SDK_CloseStream(rig.nSessionId), 3);
        EXPECT_EQ(ZV_KTR_SDK_OpenStream2(rig.nLoginId, nullptr, nullptr), 2);
        EXPECT_EQ(ZV_KTR_SDK_Logout(rig.nLoginId), 32);
        EXPECT_EQ(ZV_KTR_SDK_Init(), -1);
        EXPECT_EQ(ZV_KTR_SDK_Release(), -1);

        EXPECT_GE(other.login(ZV_KTR_DEVICE_DETECT), ZV_KTR_MIN_ID);
        EXPECT_GE(other.open(ZV_KTR_STREAM_RAW), ZV_KTR_MIN_ID);
        EXPECT_EQ(ZV_KTR_SDK_CloseStream(other.nSessionId), 0);
        EXPECT_EQ(ZV_KTR_SDK_Logout(other.nLoginId), 0);
    };
    EXPECT_TRUE(rig.recorder.inNextRawFrame(fnCallLibrary));
    EXPECT_TRUE(rig.recorder.inNextStatus(fnCallLibrary));
    EXPECT_TRUE(rig.recorder.awaitRawFrames());
    EXPECT_EQ(countInLog("wait msg result time out"), 0);
}

TEST_F(Callbacks, FailAtOnceToAskForWhatTheirOwnThreadMustServe) {
    Rig& rig = streaming(ZV_KTR_DEVICE_JX2);
    const std::string strFile = "callback.jpg";
    ASSERT_TRUE(rig.recorder.inNextRawFrame([&](const Y16FrameInfo&) {
        char szVersion[ZV_KTR_TEXT_SIZE] = "untouched";
        int nGear = -7;
        EXPECT_EQ(ZV_KTR_SDK_SnapPictureNoCbFullPath(rig.nSessionId, strFile.c_str()), ZV_KTR_ERROR_SNAPSHOT);
        EXPECT_EQ(ZV_KTR_SDK_GetFpgaVersion(rig.nLoginId, szVersion, 0), ZV_KTR_ERROR_GET_VERSION);
        EXPECT_EQ(ZV_KTR_SDK_GetDetectorGear(rig.nSessionId, &nGear), ZV_KTR_ERROR_REQUEST);
        EXPECT_EQ(ZV_KTR_SDK_SetPalette(rig.nSessionId, ZV_KTR_PALETTE_TEAL_RED, 0), ZV_KTR_ERROR_SET_PALETTE);
        EXPECT_STREQ(szVersion, "untouched");
        EXPECT_EQ(nGear, -7);
    }));
    EXPECT_TRUE(rig.recorder.awaitRawFrames(rig.recorder.seen().nRawFrames + 3));
    EXPECT_EQ(countInLog("wait msg result time out"), 0);
    EXPECT_FALSE(std::filesystem::exists(strFile));

    // The status callback runs on another thread, which the next frame does not wait for.
    DeviceInfo info{};
    ASSERT_TRUE(rig.recorder.inNextStatus([&](const StreamStatusInfo&) {
        EXPECT_EQ(ZV_KTR_SDK_SnapPictureNoCbFullPath(rig.nSessionId, strFile.c_str()), ZV_KTR_OK);
        // Its version, then what the next frame brings.
        EXPECT_EQ(ZV_KTR_SDK_GetDeviceInfo(rig.nLoginId, &info, 0), ZV_KTR_OK);
    }));
    EXPECT_TRUE(std::filesystem::exists(strFile));
    EXPECT_EQ(info.DevType, ZV_KTR_DEVICE_JX2);
}

TEST_F(Callbacks, AreRefusedAtOnceWhileAnotherCameraKeepsTheLibraryBusy) {
    // A family that has every measure parameter.
    Rig& rig = streaming(ZV_KTR_DEVICE_KP12B_640X480_HS);
    Rig& busy = streaming(ZV_KTR_DEVICE_JX);
    busy.camera.misbehave(sim::Channel::Http, sim::Reply::silent());
    busy.camera.clearRequests();
    std::atomic<bool> bDone = false;
    std::atomic<int> nBusyEnded = 0;
    const auto busyCaller = inBackground([&] {
        while (!bDone) {
            char szVersion[ZV_KTR_TEXT_SIZE] = {};
            EXPECT_EQ(ZV_KTR_SDK_GetArmVersion(busy.nLoginId, szVersion, 0), ZV_KTR_ERROR_GET_VERSION);
            ++nBusyEnded;
        }
    });
    // Before the future waits for the caller, also when an assertion ends the test.
    const struct Stop {
        std::atomic<bool>& bDone;
        ~Stop() { bDone = true; }
    } stop{bDone};
    // Its request holds the turn from here until it times out, 3 s later.
    ASSERT_TRUE(waitUntil([&] { return !busy.camera.requests(sim::Channel::Http).empty(); }));

    const std::string strFile = "refused.jpg";
    struct Ask {
        const char* szName;
        std::function<int()> fnCall;
        int nFailure;
    };
    const Ask aAsks[] = {
        {"snapshot", [&] { return ZV_KTR_SDK_SnapPictureNoCbFullPath(rig.nSessionId, strFile.c_str()); },
         ZV_KTR_ERROR_SNAPSHOT},
        {"frame rate", [&] { return ZV_KTR_SDK_setY16FramePerSecond(rig.nLoginId, 10, 0); },
         ZV_KTR_ERROR_SET_FRAME_RATE},
        {"palette", [&] { return ZV_KTR_SDK_SetPalette(rig.nSessionId, ZV_KTR_PALETTE_TEAL_RED, 0); },
         ZV_KTR_ERROR_SET_PALETTE},
        {"gear",
         [&] {
             int nGear = -7;
             return ZV_KTR_SDK_GetDetectorGear(rig.nSessionId, &nGear);
         },
         ZV_KTR_ERROR_REQUEST},
        // These two ask the camera first, which waits its turn, and then for what the frame brings.
        {"device information",
         [&] {
             DeviceInfo info{};
             info.DevType = -7;
             const int nResult = ZV_KTR_SDK_GetDeviceInfo(rig.nLoginId, &info, 0);
             EXPECT_EQ(info.DevType, -7);
             return nResult;
         },
         ZV_KTR_ERROR_GET_DEVICE_INFO},
        {"measure parameters",
         [&] {
             MeasureParmInfo info{};
             info.emiss = -7;
             const int nResult = ZV_KTR_SDK_getMeasureParamInfo(rig.nLoginId, &info);
             EXPECT_EQ(info.emiss, -7);
             return nResult;
         },
         ZV_KTR_ERROR},
        {"close", [&] { return ZV_KTR_SDK_CloseStream(rig.nSessionId); }, ZV_KTR_ERROR_CLOSE_STREAM},
    };
    // One ask in each of five frames in a row.
    std::atomic<size_t> nAsked = 0;
    int nBusyEndedAtFirst = 0;
    int nBusyEndedAtLast = 0;
    rig.recorder.onRawFrame([&](const Y16FrameInfo&) {
        if (nAsked == std::size(aAsks)) {
            return;
        }
        if (nAsked == 0) {
            nBusyEndedAtFirst = nBusyEnded;
        }
        const Ask& ask = aAsks[nAsked];
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(ask.fnCall(), ask.nFailure) << ask.szName;
        EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms) << ask.szName;
        nBusyEndedAtLast = nBusyEnded;
        ++nAsked;
    });
    EXPECT_TRUE(waitUntil([&] { return nAsked == std::size(aAsks); }));
    rig.recorder.onRawFrame({});
    // The frames keep coming while the other camera's requests run: an ask that waited for the turn would have waited
    // for one of them to end.
    EXPECT_LE(nBusyEndedAtLast - nBusyEndedAtFirst, 2);
    EXPECT_TRUE(rig.recorder.awaitRawFrames(3));
    EXPECT_FALSE(std::filesystem::exists(strFile));

    // From a thread of the application's, they wait for their turn and succeed.
    bDone = true;
    DeviceInfo info{};
    EXPECT_EQ(ZV_KTR_SDK_GetDeviceInfo(rig.nLoginId, &info, 0), ZV_KTR_OK);
    EXPECT_EQ(info.DevType, ZV_KTR_DEVICE_KP12B_640X480_HS);
    MeasureParmInfo measure{};
    EXPECT_EQ(ZV_KTR_SDK_getMeasureParamInfo(rig.nLoginId, &measure), ZV_KTR_OK);
}

TEST_F(Callbacks, CannotLogOutTheirOwnCameraAndLearnItAtOnceWhileAnotherLogsIn) {
    Rig& rig = streaming(ZV_KTR_DEVICE_JX2);
    Rig& slow = addCamera({.nType = ZV_KTR_DEVICE_JX});
    slow.camera.misbehave(sim::Channel::Http, sim::Reply::silent());
    slow.camera.misbehave(sim::Channel::Text, sim::Reply::silent());
    // Detecting a camera that never answers holds the logins and logouts for seconds.
    auto detecting = inBackground([&] { return slow.login(ZV_KTR_DEVICE_DETECT); });
    ASSERT_TRUE(waitUntil([&] { return !slow.camera.requests(sim::Channel::Http).empty(); }));

    std::chrono::steady_clock::duration took{};
    EXPECT_TRUE(rig.recorder.inNextRawFrame([&](const auto& /*info*/) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(ZV_KTR_SDK_Logout(rig.nLoginId), ZV_KTR_ERROR_LOGOUT);
        took = std::chrono::steady_clock::now() - start;
    }));
    EXPECT_LT(took, 100ms);
    EXPECT_EQ(detecting.wait_for(0s), std::future_status::timeout);
    EXPECT_EQ(detecting.get(), ZV_KTR_ERROR_LOGIN);
    EXPECT_TRUE(rig.recorder.awaitRawFrames());
}

TEST_F(Callbacks, ThatCallTheLibraryDoNotHoldUpCloseLogoutOrRelease) {
    struct Ending {
        const char* szBegun;
        std::function<int(const Rig&)> fnEnd;
    };
    const Ending aEndings[] = {
        {"MSG_TYPE_CLOSE_STREAM msg in DataCore",
         [](const Rig& rig) { return ZV_KTR_SDK_CloseStream(rig.nSessionId); }},
        {"Before delete m_pDataCfg", [](const Rig& rig) { return ZV_KTR_SDK_Logout(rig.nLoginId); }},
        {"Before delete m_pDataCfg", [](const Rig&) { return ZV_KTR_SDK_Release(); }},
    };
    for (const Ending& ending : aEndings) {
        for (const bool bFromStatus : {false, true}) {
            ZV_KTR_SDK_Init();
            Rig& rig = streaming(ZV_KTR_DEVICE_JX2);
            // The line of the ending before may still be held back.
            ASSERT_TRUE(support::settleLog(logThroughLibrary));
            const int nBegunBefore = support::copiesInLog(ending.szBegun);
            std::future<int> ended;
            const auto fnCallLibrary = [&](const auto& /*info*/) {
                ended = inBackground([&] { return ending.fnEnd(rig); });
                EXPECT_TRUE(support::awaitCopiesInLog(ending.szBegun, nBegunBefore + 1, logThroughLibrary));
                EXPECT_THAT(ZV_KTR_SDK_CloseStream(rig.nSessionId), AnyOf(3, -1));
                EXPECT_EQ(ZV_KTR_SDK_Logout(rig.nLoginId), 32);
                const int nOther = ZV_KTR_SDK_Login(deviceAt("127.0.0.99", ZV_KTR_DEVICE_JX), 0);
                EXPECT_EQ(ZV_KTR_SDK_OpenStream2(nOther, nullptr, nullptr), 2);
            };
            ASSERT_TRUE(bFromStatus ? rig.recorder.inNextStatus(fnCallLibrary)
                                    : rig.recorder.inNextRawFrame(fnCallLibrary));
            EXPECT_EQ(ended.get(), 0);
        }
    }
}

TEST_F(Callbacks, OfTwoCamerasCannotLogEachOtherOut) {
    Rig& first = streaming(ZV_KTR_DEVICE_JX2);
    Rig& second = streaming(ZV_KTR_DEVICE_JX);
    std::atomic<int> nInside = 0;
    const auto fnLogoutFrom = [&](Rig& from, const Rig& victim) {
        int nResult = -1;
        EXPECT_TRUE(from.recorder.inNextRawFrame([&](const Y16FrameInfo&) {
            ++nInside;
            EXPECT_TRUE(waitUntil([&] { return nInside == 2; }));
            nResult = ZV_KTR_SDK_Logout(victim.nLoginId);
        }));
        return nResult;
    };
    auto firstResult = inBackground([&] { return fnLogoutFrom(first, second); });
    const int nSecondResult = fnLogoutFrom(second, first);
    EXPECT_THAT((std::vector{firstResult.get(), nSecondResult}), testing::UnorderedElementsAre(0, 32));
}

TEST_F(Callbacks, ThatBlockMakeACloseTimeOutAndEveryLogoutWait) {
    Rig& rig = streaming(ZV_KTR_DEVICE_JX2);
    std::vector<std::future<int>> vecLogouts;
    ASSERT_TRUE(rig.recorder.inNextRawFrame([&](const Y16FrameInfo&) {
        EXPECT_EQ(inBackground([&] { return ZV_KTR_SDK_CloseStream(rig.nSessionId); }).get(), 3);
        for (int nCaller = 0; nCaller < 2; ++nCaller) {
            vecLogouts.push_back(inBackground([&] { return ZV_KTR_SDK_Logout(rig.nLoginId); }));
            EXPECT_EQ(vecLogouts.back().wait_for(200ms), std::future_status::timeout);
        }
    }));
    EXPECT_EQ(countInLog("wait msg result time out. [nMsgType=1005]"), 1);
    for (std::future<int>& logout : vecLogouts) {
        EXPECT_EQ(logout.get(), 0);
    }
}

TEST_F(Callbacks, ThatReadEachOtherHoldUpNoRequestThatWaitedBeforeThem) {
    // Each camera's raw-frame callback reads the next camera, on every frame; a plain thread reads the first camera
    // meanwhile. Cameras that answer at once and callbacks that run side by side keep such reads back to back.
    for (const size_t nCameras : {2, 3}) {
        SCOPED_TRACE(nCameras);
        ZV_KTR_SDK_Init();
        std::vector<Rig*> vecRigs;
        for (size_t nCamera = 0; nCamera < nCameras; ++nCamera) {
            vecRigs.push_back(&streaming(ZV_KTR_DEVICE_JX2));
        }
        Rig& idle = loggedIn(ZV_KTR_DEVICE_JX2);
        std::atomic<int> nRead = 0;
        std::atomic<int> nFailed = 0;
        for (size_t nCamera = 0; nCamera < nCameras; ++nCamera) {
            vecRigs[nCamera]->recorder.onRawFrame([&, &next = *vecRigs[(nCamera + 1) % nCameras]](const Y16FrameInfo&) {
                float emiss = 0;
                ++(ZV_KTR_SDK_getEmiss(next.nLoginId, &emiss, 0) == ZV_KTR_OK ? nRead : nFailed);
            });
        }
        const auto fnStopReading = [&] {
            for (Rig* pRig : vecRigs) {
                pRig->recorder.onRawFrame({});
            }
        };
        // Also when an assertion ends the test, before the counters go.
        const struct Stop {
            const std::function<void()> fnStop;
            ~Stop() {
                fnStop();
                ZV_KTR_SDK_Release();
            }
        } stop{fnStopReading};
        // Each call is bounded here, so that a call held back for good fails the test instead of hanging it.
        const auto fnReturnsInTime = [&](const std::function<int()>& fnCall, int nExpected) {
            const auto start = std::chrono::steady_clock::now();
            auto call = inBackground(fnCall);
            const bool bInTime = call.wait_for(2s) == std::future_status::ready;
            if (!bInTime) {
                fnStopReading();
            }
            EXPECT_EQ(call.get(), nExpected);
            EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
            return bInTime;
        };
        for (int nCall = 0; nCall < 30; ++nCall) {
            std::this_thread::sleep_for(300ms);
            const bool bInTime = fnReturnsInTime(
                [&] {
                    char szSerial[ZV_KTR_TEXT_SIZE] = {};
                    return ZV_KTR_SDK_GetDeviceSerialNumber(vecRigs[0]->nLoginId, szSerial, 0);
                },
                ZV_KTR_OK);
            ASSERT_TRUE(bInTime) << "call " << nCall;
        }
        ASSERT_TRUE(fnReturnsInTime([&] { return ZV_KTR_SDK_Logout(idle.nLoginId); }, ZV_KTR_OK));
        // The streams went on, and a callback's read failed only while an earlier request waited.
        for (Rig* pRig : vecRigs) {
            EXPECT_TRUE(pRig->recorder.awaitRawFrames(3));
        }
        fnStopReading();
        EXPECT_GT(nRead, 100);
        EXPECT_GT(nRead, 2 * nFailed);
        EXPECT_EQ(countInLog("wait msg result time out"), 0);
    }
}

TEST_F(Callbacks, AskingOfNoCameraFailAsSuchAlsoWhereTheyCannotGoAhead) {
    // Three cameras' raw-frame callbacks read each other in a ring while a plain thread reads the first camera, so
    // that many of their reads could only go ahead of it. They also ask of a session that no camera has, as of a
    // stream closed meanwhile.
    std::vector<Rig*> vecRigs{&streaming(ZV_KTR_DEVICE_JX2), &streaming(ZV_KTR_DEVICE_JX2),
                              &streaming(ZV_KTR_DEVICE_JX2)};
    std::atomic<int> nReadFailed = 0;
    std::atomic<int> nNotAsUnknown = 0;
    for (size_t nCamera = 0; nCamera < vecRigs.size(); ++nCamera) {
        vecRigs[nCamera]->recorder.onRawFrame(
            [&, &next = *vecRigs[(nCamera + 1) % vecRigs.size()]](const Y16FrameInfo&) {
                float emiss = 0;
                nReadFailed += ZV_KTR_SDK_getEmiss(next.nLoginId, &emiss, 0) != ZV_KTR_OK ? 1 : 0;
                int nGear = 0;
                nNotAsUnknown += ZV_KTR_SDK_GetDetectorGear(ZV_KTR_MIN_ID - 1, &nGear) != ZV_KTR_ERROR ? 1 : 0;
            });
    }
    for (int nCall = 0; nCall < 20; ++nCall) {
        std::this_thread::sleep_for(100ms);
        char szSerial[ZV_KTR_TEXT_SIZE] = {};
        EXPECT_EQ(ZV_KTR_SDK_GetDeviceSerialNumber(vecRigs[0]->nLoginId, szSerial, 0), ZV_KTR_OK);
    }
    // No callback runs after this, when the counters go.
    ZV_KTR_SDK_Release();
    EXPECT_GT(nReadFailed, 0);
    EXPECT_EQ(nNotAsUnknown, 0);
}

/** One camera from login to logout; with `bMayFail`, another thread may be releasing the library. */
void runCycle(Rig& rig, int nRound, bool bMayFail) {
    const auto fnExpect = [&](bool bSucceeded, const char* szStep) { EXPECT_TRUE(bSucceeded || bMayFail) << szStep; };
    const OpenStreamParam param = Recorder::param(ZV_KTR_STREAM_RAW);
    fnExpect(rig.login(nRound % 2 == 0 ? ZV_KTR_DEVICE_DETECT : rig.camera.model().nType) >= ZV_KTR_MIN_ID, "login");
    const int nSessionId = ZV_KTR_SDK_OpenStream(rig.nLoginId, &param, nRound % 9, 25, &rig.recorder);
    fnExpect(nSessionId >= ZV_KTR_MIN_ID, "open");
    fnExpect(bMayFail || rig.recorder.awaitRawFrames(), "frame");
    fnExpect(nRound % 3 == 0 || ZV_KTR_SDK_CloseStream(nSessionId) == 0, "close");
    fnExpect(ZV_KTR_SDK_Logout(rig.nLoginId) == 0, "logout");
}

TEST_F(Threads, LogInOpenRequestAndLogOutSideBySide) {
    std::vector<std::future<void>> vecUsers;
    for (const int nType : {0, 1, 5, 8, 11, 13, 14, 16}) {
        vecUsers.push_back(inBackground([&rig = addCamera({.nType = nType})] {
            for (int nRound = 0; nRound < 5; ++nRound) {
                runCycle(rig, nRound, false);
            }
        }));
    }
}

TEST_F(Threads, SurviveAReleaseAtAnyMoment) {
    std::atomic<bool> bDone = false;
    std::vector<std::future<void>> vecUsers;
    for (const int nType : {1, 8, 11, 14}) {
        vecUsers.push_back(inBackground([&bDone, &rig = addCamera({.nType = nType})] {
            for (int nRound = 0; !bDone; ++nRound) {
                runCycle(rig, nRound, true);
                std::this_thread::sleep_for(1ms);
            }
        }));
    }
    const auto fnReleaseOften = [] {
        for (int nRound = 0; nRound < 15; ++nRound) {
            std::this_thread::sleep_for(nRound * 15ms);
            EXPECT_EQ(ZV_KTR_SDK_Release(), 0);
        }
    };
    auto rival = inBackground(fnReleaseOften);
    fnReleaseOften();
    rival.get();
    bDone = true;
    vecUsers.clear();
    streaming(ZV_KTR_DEVICE_JX2);
}

}  // namespace
