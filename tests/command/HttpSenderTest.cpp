#include "SenderTest.h"

namespace {

using testing::HasSubstr;
using testing::Not;

class HttpSender : public SenderTest {
protected:
    HttpSender() { startCamera(ZV_KTR_DEVICE_JX2); }

    std::string onlyRequest() {
        EXPECT_TRUE(support::waitUntil([&] { return m_camera->requests().size() == 1; }));
        std::string strRequest = m_camera->requests().at(0).strBytes;
        m_camera->clearRequests();
        return strRequest;
    }

    void startCameraWithLogin(const std::string& strUser, const std::string& strPassword) {
        m_camera.emplace(
            sim::Options{.nType = 1, .strAddress = m_strIp, .strUser = strUser, .strPassword = strPassword});
        support::setCameraCredentials(strUser, strPassword);
    }

    void TearDown() override {
        support::setCameraCredentials("", "");
        SenderTest::TearDown();
    }

    CmdSenderJX2 m_sender;
    std::string m_strText;
};

TEST_F(HttpSender, SendsItsTwoFormsOfRequestByteForByte) {
    startCameraWithLogin("operator", "pass word");
    CmdSender sender;

    EXPECT_EQ(sender.getARMVersion(m_strIp, m_strText), Done);
    EXPECT_EQ(m_strText, "V2.0.0_build095");
    EXPECT_EQ(onlyRequest(),
              "GET /vb.htm?paratest=softwareversion HTTP/1.1\r\nAccept: */*\r\n"
              "Authorization:Basic b3BlcmF0b3I6cGFzcyB3b3Jk\r\nUser-Agent: Sync\r\nHost: 127.0.0.2\r\n"
              "Connection: Keep-Alive\r\nCache-Control: no-cache\r\n\r\n");

    EXPECT_EQ(sender.changeDeviceAddress("10.0.0.9", "255.0.0.0", "10.0.0.1", "10.0.0.2", m_strIp, false), Done);
    EXPECT_EQ(onlyRequest(),
              "GET /vb.htm?netip=10.0.0.9&netmask=255.0.0.0&gateway=10.0.0.1&dnsip=10.0.0.2 HTTP/1.1\r\nAccept: */*\r\n"
              "Authorization:Basic b3BlcmF0b3I6cGFzcyB3b3Jk\r\nUser-Agent: zSync\r\nHost: 127.0.0.2\r\n"
              "Connection: Keep-Alive\r\nCache-Control: no-cache\r\n\r\n");
}

TEST_F(HttpSender, KeepsALongCredentialOnOneLineAndOutOfTheLog) {
    startCameraWithLogin("operator", std::string(120, 'x'));
    CmdSenderJX2 sender;
    EXPECT_EQ(sender.getARMVersion(m_strIp, m_strText), Done);

    answerWith(onlyRequest());  // a peer that echoes
    EXPECT_EQ(sender.getARMVersion(m_strIp, m_strText), Failed);
    EXPECT_EQ(CmdSenderJX().SendNetWorkCmd(NetCmd::SingleSwitch, 1, m_strIp), Done);
    EXPECT_EQ(sender.SendNetWorkCmd(NetCmd::SingleSwitch, 1, m_strIp), Done);

    EXPECT_EQ(countInLog("GET /vb.htm?ir_set_single_switch=1 HTTP/1.1"), 1);
    for (const char* szSecret : {"operator", "xxxxxx", "b3BlcmF0", "eHh4eHh4"}) {
        EXPECT_THAT(support::logText(), Not(HasSubstr(szSecret)));
    }
}

TEST_F(HttpSender, FailsReadsThatTheCameraRejects) {
    support::setCameraCredentials("operator", "wrong");
    CmdSender sender;
    CalcParmInfo info{};
    ParamMap params{{"parmName", "recvB2"}};
    EXPECT_EQ(sender.getAllCalcParm(m_strIp, info), Failed);
    EXPECT_EQ(sender.getCalcParam(m_strIp, params), Failed);

    answerWith("HTTP/1.0 500 Internal Error\r\n\r\nOK recvEmiss=95&");
    EXPECT_EQ(sender.getAllCalcParm(m_strIp, info), Failed);
    EXPECT_EQ(info.recvEmiss, 0);
}

TEST_F(HttpSender, SendsEveryCommandNumber) {
    expectCommands(m_sender, {
                                 {0, 9, {"ir_zoom=4"}},
                                 {1, 9, {"ir_zoom=1"}},
                                 {2, 9, {"ir_zoom=2"}},
                                 {3, 9, {"ir_brightness=9"}},
                                 {4, 9, {"ir_contrast=9"}},
                                 {5, 9, {"ir_palette=9"}},
                                 {6, 9, {"ir_shutter=1"}},
                                 {7, 9, {"ir_set_tmp_cf=9"}},
                                 {8, 9, {"sdformat=1"}},
                                 {9, 9, {"ir_save_jpg=9"}},
                                 {10, 9, {"ir_start_avi=9"}},
                                 {11, 9, {"ir_stop_avi=9"}},
                                 {12, 9, {""}, Unsupported},
                                 {14, 9, {"ir_enable_background_temp=9"}},
                                 {15, 9, {"ir_shutter_switch=9"}},
                                 {16, 9, {"ir_focus=9"}},
                                 {17, -5, {"ir_set_stepping_motor=-5"}},
                                 {18, 9, {"ir_cursor_mode=9"}},
                                 {19, 9, {"detailinfo1=1"}},
                                 {20, 9, {"detailinfo1=0"}},
                                 {21, 9, {"ir_analyse_mode=9"}},
                                 {22, 9, {"ir_set_region_x=9"}},
                                 {23, 9, {"ir_set_region_y=9"}},
                                 {24, 9, {"ir_set_region_w=9"}},
                                 {25, 9, {"ir_set_region_h=9"}},
                                 {26, 9, {"ir_save_region_value=1"}},
                                 {27, 9, {"ir_save_param=9"}},
                                 {28, 9, {""}, Unsupported},
                                 {29, 9, {"ir_set_osd_enable=9"}},
                                 {30, 9, {"ir_set_switch_enable=9"}},
                                 {31, 9, {"ir_set_single_switch=9"}},
                                 {32, 9, {"ir_compensatetime=9"}},
                                 {33, 9, {"ir_save_calc_param=1"}},
                                 {34, 9, {"ir_set_y16_fps=9"}},
                                 {35, 9, {"ir_set_tmp_alarm_value=9"}},
                                 {36, 9, {"ir_tmp_alarm_enable=9"}},
                                 {37, 9, {"ir_set_dimming_algorithm=9"}},
                                 {38, 9, {""}, Unsupported},
                                 {-1, 9, {""}, Unsupported},
                             });
    CmdSender plain;
    expectCommands(plain, {{3, 9, {}, Unsupported}});
    CmdSenderJX oldest;
    expectCommands(oldest, {{34, 9, {"ir_set_y16_fps=9"}}, {35, 9, {""}, Unsupported}});
}

TEST_F(HttpSender, ReadsSingleValuesAfterTheirKeyword) {
    int nPort = 0;
    EXPECT_EQ(m_sender.setCmdPort(m_strIp, 8080), Done);
    expectRequests({"httpport=8080&ir_set_end_of_query="});
    EXPECT_EQ(m_sender.getCmdPort(m_strIp, nPort), Done);
    EXPECT_EQ(nPort, 8080);
    EXPECT_EQ(m_sender.getDeviceSerialNumber(m_strIp, m_strText), Done);
    EXPECT_EQ(m_strText, "02007F000002");
    expectRequests({"gethttpport=1", "ir_get_mac_addr=1"});

    answerWith("HTTP/1.1 200 OK\r\n\r\nsoftwareversion=ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(m_sender.getARMVersionFull(m_strIp, m_strText), Done);
    EXPECT_EQ(m_strText, "ABCDEFGHIJKLMNOPQRSTU");
    answerWith("ir_get_mac_addr=AB");
    EXPECT_EQ(m_sender.getDeviceSerialNumber(m_strIp, m_strText), Done);
    EXPECT_EQ(m_strText, "AB");

    // Only the body holds the value, and its line end is not part of it.
    answerWith(
        "HTTP/1.1 200 OK\r\nX-Echo: softwareversion=FROM_A_HEADER_LINE\r\nContent-Length: 30\r\n\r\n"
        "softwareversion=KT-12 V1.2.3\r\n");
    EXPECT_EQ(m_sender.getARMVersion(m_strIp, m_strText), Done);
    EXPECT_EQ(m_strText, "V1.2.3");
    answerWith("HTTP/1.1 200 OK\r\nKeep-Alive: timeout=5\r\n\r\nir_get_mac_addr=02007F\r\n");
    EXPECT_EQ(m_sender.getDeviceSerialNumber(m_strIp, m_strText), Done);
    EXPECT_EQ(m_strText, "02007F");
    answerWith("HTTP/1.1 200 OK\r\nX-Echo: softwareversion=FROM_A_HEADER_LINE\r\n\r\n");
    EXPECT_EQ(m_sender.getARMVersion(m_strIp, m_strText), Failed);
    EXPECT_EQ(m_strText, "02007F");

    for (const char* szReply : {"", "a=1", "softwareversion=ABCDE"}) {
        answerWith(szReply);
        EXPECT_EQ(m_sender.getARMVersion(m_strIp, m_strText), Failed) << szReply;
    }
    ASSERT_TRUE(support::settleOwnLog());
    // The log counts these lines by their kind, whatever they miss.
    EXPECT_EQ(support::copiesInLog("when req arm version"), 3);
    EXPECT_EQ(countInLog("Has not find = when req arm version"), 2);
    EXPECT_EQ(countInLog("Has not find softwareversion when req arm version"), 1);

    answerWith("gethttpport=81");  // may have been cut short
    EXPECT_EQ(m_sender.getCmdPort(m_strIp, nPort), Failed);
    EXPECT_EQ(countInLog("Has not find gethttpport when req device cmd port number"), 1);
}

TEST_F(HttpSender, WritesAndReadsParameters) {
    EXPECT_EQ(m_sender.setCalcParam(m_strIp, {{"tmp_alarm_enable", "1"}, {"recvemiss", "95"}, {"ir_vskgear", "0"}}),
              Done);
    expectRequests({"ir_vskgear=0&ir_set_recvemiss=95&ir_tmp_alarm_enable=1&ir_set_end_of_query="});
    CalcParmInfo info{};
    EXPECT_EQ(m_sender.getAllCalcParm(m_strIp, info), Done);
    EXPECT_EQ(info.recvEmiss, 95);
    EXPECT_EQ(info.recvDistance, 20);

    ParamMap params{{"parmName", "recvB2"}};
    answerWith("HTTP/1.1 200 OK ir_get_recvB2=355&other=1");
    EXPECT_EQ(m_sender.getCalcParam(m_strIp, params), Done);
    EXPECT_EQ(params["parmValue"], "355");
    expectRequests({"ir_get_calc_param=1", "ir_get_recvB2=1"});
}

TEST_F(HttpSender, SetsAndRemovesTheAnalyserInSteps) {
    EXPECT_EQ(m_sender.addRectAnalyser(10, 20, 100, 50, 1, 384, 288, m_strIp), Done);
    expectRequests({"detailinfo1=1", "ir_cursor_mode=1", "ir_analyse_mode=2", "ir_set_region_x=10",
                    "ir_set_region_y=20", "ir_set_region_w=100", "ir_set_region_h=50", "ir_save_region_value=1",
                    "ir_save_param=3"});
    EXPECT_EQ(countInLog("SendNetWorkCmd(RegionWidth, width, strIpAddr); OK."), 1);

    EXPECT_EQ(m_sender.addRectAnalyser(300, 20, 84, 50, 1, 384, 288, m_strIp), Done);
    expectRequests({"detailinfo1=1", "ir_cursor_mode=1", "ir_analyse_mode=1", "ir_save_param=3"});
    EXPECT_EQ(m_sender.changeAnalyserTemperatureShowType(m_strIp, 4), Done);
    expectRequests({"ir_cursor_mode=4", "ir_save_param=3"});
    EXPECT_EQ(m_sender.deleteRectAnalyser(m_strIp), Done);
    expectRequests({"detailinfo1=0", "ir_analyse_mode=0", "ir_save_param=3"});

    m_camera->stop();
    EXPECT_EQ(m_sender.deleteRectAnalyser(m_strIp), Failed);
    EXPECT_EQ(countInLog("SendNetWorkCmd(CloseAnalyseMode, 0, strIpAddr); failed."), 1);
    EXPECT_EQ(countInLog("); failed."), 1);
}

TEST_F(HttpSender, SendsOverlayTextWithTheBytesOfEachCharacterSwapped) {
    std::string strTooLong = "1";
    for (int i = 1; i < 102; ++i) {
        strTooLong += ",1";
    }
    for (const std::string& strText : Texts{"", "65", strTooLong}) {
        EXPECT_EQ(m_sender.addStringToStream(10, 20, strText, 384, 288, m_strIp), Failed);
    }
    EXPECT_EQ(m_sender.addStringToStream(10, 288, "65,0", 384, 288, m_strIp), Failed);
    EXPECT_EQ(m_sender.addStringToStream(-1, 20, "65,0", 384, 288, m_strIp), Failed);

    EXPECT_EQ(m_sender.addStringToStream(10, 20, "65,0,214,208,67", 384, 288, m_strIp), Done);
    expectRequests({"ir_set_osd=10.20.2.0.65.208.214."});
    // Only the numbers go on the wire, so nothing else in the text can change the request.
    EXPECT_EQ(m_sender.addStringToStream(10, 20, "65, 0, 66, 0", 384, 288, m_strIp), Done);
    EXPECT_EQ(m_sender.addStringToStream(10, 20, " 65 ,\t0,+66,0 HTTP/1.1\r\n", 384, 288, m_strIp), Done);
    expectRequests({"ir_set_osd=10.20.2.0.65.0.66.", "ir_set_osd=10.20.2.0.65.0.66."});
    EXPECT_EQ(m_sender.addStringToStream(0, 0, strTooLong.substr(2), 384, 288, m_strIp), Done);
}

TEST_F(HttpSender, OneFamilyChangesItsAddressByDatagram) {
    using namespace std::string_literals;
    CmdSenderNET384x288 sender;
    EXPECT_EQ(sender.changeDeviceAddress("10.0.0.9", "255.0.0.0", "10.0.0.1", "10.0.0.2", m_strIp, false), Done);
    EXPECT_EQ(sender.changeDeviceAddress("", "", "", "", m_strIp, true), Done);
    expectRequests({"dhcp=0,ip=10.0.0.9,netmask=255.0.0.0,gateway=10.0.0.1,dnsip=10.0.0.2\0"s,
                    "dhcp=1,ip=,netmask=,gateway=,dnsip=\0"s});
}

}  // namespace
