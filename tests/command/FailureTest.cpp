#include <bit>
#include <future>
#include <map>
#include <set>

#include "SenderTest.h"
#include "command/WireText.h"
#include "runtime/Log.h"

namespace {

class SenderFailure : public SenderTest {};

/** Every operation with sound arguments. */
std::map<std::string, CmdResult> runEveryOperation(CmdSender& sender, const std::string& strIp) {
    std::string strText;
    int nValue = 0;
    ParamMap params{{"parmName", "tmp_alarm_state"}};
    CalcParmInfo info{};
    DeviceCfg cfg;
    AddStringInfo overlay{};
    std::map<std::string, CmdResult> results = {
        {"head", sender.getVersionHead(strIp, strText)},
        {"version", sender.getARMVersion(strIp, strText)},
        {"serial", sender.getDeviceSerialNumber(strIp, strText)},
        {"write", sender.setCalcParam(strIp, {{"recvemiss", "95"}})},
        {"gear", sender.setCalcParam(strIp, {{"ir_vskgear", "1"}})},
        {"read", sender.getCalcParam(strIp, params)},
        {"calibration", sender.getAllCalcParm(strIp, info)},
        {"ranges", sender.getCurseInfo(strIp, cfg)},
        {"rectangle", sender.addRectAnalyser(1, 1, 9, 9, 9, 384, 288, strIp)},
        {"whole picture", sender.addRectAnalyser(0, 0, 0, 0, 9, 384, 288, strIp)},
        {"no analyser", sender.deleteRectAnalyser(strIp)},
        {"show type", sender.changeAnalyserTemperatureShowType(strIp, 1)},
        {"digits", sender.enableDigitalTempWithCursor(strIp, 1)},
        {"text", sender.addStringToStream(0, 0, "65,0", 384, 288, strIp)},
        {"read text", sender.getAddStringInfo(strIp, overlay)},
        {"bar", sender.setShowPaletteInfoData(strIp, {})},
        {"zoom", sender.setExLevel(strIp, 1, 100, 100)},
        {"address", sender.changeDeviceAddress("10.0.0.9", "255.0.0.0", "10.0.0.1", "10.0.0.2", strIp, false)},
        {"dhcp", sender.changeDeviceAddress("", "", "", "", strIp, true)},
        {"uart address", sender.getUartCheckAddress(strIp, nValue)},
        {"uart rate", sender.getUartRate(strIp, nValue)},
        {"read port", sender.getCmdPort(strIp, nValue)},
        {"write port", sender.setCmdPort(strIp, 81)},
    };
    for (const int nNumber : {3, 4, 5, 6, 14, 16, 17, 29, 30, 31, 32, 33, 34, 38, 39, 40}) {
        results["command " + std::to_string(nNumber)] = sender.SendNetWorkCmd(NetCmd{nNumber}, 0, strIp);
    }
    return results;
}

void expectEveryOperationToFail(CmdSender&& sender, const std::string& strIp,
                                const std::set<std::string>& unsupported) {
    for (const auto& [strName, result] : runEveryOperation(sender, strIp)) {
        EXPECT_EQ(result, unsupported.contains(strName) ? Unsupported : Failed) << strName << " at " << strIp;
    }
}

void expectEverySenderToFail(const std::string& strIp) {
    const std::set<std::string> notOverHttp = {"head", "ranges", "digits",       "read text",
                                               "bar",  "zoom",   "uart address", "uart rate"};
    expectEveryOperationToFail(CmdSenderJX(), strIp, notOverHttp);
    expectEveryOperationToFail(CmdSenderNET384x288(), strIp, notOverHttp);
    expectEveryOperationToFail(CmdSenderHS(), strIp, {"read port", "write port"});
    expectEveryOperationToFail(CmdSenderHSKT17A384x288(), strIp, {"read port", "write port"});
}

TEST_F(SenderFailure, NoOperationIsDoneWithoutACamera) {
    logPlain("The log file is open from here on");
    const int nDescriptors = support::descriptorCount();
    expectEverySenderToFail("192.0.2.1");  // no route, so that even a datagram fails
    EXPECT_EQ(support::descriptorCount(), nDescriptors);

    std::string aTexts[4] = {"kept", "kept", "kept", "kept"};
    EXPECT_EQ(CmdSender().getDeviceSerialNumber("192.0.2.1", aTexts[0]), Failed);
    EXPECT_EQ(CmdSenderHS().getDeviceSerialNumber("192.0.2.1", aTexts[1]), Failed);
    EXPECT_EQ(CmdSender().getARMVersion("192.0.2.1", aTexts[2]), Failed);
    EXPECT_EQ(CmdSenderHS().getARMVersion("192.0.2.1", aTexts[3]), Failed);
    EXPECT_THAT(aTexts, testing::Each(std::string("kept")));

    for (const char* szLine :
         {"ERROR! Connect to 192.0.2.1 failed in CmdSenderJX::SendNetWorkCmd",
          "ERROR! Connect to 192.0.2.1 failed in CmdSenderHS::getAllCalcParm",
          "WARNING! Connect to [192.0.2.1:4953] failed.", "WARNING! Connect to 192.0.2.1:4954 failed."}) {
        EXPECT_GT(countInLog(szLine), 0) << szLine;
    }
}

TEST_F(SenderFailure, ASequenceFailsWhenOneOfItsPortsIsClosed) {
    startCamera(ZV_KTR_DEVICE_NET_HS);
    m_camera->setListening(Channel::Text, false);
    CmdSenderHS sender;
    EXPECT_EQ(sender.SendNetWorkCmd(NetCmd::SaveCalcParam, 1, m_strIp), Failed);
    EXPECT_EQ(sender.deleteRectAnalyser(m_strIp), Failed);
    EXPECT_EQ(sender.changeAnalyserTemperatureShowType(m_strIp, 1), Failed);
}

TEST_F(SenderFailure, AShortSendIsNoticed) {
    startCamera(ZV_KTR_DEVICE_NET_HS);
    Exchange exchange;
    ASSERT_TRUE(exchange.connect(m_strIp, 4953));
    m_camera->stop();
    EXPECT_FALSE(exchange.send(std::string(32 << 20, 'x')));
}

TEST_F(SenderFailure, NoTextChangesTheShapeOfARequest) {
    using namespace std::string_literals;
    startCamera(ZV_KTR_DEVICE_NET_384X288_NOCLIP);
    m_camera->setListening(Channel::Text, true);
    m_camera->setListening(Channel::Frames, true);
    // The resolver would stop at the NUL and find the camera.
    expectEverySenderToFail("127.0.0.2\0\r\nX: 1"s);

    CmdSender http;
    CmdSenderNET384x288 udp;
    CmdSenderHS text;
    for (const std::string& strBad : Texts{"1&sdformat=1", "1 HTTP/1.1\r\n", "1,dhcp=0", std::string(1024, '1')}) {
        SCOPED_TRACE(strBad);
        for (CmdSender* pSender : std::initializer_list<CmdSender*>{&http, &udp, &text}) {
            EXPECT_EQ(pSender->changeDeviceAddress(strBad, "1", "1", "1", m_strIp, false), Failed);
            EXPECT_EQ(pSender->changeDeviceAddress("1", "1", "1", strBad, m_strIp, false), Failed);
            EXPECT_EQ(pSender->setCalcParam(m_strIp, {{"recvemiss", strBad}}), Failed);
            EXPECT_EQ(pSender->setCalcParam(m_strIp, {{strBad, "1"}}), Failed);
        }
        ParamMap params{{"parmName", strBad}};
        EXPECT_EQ(http.getCalcParam(m_strIp, params), Failed);
    }
    EXPECT_EQ(text.addStringToStream(0, 0, "65,66&osd_status=0", 384, 288, m_strIp), Failed);
    EXPECT_EQ(text.addStringToStream(0, 0, "65,66" + std::string(1000, ','), 384, 288, m_strIp), Failed);

    EXPECT_EQ(http.setCmdPort(m_strIp, 81), Done);
    expectRequests({"httpport=81&ir_set_end_of_query="});
    EXPECT_TRUE(isAcceptableAddress("Gate-2_cam.example"));
}

TEST_F(SenderFailure, ASilentCameraFailsReadsAtTheTimeLimit) {
    startCamera(ZV_KTR_DEVICE_NET_HS);
    m_camera->setListening(Channel::Http, true);
    m_camera->misbehave(Channel::Http, Reply::silent());
    m_camera->misbehave(Channel::Text, Reply::silent());

    std::string aTexts[3];
    CalcParmInfo aInfos[2]{};
    int nValue = 0;
    const std::pair<std::function<CmdResult()>, CmdResult> aCases[] = {
        {[&] { return CmdSender().getARMVersion(m_strIp, aTexts[0]); }, Failed},
        {[&] { return CmdSender().getAllCalcParm(m_strIp, aInfos[0]); }, Failed},
        {[&] { return CmdSenderHS().getARMVersion(m_strIp, aTexts[1]); }, Failed},
        {[&] { return CmdSenderHS().getDeviceSerialNumber(m_strIp, aTexts[2]); }, Failed},
        {[&] { return CmdSenderHS().getAllCalcParm(m_strIp, aInfos[1]); }, Failed},
        {[&] { return CmdSenderHS().getUartRate(m_strIp, nValue); }, Failed},
        // This reply is awaited but means nothing.
        {[&] { return CmdSenderHS().SendNetWorkCmd(NetCmd::Y16Fps, 5, m_strIp); }, Done},
    };
    std::vector<std::future<void>> vecCalls;
    for (const auto& row : aCases) {
        vecCalls.push_back(std::async(std::launch::async, [&row] {
            const Clock::time_point start = Clock::now();
            EXPECT_EQ(row.first(), row.second);
            EXPECT_GE(Clock::now() - start, Milliseconds(3000));
            EXPECT_LT(Clock::now() - start, Milliseconds(10000));
        }));
    }
    vecCalls.clear();
    EXPECT_EQ(countInLog("Recv arm version timeout in CmdSenderHS::getARMVersionFull"), 1);
    EXPECT_TRUE(support::waitUntil(
        [&] { return m_camera->connectionCount(Channel::Http) + m_camera->connectionCount(Channel::Text) == 0; }));
}

TEST_F(SenderFailure, GarbageFailsTheReadsThatExamineTheirReply) {
    std::string strText;
    int nPort = 0;
    startCamera(ZV_KTR_DEVICE_JX2);
    m_camera->misbehave(Channel::Http, Reply::garbage(12000));
    EXPECT_EQ(CmdSender().getDeviceSerialNumber(m_strIp, strText), Failed);
    EXPECT_EQ(CmdSender().getCmdPort(m_strIp, nPort), Failed);
    EXPECT_EQ(countInLog("Recv too many bytes in getCmdPort"), 1);

    ParamMap params{{"parmName", "tmp_alarm_state"}};
    AddStringInfo overlay{};
    CalcParmInfo info{};
    startCamera(ZV_KTR_DEVICE_NET_HS);
    m_camera->misbehave(Channel::Text, Reply::garbage(12000));
    EXPECT_EQ(CmdSenderHS().getCalcParam(m_strIp, params), Failed);
    EXPECT_EQ(CmdSenderHS().getAddStringInfo(m_strIp, overlay), Failed);
    EXPECT_EQ(CmdSenderHS().getAllCalcParm(m_strIp, info), Failed);
    EXPECT_EQ(std::bit_cast<Words>(info), Words{});
}

TEST_F(SenderFailure, AReplyWithoutWhatWasAskedDoesNotPassForZeros) {
    CalcParmInfo info{};
    ParamMap params{{"parmName", "tmp_alarm_state"}};
    int nValue = 7;
    startCamera(ZV_KTR_DEVICE_JX2);
    for (const char* szReply : {"", "HTTP/1.1 200 OK other=1&\n", "NG ir_get_tmp_alarm_state", "gethttpport=\n80\n"}) {
        SCOPED_TRACE(szReply);
        answerWith(szReply);
        EXPECT_EQ(CmdSender().getAllCalcParm(m_strIp, info), Failed);
        EXPECT_EQ(CmdSender().getCalcParam(m_strIp, params), Failed);
        EXPECT_EQ(CmdSender().getCmdPort(m_strIp, nValue), Failed);
    }
    startCamera(ZV_KTR_DEVICE_NET_HS);
    for (const char* szReply : {"", "error"}) {
        SCOPED_TRACE(szReply);
        answerWith(szReply);
        EXPECT_EQ(CmdSenderHS().getAllCalcParm(m_strIp, info), Failed);
        EXPECT_EQ(CmdSenderHS800x600().getAllCalcParm(m_strIp, info), Failed);
        EXPECT_EQ(CmdSenderHS().getUartCheckAddress(m_strIp, nValue), Failed);
        EXPECT_EQ(CmdSenderHS().getUartRate(m_strIp, nValue), Failed);
    }
    EXPECT_FALSE(params.contains("parmValue"));
    EXPECT_EQ(nValue, 7);

    answerWith("0");
    EXPECT_EQ(CmdSenderHS().getUartCheckAddress(m_strIp, nValue), Done);
    EXPECT_EQ(nValue, 0);
}

TEST_F(SenderFailure, AValueThatIsNoNumberFailsTheReadAndChangesNothing) {
    AddStringInfo overlay{7, 8, 9, "A", 1};
    int nValue = 7;
    ParamMap params{{"parmName", "recvB2"}};
    const std::pair<const char*, std::function<CmdResult()>> aNewer[] = {
        {"osd_status=1&osd_x=2x&osd_y=4&osd_string=65,0",
         [&] { return CmdSenderHS().getAddStringInfo(m_strIp, overlay); }},
        {"96 00", [&] { return CmdSenderHS().getUartRate(m_strIp, nValue); }},
        {"3000000000", [&] { return CmdSenderHS().getUartRate(m_strIp, nValue); }},
    };
    startCamera(ZV_KTR_DEVICE_NET_HS);
    for (const auto& [szReply, fnRead] : aNewer) {
        answerWith(szReply);
        EXPECT_EQ(fnRead(), Failed) << szReply;
    }
    const std::pair<const char*, std::function<CmdResult()>> aOlder[] = {
        {"gethttpport=80x\r\n", [&] { return CmdSender().getCmdPort(m_strIp, nValue); }},
        {"HTTP/1.1 200 OK ir_get_recvB2=inf&", [&] { return CmdSender().getCalcParam(m_strIp, params); }},
        {"HTTP/1.1 200 OK ir_get_recvB2=&", [&] { return CmdSender().getCalcParam(m_strIp, params); }},
    };
    startCamera(ZV_KTR_DEVICE_JX2);
    for (const auto& [szReply, fnRead] : aOlder) {
        answerWith(szReply);
        EXPECT_EQ(fnRead(), Failed) << szReply;
    }
    EXPECT_THAT(overlay, testing::FieldsAre(7, 8, 9, testing::_, 1));
    EXPECT_EQ(nValue, 7);
    EXPECT_FALSE(params.contains("parmValue"));
}

TEST_F(SenderFailure, TheLibrarysOwnRecordsTakeEveryValueThatIsANumberAndNameTheOthersOnce) {
    using testing::ElementsAre;
    using testing::FieldsAre;
    startCamera(ZV_KTR_DEVICE_NET_HS);
    CmdSenderHS sender;
    CalcParmInfo info{};
    info.recvHumidity = 7;
    info.recvKF0 = 8;
    answerWith(
        "OK recvEmiss=95&recvHumidity=--&recvKF=\x01"
        "2&recvDistance=20&\n");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sender.getAllCalcParm(m_strIp, info), Done);
    }
    EXPECT_EQ(std::tuple(info.recvEmiss, info.recvHumidity, info.recvKF0, info.recvDistance), std::tuple(95, 7, 8, 20));

    DeviceCfg cfg;
    answerWith(
        "gear=0&measurerange=1&mintemp=-200&maxtemp=1500$gear=1&measurerange=2&mintemp=nan&maxtemp=6505$"
        "gear=x&measurerange=3&mintemp=0&maxtemp=1");
    EXPECT_EQ(sender.getCurseInfo(m_strIp, cfg), Done);
    EXPECT_THAT(cfg.rangeInfoVect,
                ElementsAre(FieldsAre(1, -20.0F, 150.0F), FieldsAre(2, -20.0F, 650.5F), FieldsAre(3, 0.0F, 0.1F)));
    EXPECT_THAT(cfg.rangeGearVect, ElementsAre(FieldsAre(1, 0), FieldsAre(2, 1), FieldsAre(3, 1)));

    // A reply in which no value reads is no calibration. Another sender serves another stream and names the value
    // again.
    answerWith("OK recvHumidity=--&recvEmiss=&\n");
    EXPECT_EQ(CmdSenderHS().getAllCalcParm(m_strIp, info), Failed);
    EXPECT_EQ(std::tuple(info.recvEmiss, info.recvHumidity), std::tuple(95, 7));
    startCamera(ZV_KTR_DEVICE_JX2);
    answerWith("HTTP/1.1 200 OK\r\n\r\nOK recvHumidity=&recvEmiss=96&\n");
    EXPECT_EQ(CmdSender().getAllCalcParm(m_strIp, info), Done);
    EXPECT_EQ(std::tuple(info.recvEmiss, info.recvHumidity), std::tuple(96, 7));

    ASSERT_TRUE(support::settleOwnLog());
    const std::pair<const char*, int> aLines[] = {
        {"The calibration reply holds a value that is no number: recvHumidity=\"--\"", 2},
        {"The calibration reply holds a value that is no number: recvKF=\"\\x012\"", 1},
        {"The calibration reply holds a value that is no number: recvEmiss=\"\"", 1},
        {"The calibration reply holds a value that is no number: recvHumidity=\"\"", 1},
        {"A measure range holds a value that is no number: mintemp=\"nan\"", 1},
        {"A measure range holds a value that is no number: gear=\"x\"", 1},
    };
    for (const auto& [szLine, nCopies] : aLines) {
        EXPECT_EQ(support::copiesInLog(szLine), nCopies) << szLine;
    }
}

