// The LAN search, across networks made of veth pairs, and the functions that talk to a camera's address.

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <optional>
#include <span>
#include <thread>

#include "system/SystemTest.h"
#include "vantrel/live_stream.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// A failed command ends only this function; the caller goes on, with the failure recorded.
void run(const std::string& strCommand) {
    ASSERT_EQ(support::runCommand(strCommand).nExitCode, 0) << strCommand;
}

/**
 * Two interfaces, 10.1.0.1 and 10.2.0.1, each wired to a network of its own in another namespace, where the cameras
 * are.
 */
class Search : public testing::Test {
protected:
    void SetUp() override {
        // Network namespaces belong to threads, hence thread-self. The open descriptor is the way
        // back after the unshare, which needs administrator rights.
        m_nHome = open("/proc/thread-self/ns/net", O_RDONLY);
        ASSERT_EQ(unshare(CLONE_NEWNET), 0);
        // Keeps the second namespace alive after this thread has left it, and lets addCamera()
        // enter it again.
        m_nAway = open("/proc/thread-self/ns/net", O_RDONLY);
        // Each pair is made in the away namespace and its other end is pushed home. The command
        // finds that namespace through the inherited descriptor, which is why m_nHome is opened
        // without O_CLOEXEC.
        for (const std::string strNet : {"1", "2"}) {
            run("ip link add away" + strNet + " type veth peer name home" + strNet + " netns /proc/self/fd/" +
                std::to_string(m_nHome) + " && ip link set away" + strNet + " up");
        }
        ASSERT_EQ(setns(m_nHome, CLONE_NEWNET), 0);
        // Without the "|| exit", a failure on the first interface would be hidden by success on
        // the second.
        run("for n in 1 2; do ip address add 10.$n.0.1/24 dev home$n && ip link set home$n up || exit; done");
        // A link comes up a moment after the command returns, and a search sent before that would
        // be lost.
        ASSERT_TRUE(support::waitUntil(
            [] { return support::runCommand("ip link show home2 | grep -q 'state UP'").nExitCode == 0; }));
    }

    void TearDown() override {
        // The cameras hold sockets in the away network and have to go before the links do.
        m_cameras.clear();
        setns(m_nHome, CLONE_NEWNET);
        // The other network would take the pairs along when it goes, but only later, while the next test makes its
        // own pairs of the same names.
        support::runCommand("ip link delete home1; ip link delete home2");
        close(m_nHome);
        close(m_nAway);
    }

    /** A camera at 10.nNet.0.nHost. */
    sim::Camera& addCamera(int nNet, int nHost, sim::Search answer) {
        // A socket stays in the namespace where it was made. The thread therefore moves away for
        // the camera's construction, with the address added first so that it can be bound, and
        // returns home before the test calls the library.
        const std::string strAddress = "10." + std::to_string(nNet) + ".0." + std::to_string(nHost);
        setns(m_nAway, CLONE_NEWNET);
        run("ip address add " + strAddress + "/24 dev away" + std::to_string(nNet));
        sim::Camera& camera = m_cameras.emplace_back(sim::Options{.strAddress = strAddress, .search = answer});
        setns(m_nHome, CLONE_NEWNET);
        return camera;
    }

    void addHostThatAnswers(int nNet, int nHost, const std::string& strReply) {
        addCamera(nNet, nHost, sim::Search::ToSender).misbehave(sim::Channel::Search, sim::Reply::canned(strReply));
    }

    /** One text for each camera found; nothing when the search failed. */
    static std::optional<std::vector<std::string>> search() {
        // Stays empty unless the callback runs. The callback fills it even for a count of zero,
        // which keeps "no cameras found" apart from "the search failed".
        std::optional<std::vector<std::string>> found;
        const auto fnTake = [](const DeviceInfo* pList, int nCount, void* pFound) {
            // An empty result must come as a null list, never as a pointer to nothing.
            EXPECT_EQ(pList == nullptr, nCount == 0);
            auto& vecFound = static_cast<decltype(found)*>(pFound)->emplace();
            for (const DeviceInfo& info : std::span(pList, nCount)) {
                vecFound.push_back(std::string(info.Ip) + " " + info.NetMask + " " + info.GateWay + " " + info.Mac);
                EXPECT_EQ(std::pair(info.Port, info.DevType), std::pair(8557, 0));
            }
        };
        const int nResult = ZV_KTR_SDK_StartSearchDevice(fnTake, &found);
        EXPECT_EQ(nResult, found ? ZV_KTR_OK : ZV_KTR_ERROR);
        return found;
    }

private:
    int m_nHome = -1;
    int m_nAway = -1;
    // A list, because addCamera() hands out references that must survive the cameras added later.
    std::list<sim::Camera> m_cameras;
};

}  // namespace

