/*
 * Checks how a processing object treats requests: it refuses them, answers them itself or passes
 * them on to the camera side. The first suite covers requests that are decided from state at hand,
 * such as focusing, stream type and picture settings. The second covers parked requests, which
 * wait for a frame and take their answer from its records. A Harness posts each request and
 * reports its fate, and latest() gives the payload that came out. Stream serials tie states and
 * frames to the stream they belong to.
 */
#include "imaging/TestVideo.h"
#include "processing/Harness.h"
#include "support/OwnLog.h"

using support::countInLog;
using testing::FieldsAre;

namespace {

TEST(Requests, TheLensAndTheShutterKeepOutOfEachOthersWay) {
    // While the shutter moves, focus commands are refused for 5 and for text that is no number,
    // but let through for 6 and -1. Focusing blocks both shutter commands and is checked before
    // the shutter state, as the row with 1 and 1 shows. A moving shutter blocks closeShutter but
    // not shutter. Only the value 1 counts as busy, so 2 and 2 refuse nothing.
    const struct {
        int nFocusing;
        int nShuttering;
        const char* szType;
        const char* szData;
        const char* szRefusal;
    } cases[] = {
        {0, 1, "focus", "5", "true == m_nShuttering focus related cmd failed."},
        {0, 1, "focus", "far", "true == m_nShuttering focus related cmd failed."},
        {0, 1, "focus", "6", nullptr},
        {0, 1, "focus", "-1", nullptr},
        {1, 0, "focus", "1", nullptr},
        {0, 1, "setMotorPos", "9", "true == m_nShuttering setMotorPos cmd failed."},
        {1, 0, "shutter", "", "true == m_nFocusing shutter related cmd failed."},
        {0, 1, "shutter", "", nullptr},
        {1, 1, "closeShutter", "", "true == m_nFocusing shutter related cmd failed."},
        {0, 1, "closeShutter", "", "true == m_nShuttering closeShutter cmd failed."},
        {2, 2, "closeShutter", "", nullptr},
        {1, 1, "setUartRate", "9600", nullptr},
    };
    Harness deal(DeviceType::NetHs, ZV_KTR_STREAM_H264);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.szType << " " << c.szData << " " << c.nFocusing << c.nShuttering);
        // Every refusal ends in these words, so for an accepted command the short form catches a
        // refusal of any kind.
        const char* szLine = c.szRefusal != nullptr ? c.szRefusal : "cmd failed.";
        const int nLines = support::copiesInLog(szLine);
        // Must carry the current serial, since a state from another stream is ignored.
        deal.post(createMsg<MSG_TYPE_FOCUS_SHUTTER_STATE>({c.nFocusing, c.nShuttering, deal.cfg.nStreamSerial}));
        EXPECT_EQ(deal.ask<MSG_TYPE_DOWNLOAD_CMD>({{{"nType", c.szType}, {"nData", c.szData}}}),
                  c.szRefusal != nullptr ? Fate::Failed : Fate::PassedOn);
        // A refusal like the one before is counted a second later.
        const int nRefusals = c.szRefusal != nullptr ? 1 : 0;
        // Waits for the expected line to arrive; the next check then makes sure that there are not
        // more of them.
        EXPECT_TRUE(support::awaitCopiesInOwnLog(szLine, nLines + nRefusals));
        EXPECT_EQ(support::copiesInLog(szLine) - nLines, nRefusals);
    }
    ASSERT_TRUE(support::settleOwnLog());
    // Six rows of the table name a refusal.
    EXPECT_EQ(support::copiesInLog("cmd failed."), 6);
}

TEST(Requests, AStreamsFocusingDoesNotBlockTheNextStream) {
    Harness deal(DeviceType::Jx, ZV_KTR_STREAM_RAW);
    TestFrame frame(deal.cfg);
    // The focusing state also arrives with a frame, not only in a message of its own.
    frame.records.measureData.nFocusing = 1;
    deal.feed(frame);
    EXPECT_EQ(deal.ask<MSG_TYPE_DOWNLOAD_CMD>({{{"nType", "shutter"}}}), Fate::Failed);

    deal.open();
    // A late report from the previous stream. It says focusing, yet the shutter command must pass
    // because the serial is one too low.
    deal.post(createMsg<MSG_TYPE_FOCUS_SHUTTER_STATE>({1, 0, deal.cfg.nStreamSerial - 1}));
    EXPECT_EQ(deal.ask<MSG_TYPE_DOWNLOAD_CMD>({{{"nType", "shutter"}}}), Fate::PassedOn);
}

