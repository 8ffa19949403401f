// The library's tests exercise the simulated camera in depth. These hold it to what they rely on: its layouts, its
// faults, and that its seal tells a damaged frame from a whole one.

#include <gmock/gmock.h>
#include <sys/socket.h>

#include <algorithm>
#include <functional>

#include "sim/Camera.h"
#include "sim/ChildProcess.h"
#include "sim/Socket.h"
#include "support/Support.h"

namespace {

using namespace std::literals;
using sim::Channel;
using sim::Reply;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

/** A bare client that has sent one request to 127.0.0.2. */
class Client {
public:
    // The socket is connected for UDP too, so that plain send and recv work for both types and
    // datagrams from other senders are left out. For UDP a successful connect only sets the peer;
    // it does not show that a camera is there.
    Client(int nType, uint16_t nPort, std::string_view request) : m_socket(socket(AF_INET, nType, 0), "socket") {
        const sockaddr_in camera = sim::socketAddress("127.0.0.2", nPort);
        const timeval limit{20, 0};
        // A camera that stays silent makes recv fail after 20 seconds, so a test fails instead of
        // hanging.
        setsockopt(m_socket.fd(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        m_bConnected = connect(m_socket.fd(), reinterpret_cast<const sockaddr*>(&camera), sizeof camera) == 0;
        // After a refused connection this send would raise SIGPIPE and end the whole test program
        // without MSG_NOSIGNAL. Its result is ignored, as the tests look at isConnected or at what
        // they read.
        send(m_socket.fd(), request.data(), request.size(), MSG_NOSIGNAL);
    }

    bool isConnected() const { return m_bConnected; }

    /** The next bytes; fewer when the connection ends. */
    std::string read(size_t nCount) {
        while (m_strBytes.size() < nCount && receiveMore()) {
        }
        // Bytes beyond nCount stay in the buffer for the next call, so successive reads walk
        // through a stream without gaps, however it was cut into pieces.
        std::string strBytes = m_strBytes.substr(0, nCount);
        m_strBytes.erase(0, nCount);
        return strBytes;
    }

    /** A reply that was sent in one piece. */
    std::string reply() { return receiveMore() ? m_strBytes : ""; }

private:
    bool receiveMore() {
        // No UDP datagram is larger than this, which matters because recv drops whatever part of a
        // datagram does not fit.
        std::string strChunk(65536, '\0');
        const ssize_t nRead = recv(m_socket.fd(), strChunk.data(), strChunk.size(), 0);
        // An error gives -1, which as an unsigned count would append the whole chunk of zeros.
        m_strBytes.append(strChunk, 0, std::max<ssize_t>(nRead, 0));
        return nRead > 0;
    }

    sim::Descriptor m_socket;
    bool m_bConnected = false;
    std::string m_strBytes;
};

// Copies 16-bit samples in the byte order of this machine. If the bytes run out early, the
// remaining words stay 0, but an offset beyond the end throws std::out_of_range.
std::vector<int16_t> words(const std::string& strBytes, size_t nOffset, size_t nCount) {
    std::vector<int16_t> vecWords(nCount);
    strBytes.copy(reinterpret_cast<char*>(vecWords.data()), 2 * nCount, nOffset);
    return vecWords;
}

std::string get(const std::string& strQuery, const std::string& strCredential) {
    return Client(SOCK_STREAM, 80,
                  "GET /vb.htm?" + strQuery + " HTTP/1.1\r\nAuthorization:Basic " + strCredential + "\r\n\r\n")
        .reply();
}

TEST(SimulatedCamera, KeepsWhatAnAuthorisedHttpClientWrites) {
    sim::Camera camera({.nType = 1, .strUser = "user", .strPassword = "secret"});
    EXPECT_THAT(get("ir_set_recvemiss=95&ir_set_recvb2=-500.000000", "dXNlcjpzZWNyZXQ="), StartsWith("HTTP/1.1 200"));
    EXPECT_THAT(get("ir_set_recvemiss=50", "dXNlcjp3cm9uZw=="), StartsWith("HTTP/1.1 401"));
    const std::string strList = get("ir_get_calc_param=1", "dXNlcjpzZWNyZXQ=");
    // Still 95 from the first request: the 50 came with the refused credential and must have
    // changed nothing.
    EXPECT_THAT(strList, HasSubstr("&recvEmiss=95&"));
    EXPECT_THAT(strList, HasSubstr("&recvB2=-500&"));
    EXPECT_EQ(camera.state().nRejected, 1);
}

// The check byte of strGood, 1C, is the XOR of the eight bytes from 07 to 14. The same sum over
// strBad gives 55, but the frame carries 54.
TEST(SimulatedCamera, CarriesOutOnlyFramesWithTheRightCheckByte) {
    sim::Camera camera({.nType = 14});
    const std::string strBad = "\x55\xAA\x07\x04\x03\x03\x00\x64\x00\x32\x54\xF0"s;
    const std::string strGood = "\x55\xAA\x07\x04\x03\x02\x00\x0A\x00\x14\x1C\xF0"s;
    // A named client keeps its connection open until the test ends, whereas the temporary ones
    // close theirs with their statement.
    const Client unanswered(SOCK_STREAM, 4954, strBad);
    EXPECT_EQ(Client(SOCK_STREAM, 4954, strGood).reply().size(), 6U);
    EXPECT_THAT(camera.requests(Channel::Frames), ElementsAre(strBad, strGood));
    const sim::State state = camera.state();
    // The 10 and 20 are the 00 0A and 00 14 of strGood. The width stays 0, not the 100 (00 64) of
    // strBad, which is counted as rejected instead.
    EXPECT_THAT((std::vector{state.nRegionX, state.nRegionY, state.nRegionWidth, state.nRejected}),
                ElementsAre(10, 20, 0, 1));
}

TEST(SimulatedCamera, MisbehavesAsOftenAsAsked) {
    sim::Camera camera({.nType = 3});
    camera.misbehave(Channel::Text, Reply::closedAfter(5).whenContains("version").times(1));
    camera.misbehave(Channel::Text, {.nPadTo = 6, .nPieceSize = 1, .pieceGap = 1ms, .nTimes = 1});
    // This request does not contain "version", so it passes over the first fault and uses up the
    // second: "9600" is padded to 6 bytes. They come one at a time, hence read and not reply.
    EXPECT_EQ(Client(SOCK_STREAM, 4953, "get_uart_speed").read(6), "9600xx");
    // Now the first fault matches and cuts the answer after 5 bytes. With both faults used up, the
    // next request gets the whole text.
    EXPECT_EQ(Client(SOCK_STREAM, 4953, "ir_get_arm_version").read(100), "KT11A");
    EXPECT_EQ(Client(SOCK_STREAM, 4953, "ir_get_arm_version").reply(), "KT11A V2.3.5");

    camera.stop();
    EXPECT_FALSE(Client(SOCK_STREAM, 4953, "").isConnected());
    camera.start();
    camera.misbehave(Channel::Text, {.bStopListening = true});
    EXPECT_EQ(Client(SOCK_STREAM, 4953, "get_uart_speed").reply(), "");
    // Polls, since the port may close a moment after the reply has ended.
    EXPECT_TRUE(support::waitUntil([] { return !Client(SOCK_STREAM, 4953, "").isConnected(); }));
}

TEST(SimulatedCamera, LaysOutCurvesAndFramesForEachTransport) {
    struct Case {
        int nType;
        int nSocketType;
        uint16_t nPort;
        std::string_view request;
        int nFrames;
        size_t nCurveBlock, nFirstCurveAt, nFrameSize, nLineAt, nSamplesAt;
    };
    // The sizes follow from the picture. For type 1, 1758 bytes precede 2 * 384 * 288 = 221184
    // bytes of samples, which makes 222942. For type 3 on port 4955, 14 + 614400 puts the
    // parameter line at 614414, and its 1280 bytes end the frame at 615694. The sv literals keep
    // the final zero byte as part of the request.
    for (const Case& test : {
             Case{1, SOCK_DGRAM, 4950, "ss\0"sv, 3, 122880, 0, 222942, 10, 1758},
             Case{2, SOCK_DGRAM, 4950, "ss\0"sv, 3, 122880, 0, 617438, 10, 1758},
             Case{2, SOCK_DGRAM, 4950, "once\0"sv, 1, 122880, 0, 617550, 10, 1758},
             Case{4, SOCK_STREAM, 4960, "ss\0"sv, 3, 122880, 0, 961600, 0, 1600},
             Case{4, SOCK_DGRAM, 4960, "once\0"sv, 1, 122880, 0, 961758, 10, 1758},
             Case{3, SOCK_STREAM, 4955, "ir_start_y16", 3, 147497, 11, 615694, 614414, 14},
             Case{14, SOCK_STREAM, 4953, "ir_get_once_frame\0"sv, 1, 49169, 11, 221966, 221198, 14},
         }) {
        SCOPED_TRACE(testing::Message() << "type " << test.nType << " port " << test.nPort);
        sim::Camera camera({.nType = test.nType, .scene = sim::Scene::Live});
        Client client(test.nSocketType, test.nPort, test.request);
        // The whole block is read although only 12288 words of it are compared, so that the next
        // read starts at the first frame.
        EXPECT_EQ(words(client.read(test.nCurveBlock), test.nFirstCurveAt, 12288), camera.curve());
        for (int nFrame = 0; nFrame < test.nFrames; ++nFrame) {
            const std::string strFrame = client.read(test.nFrameSize);
            // A live scene differs from frame to frame, so a frame that is skipped or sent twice
            // shows up here.
            const std::vector<int16_t> vecExpected = camera.samples(nFrame);
            EXPECT_EQ(strFrame.substr(test.nLineAt, 4), "\x55\xAA\x38\x00"sv);
            EXPECT_TRUE(words(strFrame, test.nSamplesAt, vecExpected.size()) == vecExpected);
        }
    }
}

TEST(SimulatedCamera, ReportsItsStateInTheParameterLineStream) {
    sim::Camera camera({.nType = 3});
    camera.change([](sim::State& state) { state.nShuttering = state.nFocusing = 1; });
    camera.insertBytes(7);
    Client client(SOCK_STREAM, 4955, "ir_start_y16=2");
    // Skips the first line together with the 7 inserted bytes, wherever among them these lie. The
    // next read must then start exactly at the marker of the second line.
    client.read(1280 + 7);
    const std::string strLine = client.read(1280);
    EXPECT_THAT(strLine, StartsWith("\x55\xAA\x38\x00\x00\x04"s));
    EXPECT_EQ(strLine[23], 1);
    camera.dropConnections();
    // Asks for far more than will arrive, so read comes back only once the connection has ended or
    // has been silent for the time limit.
    EXPECT_LT(client.read(1U << 30).size(), 1U << 30);
}

TEST(Scene, StillSamplesAreTheCurveEntriesOfItsTemperatures) {
    sim::Camera camera({.nType = 3});
    camera.change([](sim::State& state) { state.nRange = 2; });
    const std::vector<int16_t> vecCurve = camera.curve();
    const std::vector<int16_t> vecSamples = camera.samples();
    EXPECT_NE(vecCurve, sim::makeCurve(0, 1));
    // Finds a neighbour that is not larger than the one before it. Finding none means that the
    // curve rises strictly, so each sample value belongs to a single entry.
    EXPECT_EQ(std::adjacent_find(vecCurve.begin(), vecCurve.end(), std::greater_equal<>()), vecCurve.end());
    EXPECT_EQ(vecSamples[0], vecCurve[600]);
    EXPECT_EQ(vecSamples[639], vecCurve[700]);
    // Samples lie row by row, 640 to a row: this one is row 120, column 480, at index 77280.
    EXPECT_EQ(vecSamples[120 * 640 + 480], vecCurve[1600]);
    EXPECT_EQ(vecSamples[360 * 640 + 160], vecCurve[250]);
}

TEST(Scene, OnlyAWholeLiveFrameHasANumber) {
    const sim::Camera camera({.nType = 1, .scene = sim::Scene::Live});
    const std::vector<int16_t> vecWhole = camera.samples(41);
    EXPECT_EQ(sim::wholeFrameNumber(vecWhole), 41U);

    std::vector<int16_t> vecTorn = vecWhole;
    // Puts the end of frame 42 behind the start of frame 41. The temporary vector lives until the
    // end of the statement, so its iterators hold during the copy.
    std::copy_n(camera.samples(42).end() - 736, 736, vecTorn.end() - 736);
    EXPECT_EQ(sim::wholeFrameNumber(vecTorn), std::nullopt);

    std::vector<int16_t> vecSwapped = vecWhole;
    // Exchanges words 736 to 1471 with words 1472 to 2207. All samples still belong to frame 41,
    // so only their wrong places can give the damage away.
    std::swap_ranges(&vecSwapped[736], &vecSwapped[1472], &vecSwapped[1472]);
    EXPECT_EQ(sim::wholeFrameNumber(vecSwapped), std::nullopt);
}

TEST(SimulatedCamera, ServesH264AlsoAfterARestart) {
    sim::Camera older({.nType = 1, .strAddress = "127.0.0.2", .bRtsp = true});
    const sim::Camera newer({.nType = 9, .strAddress = "127.0.0.3", .bRtsp = true});
    // Returns codec, width and height as one line. The quotes keep the shell from treating the
    // question mark in a URL as a pattern.
    const auto probe = [](const std::string& strUrl) {
        return support::runCommand("ffprobe -v error -show_entries stream=codec_name,width,height -of csv=p=0 '" +
                                   strUrl + "'")
            .strOutput;
    };
    // Restarted while the other camera runs, so the probes cover both a server that came back and
    // one that was left alone.
    older.restart();
    EXPECT_EQ(probe("rtsp://127.0.0.2:8557/PSIA/Streaming/channels/2?videoCodecType=H.264"), "h264,384,288\n");
    EXPECT_EQ(probe("rtsp://127.0.0.3:8554/video"), "h264,800,600\n");
}

TEST(SimulatorProgram, AnswersCommandsAndEndsCleanlyOnSigterm) {
    support::writeFile("commands", "127.0.0.6 stall\nall frames\n127.0.0.8 stall\n");
    // The signal is sent only after the last command has been answered. The shell then exits with
    // the status from wait, which would be 143 had SIGTERM simply killed the program.
    const support::CommandResult result = support::runCommand(
        VANTREL_SIM
        " --rtsp off --type 2 --count 2 --address 127.0.0.5 --type 3 --count 1 --address 127.0.0.7"
        " <commands >answers & until grep -qs error answers; do sleep 0.05; done; kill $!; wait $!");
    EXPECT_EQ(result.nExitCode, 0);
    EXPECT_THAT(support::readFile("answers"), StartsWith("ready\nok\nok 0 0 0\nerror"));
}

TEST(ChildProcess, HandsOnEveryLineOfOutputThatArrivesAtOnce) {
    // printf turns the escapes into line ends and writes everything together, so readLine must
    // keep the later lines for later calls. An empty line is "", while the unfinished "three" is
    // not handed on and gives nullopt.
    const sim::ChildProcess printer({"printf", "one\\ntwo\\n\\nthree"});
    EXPECT_EQ(printer.readLine(), "one");
    EXPECT_EQ(printer.readLine(), "two");
    EXPECT_EQ(printer.readLine(), "");
    EXPECT_EQ(printer.readLine(), std::nullopt);
}

}  // namespace