TEST_F(SenderFailure, EachUnreadableValueOfAReplyIsNamedAtOnceHoweverManyThereAre) {
    // A camera that leaves empty every value it does not measure: more of them than the log writes of a kind at once.
    constexpr const char* kKeys[] = {"recvDistance", "recvDis_a0", "recvDis_a1", "recvDis_b0",
                                     "recvDis_b1",   "recvDis_c0", "recvDis_c1", "recvHumidity",
                                     "recvK1",       "recvK2",     "recvK3",     "recvK4"};
    std::string strReply = "OK recvEmiss=95&";
    for (const char* szKey : kKeys) {
        strReply += std::string(szKey) + "=&";
    }
    startCamera(ZV_KTR_DEVICE_NET_HS);
    answerWith(strReply + "\n");
    CalcParmInfo info{};
    EXPECT_EQ(CmdSenderHS().getAllCalcParm(m_strIp, info), Done);
    EXPECT_EQ(info.recvEmiss, 95);
    for (const char* szKey : kKeys) {
        EXPECT_EQ(countInLog("]:  ERROR! The calibration reply holds a value that is no number: " + std::string(szKey) +
                             "=\"\"\r\n"),
                  1)
            << szKey;
    }
}

TEST_F(SenderFailure, AReplyEndsAtAQuietGapButMayBeginLate) {
    startCamera(ZV_KTR_DEVICE_NET_HS);
    Reply reply = Reply::inPieces(2, std::chrono::seconds(20));
    reply.delay = Milliseconds(200);
    m_camera->misbehave(Channel::Text, reply);
    int nRate = 0;
    EXPECT_EQ(CmdSenderHS().getUartRate(m_strIp, nRate), Done);
    EXPECT_EQ(nRate, 96);
}