TEST_F(Search, FindsTheCamerasOfEveryInterfaceHoweverTheyAnswer) {
    const sim::Camera& camera = addCamera(2, 9, sim::Search::ToSender);
    addCamera(2, 10, sim::Search::ToGroup);
    addCamera(1, 20, sim::Search::ToGroup);
    // Eight answers arrive in all. This one and the next give the same details, so they become one
    // entry and one warning. The last three are dropped: one has no address, one too short an
    // index and one too long a mask.
    addHostThatAnswers(1, 30, "ip:1.1.1.1 xip:1.2.3.4 ip_dnsip:9.9.9.9 index:001122AABBCCDD");
    addHostThatAnswers(2, 30, "index:001122AABBCCDD xip:1.2.3.4");
    addHostThatAnswers(1, 31, "index:001122AABBCC");
    addHostThatAnswers(1, 32, "index:0011 ip:10.1.0.32");
    addHostThatAnswers(1, 33, "index:001122AABBCC ip:10.1.0.33 ip_netmask:255.255.255.0000");

    testing::internal::CaptureStdout();
    const auto found = search();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ip:10.1.0.1\nip:10.2.0.1\n");
    EXPECT_THAT(found, testing::Optional(ElementsAre("10.1.0.20 255.255.255.0 192.168.1.1 02-00-0A-01-00-14",
                                                     "10.2.0.10 255.255.255.0 192.168.1.1 02-00-0A-02-00-0A",
                                                     "10.2.0.9 255.255.255.0 192.168.1.1 02-00-0A-02-00-09",
                                                     ":1.2.3.4   00-11-22-AA-BB-DD")));
    EXPECT_EQ(support::countInLog("WARNING! Search device, find same device info"), 1);
    // The addresses are heard at the same time, but each hears only the answers that reach its own network.
    EXPECT_EQ(support::countInLog("IRDeviceSearch:  address_str=["), 8);
    // The request is seven bytes long with its closing zero, so the length has to be given.
    EXPECT_THAT(camera.requests(sim::Channel::Search), testing::Contains(std::string("get_ip\0", 7)));
}

TEST_F(Search, ServesTheCompactInterface) {
    const auto searchCompactly = [] {
        // Replaced even when no camera is found, so this text remains only if the callback never
        // ran.
        std::string strRecords = "no callback";
        const auto fnTake = [](const LiveStreamDeviceInfo* pList, int nCount, void* pRecords) {
            EXPECT_EQ(pList == nullptr, nCount == 0);
            const auto* pBytes = reinterpret_cast<const char*>(pList);
            // Copies the records as raw bytes, 128 for each, so that the comparison covers the
            // layout and the unused bytes as well as the texts.
            static_cast<std::string*>(pRecords)->assign(pBytes, pBytes + 128 * nCount);
        };
        EXPECT_EQ(LiveStream_StartSearchDevice(fnTake, &strRecords), 1);
        return strRecords;
    };
    run("ip address flush dev home2");
    EXPECT_EQ(searchCompactly(), "");

    addCamera(1, 9, sim::Search::ToSender);
    // The record starts as zeros, and each text replaces as many bytes as it has: the address at
    // 0, the mask at 52, the MAC at 72 and the gateway at 92. Bytes not named here must be zero.
    std::string strExpected(128, '\0');
    strExpected.replace(0, 8, "10.1.0.9").replace(52, 13, "255.255.255.0");
    strExpected.replace(72, 17, "02-00-0A-01-00-09").replace(92, 11, "192.168.1.1");
    EXPECT_EQ(searchCompactly(), strExpected);
}