TEST(Requests, APictureSettingTakesEffectWhenTheCameraTakesItOrTheLibraryMakesThePictures) {
    // With a raw stream alone the library makes the pictures, so palette and bar take effect
    // although the camera refuses. The zoom fails in that same row: on this device it still
    // depends on the camera's answer. With video in the stream, all three follow the camera.
    const struct {
        DeviceType type;
        int nStreamType;
        bool bCameraTakes;
        Fate palette;
        Fate bar;
        Fate zoom;
    } cases[] = {
        {DeviceType::NetHs, ZV_KTR_STREAM_RAW, false, Fate::Done, Fate::Done, Fate::Failed},
        {DeviceType::Net, ZV_KTR_STREAM_BOTH, false, Fate::Failed, Fate::Failed, Fate::Failed},
        {DeviceType::Net, ZV_KTR_STREAM_H264, false, Fate::Failed, Fate::Failed, Fate::Failed},
        {DeviceType::NetHs, ZV_KTR_STREAM_BOTH, true, Fate::Done, Fate::Done, Fate::Done},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " " << c.nStreamType << " " << c.bCameraTakes);
        Harness deal(c.type, c.nStreamType);
        deal.cameraTakesSettings = c.bCameraTakes;
        const ShowPaletteInfo bar{1, ZV_KTR_BAR_LEFT, 0, {-1, -1}, 1};
        Bytes vecShown;
        deal.fnPicture = [&](const RgbFrameInfo& picture) {
            // Copied, because the pixels are examined after the callback has returned.
            vecShown.assign(picture.data, picture.data + picture.size);
        };

        EXPECT_EQ(deal.ask<MSG_TYPE_SET_PALETTE>({ZV_KTR_PALETTE_TEAL_RED}), c.palette);
        // The new index is announced only if the palette was really changed.
        EXPECT_EQ(deal.countSent(MSG_TYPE_UPDATE_PALETTE_INDEX), c.palette == Fate::Done ? 1 : 0);
        EXPECT_EQ(deal.ask<MSG_TYPE_SET_SHOW_PALETTE_INFO>({bar}), c.bar);
        EXPECT_EQ(deal.ask<MSG_TYPE_SET_EX_LEVEL>({1, 320, 240}), c.zoom);
        deal.ask<MSG_TYPE_GET_EX_LEVEL>();
        // A refused zoom leaves the level and the centre at 0.
        EXPECT_THAT(deal.latest<MSG_TYPE_GET_EX_LEVEL>(),
                    c.zoom == Fate::Done ? FieldsAre(1, 320, 240, nullptr) : FieldsAre(0, 0, 0, nullptr));

        // The frame is even, so the picture's first column has one colour, unless the bar runs from hot to cold.
        deal.cfg.streamParam.nPullDataType = ZV_KTR_STREAM_RAW;
        deal.open();
        deal.feed(TestFrame(deal.cfg));
        EXPECT_EQ(pixelAt(vecShown, 640, 0, 112) == pixelAt(vecShown, 640, 0, 367), c.bar != Fate::Done);
    }
}