TEST_F(SenderFailure, AReplySplitIntoPiecesIsReadWhole) {
    using std::chrono::milliseconds;
    struct Case {
        int nType;
        Channel channel;
        Reply reply;
        std::function<CmdResult(std::string&)> fnRead;
        std::string strExpected;
    };
    const auto kt17aAnalyser = [this](std::string&) {
        return CmdSenderHSKT17A384x288().addRectAnalyser(10, 20, 100, 50, 2, 384, 288, m_strIp);
    };
    const Case aCases[] = {
        {ZV_KTR_DEVICE_NET_HS, Channel::Text, Reply::inPieces(4, milliseconds(1)),
         [this](std::string& strOut) { return CmdSenderHS().getDeviceSerialNumber(m_strIp, strOut); }, "02007F000002"},
        {ZV_KTR_DEVICE_JX2, Channel::Http, Reply::inPieces(30, milliseconds(1)),
         [this](std::string& strOut) { return CmdSender().getDeviceSerialNumber(m_strIp, strOut); }, "02007F000002"},
        {ZV_KTR_DEVICE_NET_HS, Channel::Text, Reply::inPieces(100, milliseconds(5)),
         [this](std::string& strOut) {
             CalcParmInfo info{};
             const CmdResult result = CmdSenderHS().getAllCalcParm(m_strIp, info);
             strOut = std::to_string(info.recvEmiss) + " " + std::to_string(info.recvDistance);
             return result;
         },
         "100 20"},
        // Its answers have six bytes.
        {ZV_KTR_DEVICE_KT17A_384X288, Channel::Frames, Reply::inPieces(3, milliseconds(1)), kt17aAnalyser, ""},
        {ZV_KTR_DEVICE_KT17A_384X288, Channel::Frames, Reply::inPieces(3, milliseconds(5)), kt17aAnalyser, ""},
        {ZV_KTR_DEVICE_KT17A_384X288, Channel::Frames, Reply::inPieces(1, milliseconds(30)), kt17aAnalyser, ""},
        {ZV_KTR_DEVICE_KT17A_384X288, Channel::Frames,
         [] {
             Reply reply = Reply::canned(std::string("\x55\xAA\x01\x00\x01\xF0\x55\xAA\x01\x00\x01\xF0", 12));
             reply.nPieceSize = 3;
             reply.pieceGap = milliseconds(1);
             return reply;
         }(),
         kt17aAnalyser, ""},
    };
    for (const Case& row : aCases) {
        SCOPED_TRACE(testing::Message() << "type " << row.nType << ", pieces of " << row.reply.nPieceSize << " "
                                        << row.reply.pieceGap.count() << " ms apart");
        startCamera(row.nType);
        m_camera->misbehave(row.channel, row.reply);
        std::string strRead;
        EXPECT_EQ(row.fnRead(strRead), Done);
        EXPECT_EQ(strRead, row.strExpected);
    }
}