TEST_F(Search, HearsEveryNetworkAndEndsInTimeAlthoughTheAnswersNeverDo) {
    // An answer every half second on both networks, for longer than a test may run.
    sim::Reply endless = sim::Reply::inPieces(1, std::chrono::milliseconds(500));
    // A thousand pieces of one byte, half a second apart, last about 500 seconds.
    endless.nPadTo = 1000;
    addCamera(1, 9, sim::Search::ToSender).misbehave(sim::Channel::Search, endless);
    addCamera(2, 9, sim::Search::ToSender).misbehave(sim::Channel::Search, endless);
    // The one proper answer, on the second network. It must be found although both networks are
    // kept busy.
    addCamera(2, 10, sim::Search::ToSender);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THAT(search(), testing::Optional(ElementsAre("10.2.0.10 255.255.255.0 192.168.1.1 02-00-0A-02-00-0A")));
    // The limit that the header promises for the whole call.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST_F(Search, HostileDatagramsNeitherEndTheListeningNorForgeLogLines) {
    const std::string strReply = "index:001122AABBCC ip:10.1.0.30 ip_netmask:255.255.255.0 ip_gateway:10.1.0.1";
    // The first datagram is 2048 bytes of filler and the next holds the whole answer. Finding the
    // camera shows that the oversized one did not end the listening.
    sim::Reply tooLongFirst = sim::Reply::canned(std::string(2048, 'x') + strReply);
    tooLongFirst.nPieceSize = 2048;
    tooLongFirst.pieceGap = std::chrono::milliseconds(1);
    addCamera(1, 30, sim::Search::ToSender).misbehave(sim::Channel::Search, tooLongFirst);
    // The line break inside the address would start a log line of its own. The log must show it as
    // the characters \r\n, as the raw string below expects, and the host must not be listed.
    addHostThatAnswers(2, 30, "index:001122AABBDD ip:10.2.0.30\r\n[10:00:00 000]:  ERROR! forged");

    EXPECT_THAT(search(), testing::Optional(ElementsAre("10.1.0.30 255.255.255.0 10.1.0.1 00-11-22-AA-BB-CC")));
    EXPECT_EQ(support::countInLog("\n[10:00:00 000]:  ERROR! forged"), 0);
    EXPECT_EQ(support::countInLog(R"(address_str=[index:001122AABBDD ip:10.2.0.30\r\n[10:00:00 000]:  ERROR! forged])"),
              1);
}

TEST_F(Search, FailsWhenAnAddressCannotBeUsed) {
    EXPECT_EQ(ZV_KTR_SDK_StartSearchDevice(nullptr, nullptr), ZV_KTR_ERROR);
    // Takes the first interface out of the search; the second is taken by the search running in
    // the other thread.
    run("ip link set home1 multicast off");
    std::jthread other([] { search(); });
    ASSERT_TRUE(support::waitUntil(
        [] { return support::readFile("/proc/net/udp").find("0100020A:1F40") != std::string::npos; }));
    EXPECT_EQ(search(), std::nullopt);
}

TEST(DirectAddress, DetectionAndTheHttpPortNeedNoLogin) {
    const sim::Camera older({.nType = ZV_KTR_DEVICE_JX2, .strAddress = "127.0.0.2"});
    const sim::Camera withoutPort({.nType = ZV_KTR_DEVICE_NET_384X288, .strAddress = "127.0.0.3"});
    // Checked after all the refused calls, to show that none of them wrote to its output.
    int nValue = -7;
    EXPECT_FALSE(ZV_KTR_SDK_GetDeviceType("127.0.0.4", &nValue));
    EXPECT_FALSE(ZV_KTR_SDK_GetDeviceType(nullptr, &nValue));
    EXPECT_FALSE(ZV_KTR_SDK_GetDeviceType("127.0.0.2", nullptr));
    EXPECT_EQ(ZV_KTR_SDK_GetCmdPort("127.0.0.2", nullptr), -1);
    // In turn: a camera that does not offer the port, an address where no camera is, a name
    // instead of a numeric address, and no address at all.
    for (const char* szIp : {"127.0.0.3", "127.0.0.4", "localhost", static_cast<const char*>(nullptr)}) {
        EXPECT_EQ(ZV_KTR_SDK_GetCmdPort(szIp, &nValue), -1);
        EXPECT_EQ(ZV_KTR_SDK_SetCmdPort(szIp, 8080), -1);
    }
    EXPECT_EQ(nValue, -7);

    ASSERT_TRUE(ZV_KTR_SDK_GetDeviceType("127.0.0.3", &nValue));
    EXPECT_EQ(nValue, 5);
    ASSERT_EQ(ZV_KTR_SDK_SetCmdPort("127.0.0.2", 8080), ZV_KTR_OK);
    ASSERT_EQ(ZV_KTR_SDK_GetCmdPort("127.0.0.2", &nValue), ZV_KTR_OK);
    EXPECT_EQ(nValue, 8080);
}

