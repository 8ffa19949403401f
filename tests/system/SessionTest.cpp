// Starting the library, logging in and out, opening and closing.

#include <algorithm>
#include <atomic>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "support/FreshProcess.h"
#include "system/SystemTest.h"

namespace {

using namespace std::chrono_literals;
using support::countInLog;
using support::waitUntil;

class Session : public SystemTest {};

class EveryFamily : public SystemTest, public testing::WithParamInterface<int> {
protected:
    /** Opens, waits for all that the stream type brings and closes. */
    static void runStream(Rig& rig, int nStreamType) {
        SCOPED_TRACE(testing::Message() << "stream type " << nStreamType);
        const Recorder::Seen before = rig.recorder.seen();
        ASSERT_GE(rig.open(nStreamType), ZV_KTR_MIN_ID);
        EXPECT_TRUE(rig.recorder.awaitPictures());
        EXPECT_TRUE(nStreamType == ZV_KTR_STREAM_RAW || rig.recorder.awaitPackets());
        EXPECT_TRUE(nStreamType == ZV_KTR_STREAM_H264 || rig.recorder.awaitRawFrames());
        // This needs a raw frame, which beside the video alone is fetched singly.
        DeviceInfo info{};
        EXPECT_TRUE(waitUntil([&] { return ZV_KTR_SDK_GetDeviceInfo(rig.nLoginId, &info, 0) == 0; }));
        EXPECT_EQ(info.DevType, GetParam());
        ASSERT_EQ(ZV_KTR_SDK_CloseStream(rig.nSessionId), 0);

        const Recorder::Seen after = rig.recorder.seen();
        EXPECT_EQ(after.nPackets == before.nPackets, nStreamType == ZV_KTR_STREAM_RAW);
        EXPECT_EQ(after.nRawFrames == before.nRawFrames, nStreamType == ZV_KTR_STREAM_H264);
        EXPECT_EQ(after.nWidth, rig.camera.model().nWidth);
        EXPECT_EQ(after.nHeight, rig.camera.model().nHeight);
        EXPECT_EQ(std::ssize(after.vecPicture), after.nWidth * after.nHeight * 3);
        EXPECT_GT(std::set(after.vecPicture.begin(), after.vecPicture.end()).size(), 16U) << "the picture is blank";
    }
};

TEST_P(EveryFamily, LogsInByDetectionAndRunsEachStreamType) {
    const bool bVideo = GetParam() != 4 && (GetParam() < 8 || GetParam() > 10);
    EXPECT_EQ(ZV_KTR_SDK_SupportFunction(GetParam(), ZV_KTR_STREAM_RAW, ZV_KTR_FUNCTION_STREAM_RAW), 1);
    EXPECT_EQ(ZV_KTR_SDK_SupportFunction(GetParam(), ZV_KTR_STREAM_H264, ZV_KTR_FUNCTION_STREAM_H264), bVideo);
    EXPECT_EQ(ZV_KTR_SDK_SupportFunction(GetParam(), ZV_KTR_STREAM_BOTH, ZV_KTR_FUNCTION_STREAM_BOTH), bVideo);
    Rig& rig = addCamera({.nType = GetParam(), .bRtsp = bVideo});
    ASSERT_GE(rig.login(ZV_KTR_DEVICE_DETECT), ZV_KTR_MIN_ID);

    runStream(rig, ZV_KTR_STREAM_RAW);
    EXPECT_TRUE(rig.recorder.seen().vecSamples == rig.camera.samples());
    if (bVideo) {
        runStream(rig, ZV_KTR_STREAM_H264);
        runStream(rig, ZV_KTR_STREAM_BOTH);
    }
    EXPECT_EQ(ZV_KTR_SDK_Logout(rig.nLoginId), 0);
    EXPECT_EQ(rig.camera.state().nRejected, 0);
}

INSTANTIATE_TEST_SUITE_P(, EveryFamily, testing::Values(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18));

TEST(FreshProcess, FailsEveryCallBeforeInitAndCountsIdsFromAMillion) {
    support::expectInFreshProcess([] {
        EXPECT_EQ(ZV_KTR_SDK_Login(deviceAt("127.0.0.2", 0), 0), 31);
        EXPECT_EQ(ZV_KTR_SDK_Logout(1000001), 32);
        EXPECT_EQ(ZV_KTR_SDK_OpenStream(1000001, nullptr, 0, 25, nullptr), 2);
        EXPECT_EQ(ZV_KTR_SDK_OpenStream_Expert(1000001, nullptr, nullptr, 0, 25, nullptr), 2);
        EXPECT_EQ(ZV_KTR_SDK_CloseStream(1000001), 3);

        const OpenStreamParam raw{ZV_KTR_STREAM_RAW, 0, nullptr, nullptr, nullptr, nullptr, {}};
        for (const int nId : {1000001, 1000002}) {
            EXPECT_EQ(ZV_KTR_SDK_Init(), 0);
            EXPECT_EQ(ZV_KTR_SDK_Login(deviceAt("127.0.0.2", 0), 0), nId);
            EXPECT_EQ(ZV_KTR_SDK_OpenStream2(nId, &raw, nullptr), nId);
        }
    });
}

TEST(FreshProcess, ExitsCleanlyWhileStreaming) {
    support::expectInFreshProcess([] {
        // Registered first, so it runs late: several frames then meet whatever the exit has destroyed.
        std::atexit([] { std::this_thread::sleep_for(200ms); });
        ZV_KTR_SDK_Init();
        // Never destroyed: the callbacks go on during the exit.
        static auto* s_pRigs = new std::list<Rig>;
        for (const auto& [nType, szAddress] : {std::pair(1, "127.0.0.2"), std::pair(3, "127.0.0.3")}) {
            Rig& rig = s_pRigs->emplace_back(sim::Options{.nType = nType, .strAddress = szAddress, .bRtsp = true});
            rig.login(nType);
            rig.open(nType == 1 ? ZV_KTR_STREAM_RAW : ZV_KTR_STREAM_BOTH);
            EXPECT_TRUE(rig.recorder.awaitPictures());
        }
    });
}

TEST(FreshProcess, TestFunctionsLeaveOldCamerasRunningAndCallBack) {
    support::expectInFreshProcess([] {
        ZV_KTR_SDK_Init();
        static auto* s_pRig = new Rig({});
        s_pRig->login(3);
        s_pRig->open(ZV_KTR_STREAM_RAW);
        EXPECT_EQ(ZV_KTR_SDK_Test(), 100);
        EXPECT_EQ(ZV_KTR_SDK_CloseStream(s_pRig->nSessionId), -1);
        EXPECT_TRUE(s_pRig->recorder.awaitRawFrames(2));

        static std::vector<int> s_vecSeen;
        const auto fnCallback = [](const int* p, int nValue) { s_vecSeen = {p[0], p[1], p[2], p[3], nValue}; };
        EXPECT_EQ(ZV_KTR_SDK_Test2(7, fnCallback), 0);
        EXPECT_THAT(s_vecSeen, testing::ElementsAre(0, 0, 384, 288, 7));
        EXPECT_EQ(ZV_KTR_SDK_Test2(7, nullptr), -1);
    });
}

TEST_F(Session, LoginDetectsForAnUnknownTypeAndFailsWithoutACamera) {
    Rig& rig = addCamera({.nType = 14});
    EXPECT_GE(rig.login(19), ZV_KTR_MIN_ID);
    EXPECT_EQ(countInLog("WARNING! Invalid devictType=19"), 1);
    EXPECT_EQ(countInLog("Create Device: KT17A384x288"), 1);

    EXPECT_EQ(ZV_KTR_SDK_Login(deviceAt("127.0.0.9", ZV_KTR_DEVICE_DETECT), 0), 31);
    EXPECT_EQ(ZV_KTR_SDK_Login(deviceAt("127.0.0.9", ZV_KTR_DEVICE_JX), 0), rig.nLoginId + 1);
}

TEST_F(Session, LoginRefusesAnAddressThatCouldChangeAUrlAHeaderOrAPath) {
    for (const std::string& strIp : {std::string(52, '1'), std::string("127.0.0.2\r\nX: y"), std::string("../../x"),
                                     std::string("user@127.0.0.2"), std::string("%s%n")}) {
        EXPECT_EQ(ZV_KTR_SDK_Login(deviceAt(strIp, ZV_KTR_DEVICE_JX), 0), 31) << strIp;
    }
}

TEST_F(Session, IdsReachTheirOwnCameraForAsLongAsTheyAreCurrent) {
    const Rig& idle = loggedIn(ZV_KTR_DEVICE_JX2);
    Rig& rig = streaming(ZV_KTR_DEVICE_NET_HS);
    EXPECT_EQ(ZV_KTR_SDK_CloseStream(-1), -1) << "what a failed open returns is no id of the idle camera";
    EXPECT_EQ(countInLog("nSessionId=-1, m_DataCorePtList.size()=2]"), 1);
    EXPECT_EQ(ZV_KTR_SDK_Logout(idle.nLoginId), 0);
    EXPECT_EQ(ZV_KTR_SDK_Logout(idle.nLoginId), 0);
    EXPECT_EQ(ZV_KTR_SDK_OpenStream2(idle.nLoginId, nullptr, nullptr), -1);
    EXPECT_TRUE(rig.recorder.awaitRawFrames());

    const int nFirst = rig.nSessionId;
    EXPECT_EQ(ZV_KTR_SDK_CloseStream(nFirst), 0);
    EXPECT_EQ(rig.open(ZV_KTR_STREAM_H264), 2) << "the camera serves no video";
    EXPECT_EQ(ZV_KTR_SDK_CloseStream(nFirst), 0);
    EXPECT_EQ(rig.open(ZV_KTR_STREAM_RAW), nFirst + 1);
    EXPECT_EQ(ZV_KTR_SDK_CloseStream(nFirst), -1);
    EXPECT_EQ(ZV_KTR_SDK_Release(), 0);
    EXPECT_EQ(ZV_KTR_SDK_CloseStream(rig.nSessionId), -1);
}

TEST_F(Session, OpenSetsPaletteAndFrameRateOnlyWhenItSucceeds) {
    Rig& rig = loggedIn(ZV_KTR_DEVICE_JX_HS);
    const OpenStreamParam both = Recorder::param(ZV_KTR_STREAM_BOTH);
    EXPECT_EQ(ZV_KTR_SDK_OpenStream(rig.nLoginId, &both, 5, 7, &rig.recorder), 2);
    EXPECT_EQ(countInLog("ERROR! onOpenStreamH264Only failed."), 1);
    EXPECT_TRUE(rig.recorder.awaitRawFrames()) << "the half that could be opened runs";
    EXPECT_EQ(rig.camera.state().nPalette, 0);

    rig.camera.change([](sim::State& state) { state.nFrameRate = 10; });
    const OpenStreamParam raw = Recorder::param(ZV_KTR_STREAM_RAW);
    EXPECT_GE(ZV_KTR_SDK_OpenStream(rig.nLoginId, &raw, 2, 25, &rig.recorder), ZV_KTR_MIN_ID);
    EXPECT_TRUE(waitUntil([&] { return rig.camera.state().nPalette == 2 && rig.camera.state().nFrameRate == 12; }));
    EXPECT_EQ(countInLog("WARNING! Modify fps from 25 to 12 that is to download."), 1);
}

TEST_F(Session, ASecondOpenEndsTheFirstStreamAndItsExpertCallback) {
    static std::atomic<int> s_nExpertFrames;
    const ExpertFrameCallback fnExpert = [](const ExpertFrameInfo*, void*) { ++s_nExpertFrames; };
    Rig& rig = loggedIn(ZV_KTR_DEVICE_NET_384X288_NOCLIP_HS, true);
    Recorder first;
    const OpenStreamParam both = Recorder::param(ZV_KTR_STREAM_BOTH);
    ASSERT_GE(ZV_KTR_SDK_OpenStream_Expert(rig.nLoginId, &both, &fnExpert, 0, 25, &first), ZV_KTR_MIN_ID);
    EXPECT_TRUE(first.awaitPackets() && first.awaitRawFrames(2));
    first.onRawFrame([](const Y16FrameInfo&) { std::this_thread::sleep_for(150ms); });
    EXPECT_TRUE(first.awaitRawFrames());

    EXPECT_GE(rig.open(ZV_KTR_STREAM_RAW), ZV_KTR_MIN_ID);
    const int nCallbacks = first.seen().callbacks();
    const int nExpertFrames = s_nExpertFrames;
    EXPECT_TRUE(rig.recorder.awaitRawFrames(5));
    EXPECT_EQ(first.seen().callbacks(), nCallbacks);
    EXPECT_GT(nExpertFrames, 0);
    EXPECT_EQ(s_nExpertFrames, nExpertFrames);
    EXPECT_EQ(rig.recorder.seen().nPackets, 0);
    EXPECT_TRUE(waitUntil([&] { return rig.camera.connectionCount(sim::Channel::TcpStream) == 1; }));
    ZV_KTR_SDK_Logout(rig.nLoginId);
}

TEST_F(Session, NoCallbackRunsAfterCloseLogoutOrRelease) {
    const std::function<int(const Rig&)> aEndings[] = {
        [](const Rig& rig) { return ZV_KTR_SDK_CloseStream(rig.nSessionId); },
        [](const Rig& rig) { return ZV_KTR_SDK_Logout(rig.nLoginId); },
        [](const Rig&) { return ZV_KTR_SDK_Release(); },
    };
    for (const auto& fnEnd : aEndings) {
        Rig& rig = streaming(ZV_KTR_DEVICE_JX2, ZV_KTR_STREAM_BOTH);
        // A slow application has frames and packets waiting in the queue.
        rig.recorder.onRawFrame([](const Y16FrameInfo&) { std::this_thread::sleep_for(100ms); });
        ASSERT_TRUE(rig.recorder.awaitRawFrames(2));
        ASSERT_EQ(fnEnd(rig), 0);
        const int nCallbacks = rig.recorder.seen().callbacks();
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(rig.recorder.seen().callbacks(), nCallbacks);
    }
}

TEST_F(Session, ReleaseWritesTheCountsThatTheLogHeldBack) {
    for (int nCopy = 0; nCopy < 12; ++nCopy) {
        logThroughLibrary("held back at the release");
    }
    EXPECT_EQ(countInLog("held back at the release"), 10);
    ASSERT_EQ(ZV_KTR_SDK_Release(), ZV_KTR_OK);
    EXPECT_EQ(countInLog("sOriIP=held back at the release, bDhcp=1 (1 more left out)\r\n"), 1);
}

TEST_F(Session, EachRequestIsTracedWithItsIdHoweverManyTheApplicationMakes) {
    const Rig& rig = streaming(ZV_KTR_DEVICE_NET_HS);
    const int nLoginSteps = countInLog("]:   msg to ServiceCore msgId=");
    for (int nRequest = 0; nRequest < 12; ++nRequest) {
        EXPECT_GE(ZV_KTR_SDK_Login(deviceAt("127.0.0.9", ZV_KTR_DEVICE_NET_HS), 0), ZV_KTR_MIN_ID);
        int nGear = -1;
        EXPECT_EQ(ZV_KTR_SDK_GetVskGear(rig.nSessionId, &nGear), ZV_KTR_OK);
        // Ten, as many lists of the cameras as the log writes in a burst.
        EXPECT_TRUE(nRequest >= 10 || ZV_KTR_SDK_GetVskGear(rig.nSessionId + 1, &nGear) != ZV_KTR_OK);
    }
    // Two for each login: before and after it is handed to the service thread.
    EXPECT_EQ(countInLog("]:   msg to ServiceCore msgId=") - nLoginSteps, 24);
    EXPECT_EQ(countInLog("]:   Send msg OK.[nMsgType="), 12);
    EXPECT_EQ(countInLog("]:  WARNING! Send msg failed[nMsgType="), 10);
    // Each failed one lists the cameras, between two rules: 2 + 3 + ... + 11 of them.
    EXPECT_EQ(countInLog("]:   v->pDataCore->sessionId()="), 65);
    EXPECT_EQ(countInLog("]:   - - - - - - - - - - - - - - - \r\n"), 20);
}

/** The number of cameras in each list that the log holds, from one rule to the next. */
std::vector<int> listedCameras() {
    std::vector<int> vecLists;
    std::istringstream log(support::logText());
    bool bInList = false;
    for (std::string strLine; std::getline(log, strLine);) {
        if (strLine.find("]:   - - - - - - - - - - - - - - - ") != std::string::npos) {
            if (!bInList) {
                vecLists.push_back(0);
            }
            bInList = !bInList;
        } else if (bInList) {
            EXPECT_THAT(strLine, testing::HasSubstr("]:   v->pDataCore->sessionId()="));
            ++vecLists.back();
        }
    }
    EXPECT_FALSE(bInList) << "a list without its closing rule";
    return vecLists;
}

TEST_F(Session, AnApplicationThatPollsAClosedStreamHasEachCallLoggedAndTheCamerasListedOnceASecond) {
    int nStale = 0;
    for (int nCamera = 0; nCamera < 8; ++nCamera) {
        nStale = std::max(nStale, streaming(ZV_KTR_DEVICE_JX2).nSessionId + 1);
    }
    const int nFailedBefore = countInLog("]:  WARNING! Send msg failed[nMsgType=");
    const size_t nListsBefore = listedCameras().size();
    // A timer fifty times a second, for ten seconds.
    auto tick = std::chrono::steady_clock::now();
    for (int nCall = 0; nCall < 500; ++nCall) {
        EXPECT_EQ(ZV_KTR_SDK_FocusStop(nStale), ZV_KTR_ERROR);
        std::this_thread::sleep_until(tick += 20ms);
    }
    EXPECT_EQ(countInLog("]:  WARNING! Send msg failed[nMsgType=") - nFailedBefore, 500);
    const std::vector<int> vecLists = listedCameras();
    // Ten at once, then one a second.
    EXPECT_GE(vecLists.size() - nListsBefore, 10U);
    EXPECT_LE(vecLists.size() - nListsBefore, 30U);
    EXPECT_THAT(std::vector(vecLists.begin() + static_cast<ptrdiff_t>(nListsBefore), vecLists.end()), testing::Each(8));
    // The list that follows those left out says how many they were.
    EXPECT_GE(countInLog("]:   - - - - - - - - - - - - - - -  ("), 1);
}

TEST_F(Session, StatusFollowsTheVideoOrElseTheRawStream) {
    Rig& video = streaming(ZV_KTR_DEVICE_NET_384X288_NOCLIP_HS, ZV_KTR_STREAM_BOTH);
    Rig& raw = streaming(ZV_KTR_DEVICE_JX2);
    ASSERT_TRUE(video.recorder.awaitStatus(0) && raw.recorder.awaitStatus(0));
    EXPECT_EQ(video.recorder.seen().strStatusIp, "127.0.0.2");
    EXPECT_TRUE(raw.recorder.inNextStatus([&](const StreamStatusInfo& info) {
        EXPECT_STREQ(info.ip, "127.0.0.3");
        EXPECT_EQ(info.userData, &raw.recorder);
    }));

    video.camera.setListening(sim::Channel::TcpStream, false);
    raw.camera.stop();
    EXPECT_TRUE(raw.recorder.awaitStatus(-1));
    raw.camera.start();
    EXPECT_TRUE(raw.recorder.awaitStatus(0));
    EXPECT_THAT(video.recorder.seen().vecStatuses, testing::Each(0));
    video.camera.stop();
    EXPECT_TRUE(video.recorder.awaitStatus(-1));
}

int registeredObjects() {
    const int nBefore = countInLog("src/");
    ZV_KTR_LogMemInfo();
    return countInLog("src/") - nBefore;
}

TEST_F(Session, LogoutGivesBackEveryObjectThreadAndDescriptor) {
    const std::vector<Rig*> vecRigs = {&addCamera({.nType = 1, .bRtsp = true}),
                                       &addCamera({.nType = 3, .bRtsp = true})};
    const int nObjects = registeredObjects();
    const int nThreads = support::threadCount();
    const int nDescriptors = support::descriptorCount();
    for (Rig* pRig : vecRigs) {
        ASSERT_GE(pRig->login(ZV_KTR_DEVICE_DETECT), ZV_KTR_MIN_ID);
        for (const int nStreamType : {ZV_KTR_STREAM_H264, ZV_KTR_STREAM_RAW, ZV_KTR_STREAM_BOTH}) {
            ASSERT_GE(pRig->open(nStreamType), ZV_KTR_MIN_ID);
            ASSERT_TRUE(pRig->recorder.awaitPictures());
        }
        EXPECT_GT(registeredObjects(), nObjects);
        EXPECT_EQ(ZV_KTR_SDK_Logout(pRig->nLoginId), 0);
    }
    // The cameras, which live in this process, close their ends a moment later.
    EXPECT_TRUE(waitUntil([&] { return support::descriptorCount() == nDescriptors; }));
    EXPECT_TRUE(waitUntil([&] { return support::threadCount() == nThreads; }));
    EXPECT_EQ(registeredObjects(), nObjects);
}

}  // namespace