TEST_F(SenderFailure, AStopEndsTheCalibrationReadWhereverItWaits) {
    CmdSenderJX2 http;
    CmdSenderHS text;
    for (const auto& [nType, pSender] :
         std::map<int, CmdSender*>{{ZV_KTR_DEVICE_JX2, &http}, {ZV_KTR_DEVICE_NET_HS, &text}}) {
        startCamera(nType);
        m_camera->misbehave(m_camera->model().commandChannel(), Reply::silent());
        const auto startRead = [this, pReader = pSender](const StopSignal& stop) {
            return std::async(std::launch::async, [this, pReader, &stop] {
                CalcParmInfo info{};
                return pReader->getAllCalcParm(m_strIp, info, &stop);
            });
        };
        StopSignal stopFirst;
        StopSignal stopSecond;
        std::future<CmdResult> awaitingReply = startRead(stopFirst);
        ASSERT_TRUE(support::waitUntil([&] { return !m_camera->requests().empty(); }));
        std::future<CmdResult> awaitingLock = startRead(stopSecond);

        // Each would go on waiting for the rest of three seconds.
        EXPECT_EQ(awaitingLock.wait_for(Milliseconds(50)), std::future_status::timeout);
        stopSecond.set();
        EXPECT_EQ(awaitingLock.get(), Failed);
        EXPECT_EQ(awaitingReply.wait_for(Milliseconds(0)), std::future_status::timeout);
        stopFirst.set();
        EXPECT_EQ(awaitingReply.wait_for(Milliseconds(2000)), std::future_status::ready);
        EXPECT_EQ(awaitingReply.get(), Failed);
        EXPECT_EQ(m_camera->requests().size(), 1U);
    }
    EXPECT_EQ(countInLog("ERROR!"), 0);
}

}  // namespace