TEST(DirectAddress, EachFamilyIsToldItsAddressOnItsOwnChannel) {
    for (const auto& [nType, channel] :
         {std::pair(5, sim::Channel::Http), std::pair(6, sim::Channel::Udp), std::pair(14, sim::Channel::Text)}) {
        // Made anew in each round and gone at its end, which frees the address for the camera of
        // the next type.
        const sim::Camera camera({.nType = nType});
        ASSERT_EQ(ZV_KTR_SDK_ChangeDeviceAddressWithoutConnection("10.0.5.9", "255.255.0.0", "10.0.5.1", "10.0.5.2",
                                                                  "127.0.0.2", false),
                  ZV_KTR_OK);
        ASSERT_TRUE(support::waitUntil([&] { return camera.state().strAddress == "10.0.5.9"; })) << nType;
        const sim::State state = camera.state();
        EXPECT_EQ(state.strNetmask + " " + state.strGateway + " " + state.strDns, "255.255.0.0 10.0.5.1 10.0.5.2");
        // The change alone would not show how it was sent; the new address must appear among the
        // requests of the expected channel.
        EXPECT_THAT(camera.requests(channel), testing::Contains(HasSubstr("10.0.5.9")));
    }
    const sim::Camera camera({.nType = 3});
    // With DHCP switched on, the four addresses may be empty.
    ASSERT_EQ(ZV_KTR_SDK_ChangeDeviceAddressWithoutConnection("", "", "", "", "127.0.0.2", true), ZV_KTR_OK);
    EXPECT_TRUE(support::waitUntil([&] { return camera.state().nDhcp == 1; }));
}

TEST(DirectAddress, AnUnsoundAddressIsRefusedWithItsReason) {
    const sim::Camera camera({});
    const struct {
        const char *szIp, *szMask, *szGateWay, *szDns, *szReason;
    } aCases[] = {
        {"10.0.5", "255.0.0.0", "10.0.5.1", "10.0.5.2", "IpInfo contains invalid value"},
        {"10.0.5.9.1", "255.0.0.0", "10.0.5.1", "10.0.5.2", "IpInfo contains invalid value"},
        {"10.0.5.9", "256.0.0.0", "10.0.5.1", "10.0.5.2", "IpInfo contains invalid value"},
        {"10.0.5.9", "255.0.0.0", "10.0.5.a", "10.0.5.2", "IpInfo contains invalid value"},
        {"10.0.5.9", "255.0.0.0", "10.0.5.1", "0010.000.005.002", "IpInfo contains invalid value"},
        {".10..0.5.9", "255.0.0.0", "10.0.6.1", "10.0.5.2", "Part3 of IP, Gateway and DNS is not same"},
        {"10.0.5.9", "255.255.255.255", "10.0.5.1", "10.0.5.2", "Part4 of IP or Gateway or DNS or NetMask is 255"},
        {"10.0.5.9", "255.0.0.0", "10.0.5.0", "10.0.5.2", "Part4 of Gateway is 0"},
        {"10.0.5.0", "255.0.0.0", "10.0.5.1", "10.0.5.2", "Part4 of NewIP is 0"},
        {"10.0.5.9", "255.0.255.0", "10.0.5.1", "10.0.5.2", "Invalid mask 255.0.255.0"},
        {"10.0.5.9", "0.0.0.0", "10.0.5.1", "10.0.5.2", "Invalid mask 0.0.0.0"},
        {"10.0.5.9", "255.255.0.0", "10.1.5.1", "10.0.5.2",
         "IP and gateway no in same network, [ip,gateway,mask]=[10.0.5.9,10.1.5.1,255.255.0.0]"},
        {"10.0.5.9", "255.0.0.0", "10.0.5.1", "10.0.5.09",
         "IP must not be same with gateway or dns, [ip,gateway,dns]=[10.0.5.9,10.0.5.1,10.0.5.09]"},
    };
    for (const auto& test : aCases) {
        const std::string strReason = std::string("ERROR! ") + test.szReason + "\r\n";
        // Several cases share a reason, so each must add one copy to those already in the log.
        const int nReasons = support::copiesInLog(strReason);
        EXPECT_EQ(ZV_KTR_SDK_ChangeDeviceAddressWithoutConnection(test.szIp, test.szMask, test.szGateWay, test.szDns,
                                                                  "127.0.0.2", false),
                  4);
        // The reason of the case before is counted a second later.
        EXPECT_TRUE(support::awaitCopiesInLog(strReason, nReasons + 1, logThroughLibrary)) << test.szReason;
    }
    // DHCP does not lift every check: the camera's present address must be complete, and a null
    // text is refused.
    EXPECT_EQ(ZV_KTR_SDK_ChangeDeviceAddressWithoutConnection("", "", "", "", "127.0.0", true), 4);
    EXPECT_EQ(ZV_KTR_SDK_ChangeDeviceAddressWithoutConnection(nullptr, "", "", "", "127.0.0.2", true), 4);
    // All refusals happen before anything is sent, so the camera has heard nothing.
    EXPECT_THAT(camera.requests(), testing::IsEmpty());
}
