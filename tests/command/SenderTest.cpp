/*
 * Drives a sender against a simulated camera and compares what the camera received with readable
 * texts. answerWith sets the reply beforehand, the sender is called, and expectRequests then
 * collects, sorts and clears the recorded requests, so a check covers those since the previous
 * one. startCamera has to run first, because these steps use m_camera, which is empty until then.
 */
#include "SenderTest.h"

#include <algorithm>
#include <bit>

#include "runtime/Text.h"

namespace {

std::string describe(const sim::Request& request) {
    const std::string& strBytes = request.strBytes;
    constexpr std::string_view kPath = "GET /vb.htm?";
    if (request.channel == Channel::Http && strBytes.starts_with(kPath)) {
        // Without the line end, find gives npos, and npos less the prefix's 12 still exceeds what
        // is left, so the rest is returned.
        return strBytes.substr(kPath.size(), strBytes.find(" HTTP/1.1\r\n") - kPath.size());
    }
    if (request.channel != Channel::Frames) {
        return strBytes;
    }
    std::string strHex = bytesToHexList(asBytes(strBytes));
    std::replace(strHex.begin(), strHex.end(), ',', ' ');
    return strHex;
}

}  // namespace

void SenderTest::TearDown() {
    // Runs before the fixture is destroyed: the camera and a derived fixture's sender still exist
    // and may hold no records either.
    EXPECT_THAT(MemTracker::instance().records(), testing::IsEmpty());
}

void SenderTest::answerWith(const std::string& strReply) {
    Reply reply = Reply::canned(strReply);
    reply.bClose = true;
    m_camera->behave();
    m_camera->misbehave(m_camera->model().commandChannel(), reply);
}

void SenderTest::expectRequests(const Texts& vecExpected) {
    // Waits for at least the expected number; a surplus request then shows in the comparison
    // below. An empty list waits for nothing.
    EXPECT_TRUE(support::waitUntil([&] { return m_camera->requests().size() >= vecExpected.size(); }));
    std::vector<sim::Request> vecRequests = m_camera->requests();
    m_camera->clearRequests();
    std::stable_sort(vecRequests.begin(), vecRequests.end(),
                     [](const sim::Request& a, const sim::Request& b) { return a.arrival < b.arrival; });
    Texts vecSeen;
    std::transform(vecRequests.begin(), vecRequests.end(), std::back_inserter(vecSeen), describe);
    EXPECT_EQ(vecSeen, vecExpected);
}

void SenderTest::expectCommands(CmdSender& sender, const std::vector<CommandCase>& vecCases) {
    for (const CommandCase& row : vecCases) {
        SCOPED_TRACE(testing::Message() << "command " << row.nNumber << ", value " << row.nValue);
        EXPECT_EQ(sender.SendNetWorkCmd(NetCmd{row.nNumber}, row.nValue, m_strIp), row.result);
        expectRequests(row.vecRequests);
    }
}

SenderTest::Words SenderTest::calibrationFrom(CmdSender& sender, const Texts& vecKeys) {
    std::string strReply = "OK ";
    int nValue = 100;
    for (const std::string& strKey : vecKeys) {
        strReply += strKey + "=" + std::to_string(nValue++) + "&";
    }
    answerWith(strReply + "\n");

    Words words;
    words.fill(-1);
    // bit_cast compiles only while the record has exactly the 128 bytes of Words.
    auto info = std::bit_cast<CalcParmInfo>(words);
    EXPECT_EQ(sender.getAllCalcParm(m_strIp, info), Done);
    return std::bit_cast<Words>(info);
}