TEST(Requests, ImageSettingsGoToWhoeverMakesThePictures) {
    Harness deal(DeviceType::Net, ZV_KTR_STREAM_RAW);
    // Gives each setting its own value, so a mix-up would show: 30 sets brightness 30, contrast
    // 31, light mode 32 and ratio 33.
    const auto setAll = [&](int nValue, Fate fate) {
        EXPECT_EQ(deal.ask<MSG_TYPE_SET_BRIGHTNESS>({nValue}), fate);
        EXPECT_EQ(deal.ask<MSG_TYPE_SET_CONTRAST>({nValue + 1}), fate);
        EXPECT_EQ(deal.ask<MSG_TYPE_SET_ADJUST_LIGHT_MODE>({nValue + 2}), fate);
        EXPECT_EQ(deal.ask<MSG_TYPE_SET_IGNORE_RATIO>({nValue + 3}), fate);
    };
    setAll(30, Fate::Done);
    deal.cfg.streamParam.nPullDataType = ZV_KTR_STREAM_BOTH;
    deal.open();
    setAll(70, Fate::PassedOn);

    EXPECT_EQ(deal.ask<MSG_TYPE_GET_BRIGHTNESS_AND_CONTRAST>(), Fate::Done);
    // Still the values from the raw stream. Those passed on to the camera, 70 and up, were not
    // stored here.
    EXPECT_THAT(deal.latest<MSG_TYPE_GET_BRIGHTNESS_AND_CONTRAST>(), FieldsAre(30, nullptr, 31, nullptr));
    EXPECT_EQ(deal.ask<MSG_TYPE_GET_ADJUST_LIGHT_MODE>(), Fate::Done);
    EXPECT_EQ(deal.latest<MSG_TYPE_GET_ADJUST_LIGHT_MODE>().value, 32);
}

TEST(Requests, AZoomWindowMustLieInThePicture) {
    // A centre must lie between half a window minus 1 and the picture size minus half a window
    // minus 1. At level 1 the window is 192 x 144, so x runs from 96 - 1 = 95 to 384 - 96 - 1 =
    // 287 and y from 71 to 215. At level 2 it is 96 x 72, which gives 47 to 335 and 35 to 251.
    // Level 3 takes 191, 143, the one centre a window of full size could have. Level 0 does not
    // look at the centre.
    const struct {
        payload::ExLevel zoom;
        bool bAccepted;
    } cases[] = {
        {{0, -7, 9999}, true},  {{1, 95, 71}, true},  {{1, 287, 215}, true}, {{1, 94, 71}, false},
        {{1, 288, 71}, false},  {{1, 95, 70}, false}, {{1, 95, 216}, false}, {{3, 191, 143}, true},
        {{3, 192, 143}, false}, {{2, 335, 35}, true}, {{2, 46, 251}, false}, {{2, INT32_MIN, INT32_MAX}, false},
    };
    Harness deal(DeviceType::Net384x288NoClipHs, ZV_KTR_STREAM_RAW);
    for (const auto& [zoom, bAccepted] : cases) {
        EXPECT_EQ(deal.ask<MSG_TYPE_SET_EX_LEVEL>(zoom), bAccepted ? Fate::Done : Fate::Failed)
            << zoom.nExLevel << " " << zoom.nCenterX << " " << zoom.nCenterY;
    }
    deal.ask<MSG_TYPE_GET_EX_LEVEL>();
    // The last accepted row; the two refused after it changed nothing.
    EXPECT_THAT(deal.latest<MSG_TYPE_GET_EX_LEVEL>(), FieldsAre(2, 335, 35, nullptr));
}

TEST(Requests, AWriteOfB2LearnsTheGearOfTheLatestFrame) {
    Harness deal(DeviceType::Jx, ZV_KTR_STREAM_RAW);
    TestFrame frame(deal.cfg);
    frame.records.paramMeasure.nGear = 4;
    deal.feed(frame);
    EXPECT_EQ(deal.ask<MSG_TYPE_SET_CALC_PARM>({{{"recvb2", "1.5"}}}), Fate::PassedOn);
    // The gear is added to the request on its way out, beside the value the caller gave.
    EXPECT_EQ(deal.latest<MSG_TYPE_SET_CALC_PARM>().params, (ParamMap{{"recvb2", "1.5"}, {"nGearAdded", "4"}}));
}

