// The way of a request from the service object to a simulated camera and back.

#include <gmock/gmock.h>

#include <future>

#include "runtime/Text.h"
#include "session/IdCounter.h"
#include "session/ServiceCore.h"
#include "sim/Camera.h"
#include "support/OwnLog.h"
#include "support/Support.h"
#include "system/Recorder.h"

namespace {

using namespace std::chrono_literals;
using support::countInLog;
using support::waitUntil;

constexpr int kShortTimeoutMs = 20;

mu::OwnedMsg command(const char* szType, const char* szData = "") {
    return createMsg<MSG_TYPE_DOWNLOAD_CMD>({{{"nType", szType}, {"nData", szData}}});
}

mu::OwnedMsg parmWrite(ParamMap params) {
    return createMsg<MSG_TYPE_SET_CALC_PARM>({std::move(params)});
}

class Request : public testing::Test {
protected:
    void login(int nType) {
        m_pCamera = std::make_unique<sim::Camera>(sim::Options{.nType = nType});
        m_nLoginId = loginAt("127.0.0.2", nType);
    }

    int loginAt(const char* szIp, int nType) {
        DeviceInfo info{};
        setFieldText(info.Ip, szIp);
        info.DevType = nType;
        return m_service.login(info);
    }

    void stream(int nType) {
        login(nType);
        ASSERT_GE(send(createMsg<MSG_TYPE_OPEN_STREAM>({Recorder::param(ZV_KTR_STREAM_RAW), nullptr, &m_recorder})),
                  ZV_KTR_MIN_ID);
        ASSERT_TRUE(m_recorder.awaitRawFrames());
    }

    int send(mu::OwnedMsg pMsg, int nTimeoutMs = DataCore::kDefaultTimeout) {
        return m_service.msgToDataCoreAndWaitForResult(m_nLoginId, std::move(pMsg), nTimeoutMs);
    }

    std::future<int> sendInBackground(mu::OwnedMsg pMsg) {
        return std::async(std::launch::async,
                          [this, pOwned = std::move(pMsg)]() mutable { return send(std::move(pOwned)); });
    }

