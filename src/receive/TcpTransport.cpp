#include "platform/NetTcpSocket2.h"
#include "receive/OneFrameReply.h"
#include "receive/StreamParser.h"
#include "receive/Transport.h"
#include "runtime/Log.h"

namespace {

using namespace std::string_view_literals;

constexpr uint16_t kHsStreamPort = 4955;
constexpr uint16_t kHsOneFramePort = 4953;
constexpr std::string_view kHsStart = "ir_start_y16";
constexpr std::string_view kHsStartParmLines = "ir_start_y16=2";
constexpr std::string_view kHsStop = "ir_stop_y16";
constexpr std::string_view kHsOnce = "ir_get_once_frame\0"sv;
constexpr std::string_view kPort4960Start = "ss\0"sv;

/** Room for three frames of 640 x 480 between two reads. */
constexpr int kReceiveBufferSize = 2097152;

constexpr Milliseconds kReconnectPause{1000};
constexpr Milliseconds kPort4960ConnectPause{3000};
/** The camera needs 50 ms to begin its reply and has two seconds for it. */
constexpr Milliseconds kOneFrameLimit{2050};

enum class Ending { Stopped, Silent, Closed, Refused };

/** Connects a socket made for the raw data; negative when no connection was made. */
int connectForRawData(NetTcpSocket2& socket) {
    socket.setReceiveBufferSize(kReceiveBufferSize);
    return socket.connect();
}

/** Receives into the parser until the connection is of no more use. */
template <class OnData>
Ending receiveUntilEnd(const CameraLink& link, NetTcpSocket2& socket, ByteSink& parser, OnData fnOnData) {
    while (!parser.space().empty()) {
        const int nCount = socket.receive(parser.space(), kSilenceLimit);
        if (nCount <= 0) {
            return link.stop.isSet() ? Ending::Stopped : nCount == 0 ? Ending::Silent : Ending::Closed;
        }
        parser.commit(nCount);
        fnOnData();
    }
    return Ending::Refused;
}

void logEnding(Ending ending, const char* szData, const char* szPuller) {
    if (ending == Ending::Silent) {
        logWarning("No %s data recved in %d ms in %s", szData, static_cast<int>(kSilenceLimit.count()), szPuller);
    } else if (ending == Ending::Closed) {
        logWarning("The camera closed its %s stream in %s", szData, szPuller);
    } else if (ending == Ending::Refused) {
        logError("Invalid curve!!! Reconnect in %s", szPuller);
    }
}

Ending receiveFrames(const CameraLink& link, NetTcpSocket2& socket, const WireFormat& format) {
    StreamParser parser(format, [&link](ReceivedFrame&& frame) { link.host.onStreamFrame(std::move(frame)); });
    // Curves alone are not yet a stream: a camera that sends nothing else stays offline.
    bool bHadCurves = false;
    return receiveUntilEnd(link, socket, parser, [&] {
        if (std::exchange(bHadCurves, parser.hasCurves())) {
            link.host.onStreamData();
        }
    });
}

/** One connection to the stream port of a newer camera. */
template <class Receive>
void runHsConnection(const CameraLink& link, std::string_view request, const char* szData, Receive fnReceive) {
    link.host.beginConnection();
    if (link.stop.isSet()) {
        return;
    }
    NetTcpSocket2 socket(link.strIp, kHsStreamPort, &link.stop);
    if (connectForRawData(socket) >= 0) {
        socket.sendAll(asBytes(request));
        logEnding(fnReceive(socket), szData, "Y16PullerNET640x480HS");
        socket.sendAll(asBytes(kHsStop));
    } else if (!link.stop.isSet()) {
        logWarning("Connect to %s:%d failed.", link.strIp.c_str(), kHsStreamPort);
    }
    link.stop.sleepFor(kReconnectPause);
}

std::optional<ReceivedFrame> fetchHsFrame(const CameraLink& link) {
    NetTcpSocket2 socket(link.strIp, kHsOneFramePort, &link.stop);
    if (connectForRawData(socket) < 0) {
        if (!link.stop.isSet()) {
            logError("Connect to %s:%d failed in %s", link.strIp.c_str(), kHsOneFramePort,
                     "Y16PullerNET640x480HS::threadFunGetOneFrameData_Impl");
        }
        return std::nullopt;
    }
    socket.sendAll(asBytes(kHsOnce));
    const Clock::time_point deadline = Clock::now() + kOneFrameLimit;
    OneFrameReply reply(hsFormat(link.nWidth, link.nHeight));
    while (!reply.isComplete()) {
        if (reply.isRefused()) {
            return std::nullopt;
        }
        const int nCount = socket.receive(reply.space(), deadline - Clock::now());
        if (nCount <= 0) {
            if (!link.stop.isSet()) {
                logOneFrameTimeOut(reply.size());
            }
            return std::nullopt;
        }
        reply.commit(nCount);
    }
    logPlain("ProcessOneFrameData");
    std::optional<ReceivedFrame> frame = reply.frame();
    if (frame) {
        logPlain("isValidY16Header confirmed");
    }
    return frame;
}

}  // namespace

void receiveHsStream(const CameraLink& link) {
    runHsConnection(link, kHsStart, "Y16", [&link](NetTcpSocket2& socket) {
        return receiveFrames(link, socket, hsFormat(link.nWidth, link.nHeight));
    });
}

void receiveParmLines(const CameraLink& link) {
    runHsConnection(link, kHsStartParmLines, "parm line", [&link](NetTcpSocket2& socket) {
        BlockParser parser(parmLineFormat(link.nWidth),
                           [&link](std::span<const uint8_t> line) { link.host.onParmLine(ParmLine(line)); });
        return receiveUntilEnd(link, socket, parser, [] {});
    });
}

void receivePort4960Stream(const CameraLink& link) {
    link.host.beginConnection();
    NetTcpSocket2 socket(link.strIp, kPort4960, &link.stop);
    if (link.stop.isSet() || connectForRawData(socket) < 0) {
        link.stop.sleepFor(kPort4960ConnectPause);
        return;
    }
    const WireFormat format = port4960Format(link.nWidth, link.nHeight);
    logPlain("In Y16PullerNET800x600::threadFunParseData_Impl2 FRAMESIZE=%zu", format.frame.nSize);
    socket.sendAll(asBytes(kPort4960Start));
    const Ending ending = receiveFrames(link, socket, format);
    logEnding(ending, "Y16", "Y16PullerNET800x600");
    // Silence has been pause enough.
    if (ending != Ending::Silent) {
        link.stop.sleepFor(kReconnectPause);
    }
}

void serveHsOneFrames(const CameraLink& link) {
    while (link.host.takeRequest()) {
        if (std::optional<ReceivedFrame> frame = fetchHsFrame(link)) {
            link.host.onOneFrame(std::move(*frame));
        }
        link.host.endOneFrame(false);
    }
}