TEST(ParkedRequests, TheNextFrameAnswersThemAll) {
    Harness deal(DeviceType::NetHs, ZV_KTR_STREAM_RAW);
    deal.cfg.deviceCfg.rangeInfoVect = {{100}, {350}, {650}};
    deal.open();
    TestFrame frame(deal.cfg);
    // A frame has already been handled, and the requests below still wait for the next one.
    deal.feed(frame);
    EXPECT_EQ(deal.ask<MSG_TYPE_GET_MOTOR_POS>(), Fate::Waiting);
    deal.ask<MSG_TYPE_GET_FPGA_VERSION>();
    deal.ask<MSG_TYPE_GET_KF>();
    deal.ask<MSG_TYPE_DETECTOR_GEAR>();
    deal.ask<MSG_TYPE_GET_VSK_GEAR>();
    deal.ask<MSG_TYPE_DEVICE_INFO>();
    // Raw frames arrive anyway, so none has to be requested.
    EXPECT_EQ(deal.countSent(MSG_TYPE_REQ_ONE_FRAME), 0);

    frame.records.measureData.nMotorPos = 77;
    // Hexadecimal 19, C and 1F are 25, 12 and 31, which appear in the expected text 20251231.
    frame.records.measureData.nFpgaVersion = 0xAB19FC1F;
    frame.records.measureData.nVskGear = 350;
    frame.records.paramMeasure.nKF = 40000;
    frame.records.paramMeasure.nGear = -2;
    deal.feed(frame);
    EXPECT_EQ(deal.latest<MSG_TYPE_GET_MOTOR_POS>().value, 77);
    EXPECT_STREQ(deal.latest<MSG_TYPE_GET_FPGA_VERSION>().szText, "20251231");
    EXPECT_EQ(deal.latest<MSG_TYPE_GET_KF>().value, 40000);
    EXPECT_EQ(deal.latest<MSG_TYPE_DETECTOR_GEAR>().value, -2);
    // The frame says 350, which is entry 1 of rangeInfoVect; the answer is the index, not the
    // range.
    EXPECT_EQ(deal.latest<MSG_TYPE_GET_VSK_GEAR>().value, 1);
    const DeviceInfo info = deal.latest<MSG_TYPE_DEVICE_INFO>().value;
    EXPECT_STREQ(info.Ip, "10.0.0.7");
    EXPECT_STREQ(info.Version, "20251231");
    EXPECT_THAT(info.VskGearDesc, testing::StartsWith("-20\xA1\xE6~150"));
    EXPECT_EQ(std::tuple(info.DevType, info.Width, info.Height, info.DeviceLimits.nMotorPosMax),
              std::tuple(3, 640, 480, 100));

    // 500 is in no entry of rangeInfoVect, so the number itself is the answer.
    frame.records.measureData.nVskGear = 500;
    deal.askWith<MSG_TYPE_GET_VSK_GEAR>(frame);
    EXPECT_EQ(deal.latest<MSG_TYPE_GET_VSK_GEAR>().value, 500);
}

TEST(ParkedRequests, EachDeviceClassScalesB2ItsOwnWay) {
    // From 0.35 the models make -0.35, -0.035 or 0.35 unchanged. Net384x288 uses the other field
    // instead: 12 / -10 = -1.2. JxHs reports 0, and NetHs does not answer but passes the request
    // on.
    const std::pair<DeviceType, const char*> cases[] = {
        {DeviceType::Net, "-0.350000"},         {DeviceType::Net800x600Hs, "-0.350000"}, {DeviceType::Jx2, "-0.035000"},
        {DeviceType::Kt17a384x288, "0.350000"}, {DeviceType::Net384x288, "-1.200000"},   {DeviceType::JxHs, "0.000000"},
        {DeviceType::NetHs, nullptr},
    };
    for (const auto& [type, szB2] : cases) {
        Harness deal(type, ZV_KTR_STREAM_BOTH);
        SCOPED_TRACE(deal.cfg.szName);
        TestFrame frame(deal.cfg);
        frame.records.paramMeasure.fB2 = 0.35F;
        frame.records.paramMeasure.fB0 = 12;
        EXPECT_EQ(deal.askWith<MSG_TYPE_GET_CALC_PARM>(frame, {{{"parmName", "recvB2"}}}),
                  szB2 != nullptr ? Fate::Done : Fate::PassedOn);
        // A request that was passed on has no parmValue, and the lookup then yields an empty text.
        EXPECT_EQ(deal.latest<MSG_TYPE_GET_CALC_PARM>().params["parmValue"], szB2 != nullptr ? szB2 : "");
        // The name is case sensitive when reading: recvb2 is refused for every device here.
        EXPECT_EQ(deal.askWith<MSG_TYPE_GET_CALC_PARM>(frame, {{{"parmName", "recvb2"}}}), Fate::Failed);
    }
}

