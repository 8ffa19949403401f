#include <climits>

#include "SenderTest.h"

namespace {

class Frames : public SenderTest {
protected:
    Frames() { startCamera(ZV_KTR_DEVICE_NET_HS); }

    CmdSenderHS m_sender;
};

class Kt17aFrames : public SenderTest {
protected:
    Kt17aFrames() { startCamera(ZV_KTR_DEVICE_KT17A_384X288); }

    const std::string m_strSave = "55 AA 07 01 00 04 00 00 00 01 03 F0";
    CmdSenderHSKT17A384x288 m_sender;
};

TEST_F(Frames, SendsEveryCommandNumber) {
    for (const int nNumber : {-1, 0, 9, 15, 18, 27, 35, 37, 41}) {
        expectCommands(m_sender, {{nNumber, 1, {}, Unsupported}});
    }
    expectCommands(
        m_sender, {
                      {3, 80, {"55 AA 05 02 01 03 00 50 55 F0"}},
                      {4, 30, {"55 AA 05 02 01 02 00 1E 1A F0"}},
                      {5, 0x105, {"55 AA 05 02 00 02 00 05 00 F0"}},
                      {6, 9, {"55 AA 05 02 00 11 00 01 17 F0"}},
                      {14, 1, {"ir_set_calc_param=recvBackFlag=1"}},
                      {16, -1, {}, Unsupported},
                      {16, 0, {"55 AA 05 02 00 06 00 00 01 F0"}},
                      {16, 3, {"55 AA 05 02 00 06 00 03 02 F0"}},
                      {16, 4, {"55 AA 05 02 00 06 00 05 04 F0"}},
                      {16, 5, {"55 AA 05 02 00 06 00 06 07 F0"}},
                      {16, 6, {}, Unsupported},
                      {17, 0x1ABC, {"55 AA 05 02 00 12 0A BC A3 F0"}},
                      {29, 1, {"ir_set_osd_info=osd_status=1"}},
                      {30, 0, {"55 AA 05 A1 03 12 00 00 B5 F0"}},
                      {30, 1, {"55 AA 05 A1 03 12 00 01 B4 F0"}},
                      {30, 2, {}, Unsupported},
                      {31, 0, {"55 AA 05 A1 03 13 00 00 B4 F0"}},
                      {31, 1, {"55 AA 05 A1 03 13 00 01 B5 F0"}},
                      {32, 300, {"55 AA 05 01 00 03 00 2C 2B F0"}},
                      {33, 9, {"55 AA 05 01 00 05 00 03 02 F0", "55 AA 05 01 00 05 00 01 00 F0", "ir_save_calc_param"}},
                      {34, 12, {"ir_set_y16_fps=12"}},
                      {40, 2, {"55 AA 05 02 00 01 00 02 04 F0"}},
                  });
    const FrameBytes frame = buildIgnoreRatioFrame(2);
    EXPECT_THAT(std::vector(frame.begin(), frame.end()),
                testing::ElementsAre(0x55, 0xAA, 0x05, 0x02, 0x01, 0x05, 0x00, 0x02, 0x01, 0xF0));
}

TEST_F(Frames, SetsAndRemovesTheAnalyser) {
    const std::string strWholePicture = "55 AA 05 01 00 13 00 01 16 F0";
    const std::string strSave = "55 AA 05 01 00 05 00 03 02 F0";

    EXPECT_EQ(m_sender.addRectAnalyser(1, 2, 300, 200, 6, 302, 203, m_strIp), Done);
    expectRequests({"55 AA 05 01 00 11 00 06 13 F0", "55 AA 05 01 00 13 00 02 15 F0",
                    "55 AA 0B A3 00 01 00 01 00 02 01 2C 00 C8 4F F0", strSave});

    const TempRectInfo aInvalid[] = {
        {340, 0, 300, 9}, {0, 280, 9, 200}, {-1, 0, 9, 9}, {0, 0, 0, 9}, {1, 1, INT_MAX, 9}};
    for (const TempRectInfo& rect : aInvalid) {
        EXPECT_EQ(m_sender.addRectAnalyser(rect.x, rect.y, rect.width, rect.height, 7, 640, 480, m_strIp), Done);
        expectRequests({strWholePicture});
    }
    ASSERT_TRUE(support::settleOwnLog());
    EXPECT_EQ(support::copiesInLog("Unknow MaxMin type, type=7 "), 5);

    EXPECT_EQ(m_sender.deleteRectAnalyser(m_strIp), Done);
    expectRequests({"55 AA 05 01 00 11 00 02 17 F0", strWholePicture, "ir_set_max_min_display_status=0", strSave});
}

TEST_F(Frames, MapsTheShowTypeToADisplayStatus) {
    const std::pair<int, Texts> aCases[] = {
        {0, {"55 AA 05 01 00 11 00 00 15 F0", "ir_set_max_min_display_status=1"}},
        {3, {"55 AA 05 01 00 11 00 03 16 F0", "ir_set_max_min_display_status=5"}},
        {4, {"55 AA 05 01 00 11 00 04 11 F0", "ir_set_max_min_display_status=4"}},
        {-1, {"55 AA 05 01 00 11 00 FF EA F0", "ir_set_max_min_display_status=-1"}},
    };
    for (const auto& [nType, vecRequests] : aCases) {
        EXPECT_EQ(m_sender.changeAnalyserTemperatureShowType(m_strIp, nType), Done);
        expectRequests(vecRequests);
    }
}

TEST_F(Frames, SetsZoomPaletteBarAndCursorDigits) {
    EXPECT_EQ(m_sender.setExLevel(m_strIp, 2, 320, 240), Done);
    expectRequests({"55 AA 05 02 00 03 00 02 06 F0", "55 AA 05 A0 00 0A 01 40 EE F0", "55 AA 05 A0 00 0B 00 F0 5E F0"});
    EXPECT_EQ(countInLog("55,AA,05,A0,00,0A,01,40,EE,F0"), 1);
    EXPECT_EQ(m_sender.setExLevel(m_strIp, 3, 0, 0), Done);
    expectRequests({"55 AA 05 02 00 03 00 00 04 F0", "55 AA 05 A0 00 0A 00 00 AF F0", "55 AA 05 A0 00 0B 00 00 AE F0"});

    EXPECT_EQ(m_sender.enableDigitalTempWithCursor(m_strIp, 256), Done);
    expectRequests({"55 AA 05 02 02 07 00 01 03 F0"});

    const std::tuple<uint8_t, int, std::string> aBars[] = {
        {1, 0, "55 AA 05 02 02 18 00 03 1E F0"},
        {1, 1, "55 AA 05 02 02 18 00 01 1C F0"},
        {1, 2, "55 AA 05 02 02 18 00 00 1D F0"},
        {0, 1, "55 AA 05 02 02 18 00 00 1D F0"},
    };
    for (const auto& [nShow, nPosition, strFrame] : aBars) {
        EXPECT_EQ(m_sender.setShowPaletteInfoData(m_strIp, {nShow, nPosition, 0, {}, 0}), Done);
        expectRequests({strFrame});
    }
}

TEST_F(Kt17aFrames, SendsItsOwnFormsOfTheCommands) {
    expectCommands(m_sender, {
                                 {3, 80, {"55 AA 05 02 01 03 00 50 55 F0"}},
                                 {5, 0x109, {"55 AA 07 02 00 04 00 00 00 09 08 F0"}},
                                 {6, 1, {"55 AA 07 02 01 08 00 00 00 01 0D F0"}},
                                 {30, 0, {"55 AA 07 01 00 01 00 00 00 00 07 F0"}},
                                 {30, 1, {}, Unsupported},
                                 {31, 0, {"55 AA 07 A0 02 08 00 00 00 01 AC F0"}},
                                 {31, 1, {"55 AA 07 A0 02 08 00 00 00 00 AD F0"}},
                                 {32, 300, {"55 AA 07 01 00 01 00 00 01 2C 2A F0"}},
                                 {33, 1, {m_strSave, "55 AA 05 01 00 05 00 01 00 F0", "ir_save_calc_param"}},
                             });
    EXPECT_EQ(countInLog("FPGA send [55,AA,05,02,01,03,00,50,55,F0] "), 1);
}

TEST_F(Kt17aFrames, SetsAndRemovesTheAnalyser) {
    EXPECT_EQ(m_sender.addRectAnalyser(10, 20, 380, 50, 2, 384, 288, m_strIp), Done);
    expectRequests({"55 AA 07 04 03 01 00 00 00 02 03 F0", "55 AA 07 04 03 02 00 0A 00 14 1C F0",
                    "55 AA 07 04 03 03 00 FF 00 32 CE F0", "55 AA 07 04 03 06 00 00 00 00 06 F0", m_strSave});
    EXPECT_EQ(countInLog("width=380 great than 255, modify it to 255."), 1);

    EXPECT_EQ(m_sender.addRectAnalyser(0, 0, 0, 0, -1, 384, 288, m_strIp), Done);
    expectRequests({"55 AA 07 04 03 05 00 00 00 00 05 F0"});
    EXPECT_EQ(m_sender.deleteRectAnalyser(m_strIp), Done);
    expectRequests({"55 AA 07 04 03 04 00 00 00 00 04 F0", "ir_set_max_min_display_status=0"});
}

TEST_F(Kt17aFrames, ChangesTheMeasureRangeInPacedFrames) {
    const std::pair<std::string, Texts> aCases[] = {
        {"0",
         {"55 AA 07 04 00 09 00 00 00 00 0A F0", "55 AA 07 02 02 0A 00 00 00 0A 07 F0",
          "55 AA 07 02 02 0B 00 00 00 2D 21 F0", m_strSave}},
        {"1",
         {"55 AA 07 04 00 09 00 00 00 01 0B F0", "55 AA 07 02 02 0A 00 00 00 2D 20 F0",
          "55 AA 07 02 02 0B 00 00 00 55 59 F0", m_strSave}},
        {"2",
         {"55 AA 07 04 00 09 00 00 00 02 08 F0", "55 AA 07 02 02 0A 00 00 00 32 3F F0",
          "55 AA 07 02 02 0B 00 00 00 32 3E F0", m_strSave}},
    };
    for (const auto& [strGear, vecFrames] : aCases) {
        const Clock::time_point start = Clock::now();
        EXPECT_EQ(m_sender.setCalcParam(m_strIp, {{"ir_vskgear", strGear}}), Done);
        EXPECT_GE(Clock::now() - start, Milliseconds(400));
        expectRequests(vecFrames);
    }
}

TEST_F(Kt17aFrames, SequencesEndAtAFrameWithoutAnswer) {
    m_camera->misbehave(Channel::Frames, Reply::canned("\x01\x02\x03\x04\x05").times(1));
    EXPECT_EQ(m_sender.addRectAnalyser(10, 20, 100, 50, 2, 384, 288, m_strIp), Failed);
    EXPECT_EQ(countInLog("FPGA recv [01,02,03,04,05] "), 1);

    m_camera->misbehave(Channel::Frames, Reply::silent());
    EXPECT_EQ(m_sender.setCalcParam(m_strIp, {{"ir_vskgear", "1"}}), Failed);
    EXPECT_EQ(m_sender.SendNetWorkCmd(NetCmd::Shutter, 1, m_strIp), Done);
    ASSERT_TRUE(support::settleOwnLog());
    EXPECT_EQ(support::copiesInLog("FPGA recv [No bytes recvd]!"), 2);
    expectRequests({"55 AA 07 04 03 01 00 00 00 02 03 F0", "55 AA 07 04 00 09 00 00 00 01 0B F0",
                    "55 AA 07 02 01 08 00 00 00 01 0D F0"});
}

}  // namespace
