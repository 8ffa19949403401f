/*
 * Checks how the text-protocol sender words its requests and parses the replies. The fixture
 * starts a camera before each test; a test calls m_sender, either with the camera's own replies or
 * with one fixed by answerWith, and judges the result, the parsed values and sometimes the
 * requests or the log. Since expectRequests clears what it has compared, its place between the
 * calls decides which requests it sees.
 */
#include "SenderTest.h"

namespace {

using testing::ElementsAre;
using testing::FieldsAre;

class TextSender : public SenderTest {
protected:
    // The base class is complete by now, so m_strIp is set when the camera takes its address.
    TextSender() { startCamera(ZV_KTR_DEVICE_NET_HS); }

    CmdSenderHS m_sender;
    std::string m_strText;
};

TEST_F(TextSender, ReadsVersionAndSerialNumber) {
    EXPECT_EQ(m_sender.getVersionHead(m_strIp, m_strText), Done);
    EXPECT_EQ(m_strText, "KT11A");
    EXPECT_EQ(m_sender.getARMVersion(m_strIp, m_strText), Done);
    EXPECT_EQ(m_strText, "V2.3.5");
    EXPECT_EQ(m_sender.getDeviceSerialNumber(m_strIp, m_strText), Done);
    EXPECT_EQ(m_strText, "02007F000002");
    // Head and version are two parts of one reply, split at the space, so the same request appears
    // twice.
    expectRequests({"ir_get_arm_version", "ir_get_arm_version", "ir_get_mac_addr"});

    // Far longer than the result may be: texts are cut to 199 characters, which leaves room for a
    // terminating zero in 200 bytes.
    answerWith(std::string(12000, 'v'));
    EXPECT_EQ(m_sender.getARMVersionFull(m_strIp, m_strText), Done);
    EXPECT_EQ(m_strText, std::string(199, 'v'));
    EXPECT_EQ(countInLog("Recv too many bytes in GetArmVersion"), 1);
    EXPECT_EQ(m_sender.getDeviceSerialNumber(m_strIp, m_strText), Done);
    EXPECT_EQ(m_strText, std::string(199, 'v'));
    // The reply has no space, so there is no head to split off and the call fails, whereas the
    // full version above accepts the same reply.
    EXPECT_EQ(m_sender.getVersionHead(m_strIp, m_strText), Failed);
    EXPECT_EQ(countInLog("Has not find   when req arm version"), 1);

    answerWith("KT11A V2.3.6\r\n");
    EXPECT_EQ(m_sender.getARMVersion(m_strIp, m_strText), Done);
    EXPECT_EQ(m_strText, "V2.3.6");
    // The serial number is the whole line without its line end; the space does not split it, as it
    // does for the version.
    EXPECT_EQ(m_sender.getDeviceSerialNumber(m_strIp, m_strText), Done);
    EXPECT_EQ(m_strText, "KT11A V2.3.6");
}

TEST_F(TextSender, EachFamilyStoresItsOwnCalibrationKeys) {
    const Texts vecKeys = {
        "recvDistance", "recvDis_a0",      "recvDis_a1",   "recvDis_b0", "recvDis_b1",     "recvDis_c0",
        "recvDis_c1",   "recvEmiss",       "recvHumidity", "recvKF0",    "recvKF1",        "recvKF2",
        "recvKF3",      "recvKF4",         "recvB00",      "recvB01",    "recvB02",        "recvB03",
        "recvB04",      "recvK1",          "recvK2",       "recvK3",     "recvK4",         "recvB2",
        "currentGear",  "background_temp", "bg_temp_flag", "unknown",    "CorrectionTemp", "recvK5",
        "recvK6",       "recvB3",          "recvKF",       "recvB0",     "recvBackTemp",   "recvBackFlag"};

    // The value tells which key filled a word. Word 9 holds 132, so it came from recvKF, the key
    // at index 32, and not from recvKF0, which would give 109. Words 10 to 13 stay -1 because this
    // family ignores recvKF1 to recvKF4.
    EXPECT_EQ(calibrationFrom(m_sender, vecKeys),
              (Words{100, 101, 102, 103, 104, 105, 106, 107, 108, 132, -1,  -1, -1,  -1,  133, -1,
                     -1,  -1,  -1,  119, 120, 121, 122, 123, 124, 134, 135, -1, 128, 129, 130, 131}));
    expectRequests({"ir_get_calc_param"});

    CmdSenderHS800x600 fiveGears;
    EXPECT_EQ(calibrationFrom(fiveGears, vecKeys),
              (Words{100, 101, 102, 103, 104, 105, 106, 107, 108, 132, 110, 111, 112, 113, 133, 115,
                     116, 117, 118, 119, 120, 121, 122, 123, 124, 134, 135, -1,  -1,  -1,  -1,  -1}));
    // Both keys write word 9 and the later one wins: recvKF=100 is replaced by recvKF0=101. In the
    // full list recvKF comes later, hence 132 there.
    EXPECT_EQ(calibrationFrom(fiveGears, {"recvKF", "recvKF0"})[9], 101);

    // Replaces the camera on the same address. It must precede calibrationFrom, whose answerWith
    // asks the current camera's model for the command channel.
    startCamera(ZV_KTR_DEVICE_JX2);
    CmdSender http;
    EXPECT_EQ(calibrationFrom(http, vecKeys),
              (Words{100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115,
                     116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, -1,  -1,  -1,  -1,  -1}));
}

TEST_F(TextSender, ReadsTheNumberAtTheStartOfACalibrationValue) {
    CalcParmInfo info{};
    info.recvK1 = 7;
    // Covers four cases: text up to the last space before a key is skipped; -12.9 is cut towards
    // zero to -12, not rounded down to -13; a key without "=" leaves its word at 7; and keys are
    // case-sensitive, so recvemiss does not set recvEmiss.
    answerWith("two words recvDistance=-12.9&recvK1&recvemiss=1&recvHumidity=+60\r\n");
    EXPECT_EQ(m_sender.getAllCalcParm(m_strIp, info), Done);
    EXPECT_EQ(info.recvDistance, -12);
    EXPECT_EQ(info.recvK1, 7);
    EXPECT_EQ(info.recvEmiss, 0);
    EXPECT_EQ(info.recvHumidity, 60);
}

TEST_F(TextSender, TakesNumbersInDecimalDigitsAndAnExponentOnlyInAFloat) {
    // A value that is refused keeps what the word, or the range before, had: 7. The calibration word is an integer,
    // the range's temperature a float.
    const std::tuple<const char*, int, float> aCases[] = {
        {"1500", 1500, 150.0F}, {"95.0", 95, 9.5F}, {"-12.5", -12, -1.25F}, {"+60", 60, 6.0F},  {" 3 ", 3, 0.3F},
        {"1e9", 7, 1e8F},       {"1e3", 7, 100.0F}, {"9.5e1", 7, 9.5F},     {"1E3", 7, 100.0F}, {"25e-1", 7, 0.25F},
        {"-5.e+2", 7, -50.0F},  {"0x1A", 7, 7.0F},  {".5", 0, 0.05F},       {"5.", 5, 0.5F},    {".", 7, 7.0F},
        {"-", 7, 7.0F},         {"inf", 7, 7.0F},   {"1e", 7, 7.0F},        {"e3", 7, 7.0F},    {"1e3.5", 7, 7.0F},
        {"1e999", 7, 7.0F},
    };
    for (const auto& [szText, nInt, fFloat] : aCases) {
        SCOPED_TRACE(szText);
        CalcParmInfo info{};
        info.recvHumidity = 7;
        answerWith(std::string("OK recvEmiss=95&recvHumidity=") + szText + "&\n");
        EXPECT_EQ(m_sender.getAllCalcParm(m_strIp, info), Done);
        EXPECT_EQ(info.recvHumidity, nInt);

        DeviceCfg cfg;
        // The first range sets mintemp to 70 tenths, which is 7.0. A second range whose value is
        // refused keeps that 7.0, while "9.5e1" is 95 tenths and gives 9.5.
        answerWith(std::string("gear=0&measurerange=1&mintemp=70&maxtemp=90$gear=0&measurerange=2&mintemp=") + szText +
                   "&maxtemp=90");
        EXPECT_EQ(m_sender.getCurseInfo(m_strIp, cfg), Done);
        EXPECT_THAT(cfg.rangeInfoVect, ElementsAre(FieldsAre(1, 7.0F, 9.0F), FieldsAre(2, fFloat, 9.0F)));
    }
}

TEST_F(TextSender, TranslatesParameterWrites) {
    // The fields follow the order of the caller's names, not of the translated ones: recvb2
    // precedes tmp_alarm_enable, so recvB2 precedes alarm_status. One alarm name turns the whole
    // request into ir_set_temp_alarm. Alarm limits come in tenths and are cut towards zero, 355 to
    // 35 and -15 to -1. With ir_vskgear just the frame is sent and recvemiss is dropped; its B4
    // equals the exclusive or of the bytes 05 to 02.
    const std::pair<ParamMap, std::string> aCases[] = {
        {{{"recvdistance", "30"}, {"bg_temp_flag", "1"}}, "ir_set_calc_param=recvBackFlag=1&recvDistance=30"},
        {{{"recvemiss", "95"}, {"recvhumidity", "40"}, {"recvkf3", "9"}, {"background_temp", "-5"}},
         "ir_set_calc_param=recvBackTemp=-5&recvEmiss=95&recvHumidity=40&recvKF=9"},
        {{{"CorrectionTemp", "25.000000"}}, "ir_set_calc_param=CorrectionTemp=25.000000"},
        {{{"tmp_alarm_max_value", "355"}, {"tmp_alarm_min_value", "-15"}},
         "ir_set_temp_alarm=alarm_max_temp=35&alarm_min_temp=-1"},
        {{{"recvb2", "3"}, {"tmp_alarm_enable", "1"}}, "ir_set_temp_alarm=recvB2=3&alarm_status=1"},
        {{{"recvemiss", "90"}, {"ir_vskgear", "2"}}, "55 AA 05 A1 01 13 00 02 B4 F0"},
    };
    for (const auto& [params, strRequest] : aCases) {
        EXPECT_EQ(m_sender.setCalcParam(m_strIp, params), Done);
        expectRequests({strRequest});
    }
}

TEST_F(TextSender, ReadsTheAlarmInTenths) {
    // getCalcParam takes the name from the map and puts the value into the same map, so a new map
    // is built for each read.
    const auto read = [&](const char* szName) {
        ParamMap params{{"parmName", szName}};
        return m_sender.getCalcParam(m_strIp, params) == Done ? params["parmValue"] : "failed";
    };
    EXPECT_EQ(read("tmp_alarm_max_value"), "1000");
    expectRequests({"ir_get_temp_alarm"});

    // The camera gives whole degrees and the caller gets tenths: -4 becomes "-40". The state comes
    // from alarm_status, not from alarm_enable=7.
    answerWith("alarm_enable=7&other=3&alarm_min_temp=-4&alarm_max_temp=40&alarm_status=1&");
    EXPECT_EQ(read("tmp_alarm_min_value"), "-40");
    EXPECT_EQ(read("tmp_alarm_state"), "1");
    EXPECT_EQ(read("recvB2"), "failed");
    // The same status without the closing "&" is not accepted.
    answerWith("alarm_min_temp=-4&alarm_max_temp=40&alarm_status=1");
    EXPECT_EQ(read("tmp_alarm_state"), "failed");
}

TEST_F(TextSender, ReadsEachMeasureRangeOnce) {
    DeviceCfg cfg;
    // "gear=2" names no range and keeps range 1 from the record before, which adds the pair (1, 2)
    // but no second entry for range 1. "x=1" has no gear and adds nothing. Ranges are sorted by
    // index, pairs stay in reply order.
    answerWith(
        "gear=0&measurerange=2&mintemp=1000&maxtemp=6505$gear=1&measurerange=1&mintemp=-200&maxtemp=1500$gear=2$x=1$");
    EXPECT_EQ(m_sender.getCurseInfo(m_strIp, cfg), Done);
    expectRequests({"get_curse_info"});
    EXPECT_THAT(cfg.rangeInfoVect, ElementsAre(FieldsAre(1, -20.0F, 150.0F), FieldsAre(2, 100.0F, 650.5F)));
    EXPECT_THAT(cfg.rangeGearVect, ElementsAre(FieldsAre(2, 0), FieldsAre(1, 1), FieldsAre(1, 2)));
    EXPECT_EQ(countInLog("v.nRangeIndex=1, v.fMinTemp=-20.000000, v.fMaxTemp=150.000000"), 1);

    // An empty reply counts as success and must clear what the previous read left in cfg.
    answerWith("");
    EXPECT_EQ(m_sender.getCurseInfo(m_strIp, cfg), Done);
    EXPECT_TRUE(cfg.rangeInfoVect.empty() && cfg.rangeGearVect.empty());
}

TEST_F(TextSender, WritesAndReadsOverlayText) {
    AddStringInfo info{};
    // x has to be below the width, so 640 of 640 is refused before anything is sent; the requests
    // below start with the next call.
    EXPECT_EQ(m_sender.addStringToStream(640, 7, "65,66", 640, 480, m_strIp), Failed);
    // Odd coordinates go down to the even number below: 5, 7 is sent as 4, 6.
    EXPECT_EQ(m_sender.addStringToStream(5, 7, "214,208,65,66", 640, 480, m_strIp), Done);
    EXPECT_EQ(m_sender.getAddStringInfo(m_strIp, info), Done);
    expectRequests({"ir_set_osd_info=osd_status=1&osd_x=4&osd_y=6&osd_string=214,208,65,66", "ir_get_init_param"});
    EXPECT_THAT(info, FieldsAre(1, 4, 6, testing::_, 4));
    // Octal escapes end after three digits; a hexadecimal one would swallow the A and B that
    // follow.
    EXPECT_STREQ(info.osd_string, "\326\320AB");

    std::string strReply = "osd_status=1&osd_x=2&osd_y=8&osd_string=";
    for (int i = 0; i < 200; ++i) {
        strReply += "65,";
    }
    answerWith(strReply);
    EXPECT_EQ(m_sender.getAddStringInfo(m_strIp, info), Done);
    // Of the 200 numbers sent, 128 are kept, and the read still succeeds.
    EXPECT_EQ(info.length, 128);

    answerWith("osd_status=0&osd_x=0&osd_y=0");
    EXPECT_EQ(m_sender.getAddStringInfo(m_strIp, info), Failed);
}

TEST_F(TextSender, NeedsAnExactAcknowledgement) {
    int nValue = 0;
    expectCommands(m_sender, {{38, 12, {"set_rs_485_address=12"}}, {39, 19200, {"set_uart_speed=19200"}}});
    EXPECT_EQ(m_sender.getUartCheckAddress(m_strIp, nValue), Done);
    EXPECT_EQ(nValue, 12);
    EXPECT_EQ(m_sender.getUartRate(m_strIp, nValue), Done);
    EXPECT_EQ(nValue, 19200);
    expectRequests({"get_rs_485_address", "get_uart_speed"});

    // Only a bare lower-case "ok" is accepted; a line end, capitals or an empty reply fail the
    // write.
    for (const char* szReply : {"ok\r\n", "OK", ""}) {
        answerWith(szReply);
        EXPECT_EQ(m_sender.SendNetWorkCmd(NetCmd::UartCheckAddress, 1, m_strIp), Failed);
        EXPECT_EQ(m_sender.SendNetWorkCmd(NetCmd::UartRate, 1, m_strIp), Failed);
        EXPECT_EQ(m_sender.addStringToStream(0, 0, "65,66", 640, 480, m_strIp), Failed);
    }
}

TEST_F(TextSender, ChangesTheAddress) {
    // The arguments are address, mask, gateway and DNS, but the request puts DNS before the
    // gateway. With the last argument true the texts are ignored and DHCP is requested instead.
    EXPECT_EQ(m_sender.changeDeviceAddress("10.0.0.9", "255.0.0.0", "10.0.0.1", "10.0.0.2", m_strIp, false), Done);
    EXPECT_EQ(m_sender.changeDeviceAddress("not sent", "", "", "", m_strIp, true), Done);
    expectRequests(
        {"ir_set_ip_adress=ip_adress=10.0.0.9&mask_adress=255.0.0.0&dns_adress=10.0.0.2&gateway_adress=10.0.0.1",
         "ir_set_open_dhcp"});
}

}  // namespace