TEST(ParkedRequests, TheAnalyserIsReportedByTheFamiliesThatSendIt) {
    const struct {
        DeviceType type;
        int nKind;
        // For NetHs, kind 2 reports the frame's rectangle, kind 1 the whole picture, and the flag
        // 7 becomes 1. The Velmo model hands the 7 through and Kp12b reports 0. JxHs gives fixed
        // values that owe nothing to the frame.
        std::tuple<int, int, int, int, int, int, int> expected;
    } cases[] = {
        {DeviceType::NetHs, 2, {2, 6, 10, 20, 30, 40, 1}},
        {DeviceType::NetHs, 1, {1, 6, 0, 0, 640, 480, 1}},
        {DeviceType::Net640x480VelmoHs, 2, {2, 6, 10, 20, 30, 40, 7}},
        {DeviceType::Kp12b640x480Hs, 2, {2, 6, 10, 20, 30, 40, 0}},
        {DeviceType::JxHs, 2, {1, 2, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        Harness deal(c.type, ZV_KTR_STREAM_BOTH);
        TestFrame frame(deal.cfg);
        RgbAndMeasureData& data = frame.records.measureData;
        std::tie(data.nAnalyseMode, data.nTempShowType, data.nRectX, data.nRectY, data.nRectW, data.nRectH,
                 data.bDigitalTempWithCursor) = std::tuple(c.nKind, 6, 10, 20, 30, 40, 7);
        deal.askWith<MSG_TYPE_GET_RECT_ANALYSER_INFO>(frame);
        const RectAnalyserInfo info = deal.latest<MSG_TYPE_GET_RECT_ANALYSER_INFO>().value;
        EXPECT_EQ(std::tie(info.kind, info.showType, info.x, info.y, info.width, info.height, info.labelFlag),
                  c.expected);
    }
}

TEST(ParkedRequests, WithVideoOnlyEachFetchesAFrameThatTheRateLimitSpares) {
    Harness deal(DeviceType::Jx, ZV_KTR_STREAM_H264);
    const TestFrame frame(deal.cfg);
    std::vector<int> vecIds;
    for (int i = 0; i < 5; ++i) {
        vecIds.push_back(deal.post(createMsg<MSG_TYPE_GET_KF>()));
        // Posted without the pause that feed() makes, so the rate limit would drop some of these
        // frames if no request were waiting for them.
        deal.postFrame(frame);
    }
    for (const int nMsgId : vecIds) {
        EXPECT_EQ(deal.fateOf(nMsgId), Fate::Done);
    }
    EXPECT_EQ(deal.countSent(MSG_TYPE_REQ_ONE_FRAME), 5);
}

TEST(ParkedRequests, AbandonedOnesAreForgottenAndTheRestFailWithTheirStream) {
    Harness deal(DeviceType::Jx, ZV_KTR_STREAM_RAW);
    deal.settle();
    // Counted after settling, so that objects still in use at startup do not blur the comparison.
    const size_t nObjects = MemTracker::instance().records().size();
    for (int i = 0; i < 100; ++i) {
        mu::OwnedMsg pMsg = createMsg<MSG_TYPE_SNAP_PICTURE_NO_CB>({{{"nData", "late"}}});
        // Done before posting, so the request is already unwanted when the processing object first
        // sees it.
        deal.abandon(pMsg->nMsgId);
        deal.post(std::move(pMsg));
    }
    deal.settle();
    // A hundred parked requests would raise the count well past the margin of 10.
    EXPECT_LT(MemTracker::instance().records().size(), nObjects + 10);
    deal.feed(TestFrame(deal.cfg));
    EXPECT_FALSE(std::filesystem::exists("late"));

    const int nParked = deal.post(createMsg<MSG_TYPE_GET_KF>());
    EXPECT_EQ(deal.ask<MSG_TYPE_CLOSE_STREAM>(), Fate::PassedOn);
    // Closing the stream answers the parked request with a failure, as no frame can come for it
    // any more.
    EXPECT_EQ(deal.fateOf(nParked), Fate::Failed);
}

}  // namespace