    std::unique_ptr<sim::Camera> m_pCamera;
    Recorder m_recorder;
    d1h264f1::ServiceCore m_service;
    int m_nLoginId = 0;
};

TEST_F(Request, WithoutAStreamOnlyWhatIsKeptLocallySucceeds) {
    login(ZV_KTR_DEVICE_NET_HS);
    EXPECT_EQ(send(createMsg<MSG_TYPE_SET_PALETTE>({2})), 0);
    EXPECT_EQ(send(createMsg<MSG_TYPE_SET_SHOW_PALETTE_INFO>()), 0);
    EXPECT_EQ(send(createMsg<MSG_TYPE_SET_EX_LEVEL>()), 0);
    EXPECT_EQ(send(createMsg<MSG_TYPE_ENABLE_STREAM_RECONNECTION>({false})), 0);

    EXPECT_EQ(send(command("shutter")), 39);
    EXPECT_EQ(send(parmWrite({{"recvemiss", "95"}})), 39);
    EXPECT_EQ(send(createMsg<MSG_TYPE_GET_ARM_VERSION>()), 39);
    EXPECT_EQ(send(createMsg<MSG_TYPE_GET_DEVICE_SERIAL_NUMBER>()), 39);
    EXPECT_EQ(send(createMsg<MSG_TYPE_GET_MEASURE_PARAM>()), 39);
    EXPECT_EQ(countInLog("time out") + countInLog("Function not support"), 0);
    EXPECT_TRUE(m_pCamera->requests().empty());
}

TEST_F(Request, FailsWhenItDoesNotReachTheCameraUnlessThereWasNothingToSend) {
    stream(ZV_KTR_DEVICE_NET_HS);
    m_pCamera->setListening(sim::Channel::Frames, false);
    m_pCamera->setListening(sim::Channel::Text, false);
    float fB2 = 0;
    // With the raw stream the library colours the pictures, and the palette is its own.
    EXPECT_EQ(send(createMsg<MSG_TYPE_SET_PALETTE>({2})), 0);
    EXPECT_EQ(send(createMsg<MSG_TYPE_SET_Y16_FRAME_RATE>({5})), 38);
    EXPECT_EQ(send(command("shutter")), 39);
    EXPECT_EQ(send(parmWrite({{"recvemiss", "95"}})), 39);
    EXPECT_EQ(send(createMsg<MSG_TYPE_GET_ARM_VERSION>()), 39);
    EXPECT_EQ(
        send(createMsg<MSG_TYPE_GET_CALC_PARM>({{{"parmName", "recvB2"}, {"parmValuePtr", addressToText(&fB2)}}})), 39);

    EXPECT_EQ(send(command("FOCUS", "1")), 0);
    EXPECT_EQ(send(command("focus", "6")), 0);
    EXPECT_EQ(countInLog("time out"), 0);
}

TEST_F(Request, IsRefusedAtOnceWhenTheFamilyLacksItWithTheStreamTypeInUse) {
    login(ZV_KTR_DEVICE_JX);
    EXPECT_EQ(send(createMsg<MSG_TYPE_START_RECORD>({"."})), 6);
    EXPECT_EQ(send(createMsg<MSG_TYPE_STOP_RECORD>()), 7);
    EXPECT_EQ(send(createMsg<MSG_TYPE_SET_Y16_FRAME_RATE>({5})), 38);
    EXPECT_EQ(countInLog(", nPullDataType=0"), 3);

    ASSERT_GE(send(createMsg<MSG_TYPE_OPEN_STREAM>({Recorder::param(ZV_KTR_STREAM_RAW), nullptr, &m_recorder})),
              ZV_KTR_MIN_ID);
    EXPECT_EQ(send(createMsg<MSG_TYPE_SET_Y16_FRAME_RATE>({5})), 0);
    EXPECT_EQ(send(command("focus", "3")), 0);
    EXPECT_EQ(send(command("focus", "4")), 39);
    EXPECT_EQ(send(command("addRectAnalyser")), 39);
    EXPECT_EQ(send(parmWrite({{"tmp_alarm_enable", "1"}})), 39);
    EXPECT_EQ(send(createMsg<MSG_TYPE_GET_DEVICE_PARM>({{{"parmName", "tmp_alarm_state"}}})), 39);
    EXPECT_EQ(send(createMsg<MSG_TYPE_START_RECORD_AVI>({"a.avi"})), 39);
    ASSERT_TRUE(support::settleOwnLog());
    // The log counts these lines and those above by their kind, whatever the numbers.
    EXPECT_EQ(support::copiesInLog("WARNING! Function not support nMsgType="), 8);
    EXPECT_EQ(countInLog(", nPullDataType=1"), 5);
    EXPECT_EQ(countInLog("WARNING! Function not support nMsgType=1012, nPullDataType=1"), 1);
}

TEST_F(Request, ThatTimedOutNeitherAnswersTheNextNorReachesTheCameraLater) {
    stream(ZV_KTR_DEVICE_NET_HS);
    m_pCamera->change([](sim::State& state) { state.strSerial = "0200000000AA"; });
    m_pCamera->clearRequests();
    m_pCamera->misbehave(sim::Channel::Text, sim::Reply::late(1200ms).times(1));
    char szFirst[200] = "untouched";
    ASSERT_EQ(send(createMsg<MSG_TYPE_GET_DEVICE_SERIAL_NUMBER>({.pOutText = szFirst}), 300), 39);
    ASSERT_TRUE(waitUntil([&] { return !m_pCamera->requests(sim::Channel::Text).empty(); }));
    EXPECT_EQ(send(command("shutter"), kShortTimeoutMs), 39);

    m_pCamera->change([](sim::State& state) { state.strSerial = "0200000000BB"; });
    char szSecond[200] = "";
    EXPECT_EQ(send(createMsg<MSG_TYPE_GET_DEVICE_SERIAL_NUMBER>({.pOutText = szSecond})), 0);
    EXPECT_THAT(szSecond, testing::EndsWith("BB"));
    EXPECT_STREQ(szFirst, "untouched");

    EXPECT_EQ(send(createMsg<MSG_TYPE_SET_PALETTE>({3})), 0);
    ASSERT_TRUE(waitUntil([&] { return m_pCamera->state().nPalette == 3; }));
    EXPECT_EQ(m_pCamera->state().nShutterCommands, 0);
}

TEST_F(Request, RefusedInItsCamerasFrameCallbackHasNoEffect) {
    stream(ZV_KTR_DEVICE_JX2);
    ASSERT_TRUE(m_recorder.inNextRawFrame(
        [&](const Y16FrameInfo&) { EXPECT_EQ(send(createMsg<MSG_TYPE_SET_BRIGHTNESS>({70}), kShortTimeoutMs), 39); }));
    int nBrightness = 0;
    EXPECT_EQ(send(createMsg<MSG_TYPE_GET_BRIGHTNESS_AND_CONTRAST>({.pOutBrightness = &nBrightness})), 0);
    EXPECT_EQ(nBrightness, 50);
}

TEST_F(Request, NamesAMeasureRangeByItsPlaceInTheCamerasList) {
    login(ZV_KTR_DEVICE_NET_HS);
    m_pCamera->change([](sim::State& state) { state.vecRanges = {{0, 1, -200, 1500}, {2, 1, 1000, 6500}}; });
    ASSERT_GE(send(createMsg<MSG_TYPE_OPEN_STREAM>({Recorder::param(ZV_KTR_STREAM_RAW), nullptr, &m_recorder})),
              ZV_KTR_MIN_ID);
    EXPECT_EQ(send(parmWrite({{"ir_vskgear", "1"}})), 0);
    EXPECT_TRUE(waitUntil([&] { return m_pCamera->state().nRange == 2; }));
    EXPECT_EQ(send(parmWrite({{"ir_vskgear", "3"}})), 39);
    EXPECT_EQ(countInLog("ERROR! ir_vskgear=3 no in range[0, 2]"), 1);
}

TEST_F(Request, WritesB2ToTheWordOfTheDetectorGearInUse) {
    stream(ZV_KTR_DEVICE_JX);
    m_pCamera->change([](sim::State& state) { state.nGear = 3; });
    int nGear = 0;
    ASSERT_TRUE(
        waitUntil([&] { return send(createMsg<MSG_TYPE_DETECTOR_GEAR>({.pOutValue = &nGear})) == 0 && nGear == 3; }));
    EXPECT_EQ(send(parmWrite({{"recvb2", "1.25"}})), 0);
    EXPECT_TRUE(waitUntil([&] { return m_pCamera->state().mapCalibration.at("recvB02") == -125; }));
}

TEST_F(Request, AndLogoutWaitForTheRequestToAnotherCamera) {
    stream(ZV_KTR_DEVICE_NET_HS);
    const int nOther = loginAt("127.0.0.9", ZV_KTR_DEVICE_JX);
    const int nLeaving = loginAt("127.0.0.9", ZV_KTR_DEVICE_JX);
    m_pCamera->setStalled(true);
    ASSERT_TRUE(m_recorder.awaitStatus(ZV_KTR_STATUS_OFFLINE));
    auto needsFrame = sendInBackground(createMsg<MSG_TYPE_GET_KF>());
    ASSERT_TRUE(support::awaitCopiesInOwnLog("Before DataCore::msgTo", 2));
    ASSERT_EQ(support::copiesInLog("Before DataCore::msgTo"), 2);

    auto request = std::async(std::launch::async, [&] {
        return m_service.msgToDataCoreAndWaitForResult(nOther, createMsg<MSG_TYPE_GET_SPAN>(),
                                                       DataCore::kDefaultTimeout);
    });
    auto logout = std::async(std::launch::async, [&] { return m_service.logout(nLeaving); });
    EXPECT_EQ(request.wait_for(200ms), std::future_status::timeout);
    EXPECT_EQ(logout.wait_for(0ms), std::future_status::timeout);
    m_pCamera->setStalled(false);
    EXPECT_EQ(needsFrame.get(), 0);
    EXPECT_EQ(request.get(), 0);
    EXPECT_EQ(logout.get(), 0);
}

TEST_F(Request, FromACallbackOvertakesTheRequestThatWaitsForThatCallback) {
    stream(ZV_KTR_DEVICE_NET_384X288_NOCLIP_HS);
    struct Case {
        mu::OwnedMsg pWaiting;
        int nCallbackResult;
    };
    Case aCases[] = {{createMsg<MSG_TYPE_GET_SPAN>(), 0}, {createMsg<MSG_TYPE_CLOSE_STREAM>(), 39}};
    for (Case& test : aCases) {
        std::future<int> waiting;
        ASSERT_TRUE(m_recorder.inNextRawFrame([&](const Y16FrameInfo&) {
            const int nStarted = support::copiesInLog("Before DataCore::msgTo");
            const bool bCloses = test.pWaiting->nMsgType == MSG_TYPE_CLOSE_STREAM;
            waiting = sendInBackground(std::move(test.pWaiting));
            EXPECT_TRUE(bCloses ? waitUntil([] { return countInLog("CLOSE_STREAM msg in DataCore") > 0; })
                                : support::awaitCopiesInOwnLog("Before DataCore::msgTo", nStarted + 1));
            EXPECT_EQ(send(createMsg<MSG_TYPE_GET_ARM_VERSION>()), test.nCallbackResult);
        }));
        EXPECT_EQ(waiting.get(), 0);
    }
    EXPECT_EQ(countInLog("time out"), 0);
}

TEST(IdCounter, WrapsToTheSmallestId) {
    IdCounter ids(2147483645);
    EXPECT_EQ(ids.next(), 2147483646);
    EXPECT_EQ(ids.next(), 1000000);
    EXPECT_EQ(ids.next(), 1000001);
}

}  // namespace
