#include <atomic>

#include "receive/OneFrameReply.h"
#include "receive/StreamParser.h"
#include "receive/Transport.h"
#include "runtime/Log.h"

namespace {

using namespace std::string_view_literals;

constexpr uint16_t kUdpPort = 4950;
constexpr std::string_view kStart = "ss\0"sv;
constexpr std::string_view kStop = "stop\0"sv;
constexpr std::string_view kOnce = "once\0"sv;

constexpr int kReceiveBufferSize = 50 * 1024 * 1024;
/** A camera whose curves were refused is asked again after this long. */
constexpr Milliseconds kPauseAfterBadCurves{1000};

/** What may follow a single frame. At 640 x 480 the camera always sends it once, and may send it again. */
constexpr size_t kReplyTrailer = 112;
/** A reply has no terminator: one has ended when the camera has been quiet for this long. */
constexpr Milliseconds kQuietAfterReply{200};
constexpr int kMaxAttempts = 3;

/** Cameras send each frame in one burst, and nothing brings back what the system had no room for. */
void enlargeReceiveBuffer(NetUdpSocket& socket, const WireFormat& format) {
    static std::atomic<bool> s_bWarned = false;
    const int nGranted = socket.setReceiveBufferSize(kReceiveBufferSize);
    const size_t nNeeded = 2 * format.frame.nSize;
    if (nGranted > 0 && static_cast<size_t>(nGranted) < nNeeded && !s_bWarned.exchange(true)) {
        logWarning(
            "The UDP receive buffer has %d bytes, so frames may be lost. Raise net.core.rmem_max to %zu or more.",
            nGranted, nNeeded);
    }
}

void sendStop(const CameraLink& link) {
    logPlain("Send stop in Y16PullerJX2");
    NetUdpSocket(link.strIp, kUdpPort, &link.stop).send(asBytes(kStop));
}

/** Hands the parser what arrives before the deadline; false when that is nothing. */
bool receiveInto(StreamParser& parser, NetUdpSocket& socket, Clock::time_point deadline, const StopSignal& stop) {
    std::span<const Datagram> datagrams;
    do {
        datagrams = socket.receive(deadline - Clock::now());
    } while (datagrams.empty() && !stop.isSet() && Clock::now() < deadline);

    for (const Datagram& datagram : datagrams) {
        if (datagram.bAfterLoss) {
            parser.markLoss();
        }
        parser.feed(datagram.bytes);
    }
    if (datagrams.empty() && !stop.isSet()) {
        logWarning("No Y16data in %d ms.", static_cast<int>(kSilenceLimit.count()));
    }
    return !datagrams.empty();
}

/** Fetches single frames, each over a new socket, which no late datagram of an earlier reply can reach. */
class OneFrameFetcher {
public:
    OneFrameFetcher(const CameraLink& link, uint16_t nPort)
        : m_link(link), m_nPort(nPort), m_format(udpFormat(link.nWidth, link.nHeight)), m_socket(makeSocket()) {}

    void serve() {
        while (waitForRequest()) {
            fetch();
            m_link.host.endOneFrame(true);
        }
        logPlain("Main loop in Y16PullerJX2::threadFunGetOneFrameData_Impl exits");
    }

private:
    NetUdpSocket makeSocket() const { return {m_link.strIp, m_nPort, &m_link.stop}; }

    size_t replySize() const {
        const bool bHasTrailer = m_link.nWidth == 640 && m_link.nHeight == 480;
        return CurveTable::kFiveGearsSize + m_format.frame.nSize + (bHasTrailer ? kReplyTrailer : 0);
    }

    bool waitForRequest() {
        const CommandQueue::Outlet outlet(m_link.commands, m_socket);
        return m_link.host.takeRequest();
    }

    void fetch() {
        for (int nAttempt = 0; nAttempt < kMaxAttempts; ++nAttempt) {
            if (exchange()) {
                return;
            }
        }
    }

    /**
     * Decodes the frame as soon as the reply is long enough. What follows it only ends the exchange: the camera's
     * trailer, or a quiet gap. False when this machine lost part of the reply, which is worth asking for again.
     */
    bool exchange() {
        OneFrameReply reply(m_format);
        m_socket = makeSocket();
        enlargeReceiveBuffer(m_socket, m_format);
        m_socket.send(asBytes(kOnce));
        size_t nReceived = 0;
        bool bComplete = false;
        Clock::time_point lastData = Clock::now();
        while (!m_link.stop.isSet() && nReceived < replySize() + kReplyTrailer) {
            const std::span<const Datagram> datagrams = m_socket.receive(kQuietAfterReply);
            for (const Datagram& datagram : datagrams) {
                reply.feed(datagram.bytes);
                nReceived += datagram.bytes.size();
            }
            const Clock::duration quiet = datagrams.empty() ? Clock::now() - lastData : Clock::duration::zero();
            // Without all of its bytes a reply may reach its length only with what followed it.
            if (!bComplete && m_socket.hasDropped() && (nReceived >= replySize() || quiet >= kQuietAfterReply)) {
                logWarning("One frame reply overran the receive buffer, nRecvDataLen=%zu", nReceived);
                return false;
            }
            if (!bComplete && nReceived >= replySize()) {
                bComplete = true;
                if (std::optional<ReceivedFrame> frame = reply.frame()) {
                    m_link.host.onOneFrame(std::move(*frame));
                }
            }
            if (!datagrams.empty()) {
                lastData = Clock::now();
            } else if (quiet >= (bComplete ? kQuietAfterReply : kSilenceLimit)) {
                break;
            }
        }
        if (!bComplete && !m_link.stop.isSet()) {
            logOneFrameTimeOut(nReceived);
        }
        return true;
    }

    const CameraLink& m_link;
    const uint16_t m_nPort;
    const WireFormat m_format;
    NetUdpSocket m_socket;
};

/** One connection. Returns the curves when they were refused, so that the next connection can compare. */
std::shared_ptr<const CurveTable> connectUdp(const CameraLink& link, std::shared_ptr<const CurveTable> pKnownCurves) {
    // The camera may still be streaming to an earlier socket.
    sendStop(link);
    link.host.beginConnection();
    if (link.stop.isSet()) {
        return nullptr;
    }
    const WireFormat format = udpFormat(link.nWidth, link.nHeight);
    StreamParser parser(
        format, [&link](ReceivedFrame&& frame) { link.host.onStreamFrame(std::move(frame)); }, std::move(pKnownCurves));
    NetUdpSocket socket(link.strIp, kUdpPort, &link.stop);
    enlargeReceiveBuffer(socket, format);
    logPlain("Send ss in Y16PullerJX2");
    socket.send(asBytes(kStart));
    const Clock::time_point asked = Clock::now();

    const Clock::time_point curveDeadline = asked + kSilenceLimit;
    while (!parser.hasCurves()) {
        if (parser.isRefused()) {
            logError("Invalid curve!!! Resend \"ss\" command");
            link.stop.sleepFor(asked + kPauseAfterBadCurves - Clock::now());
            return parser.curves();
        }
        if (!receiveInto(parser, socket, curveDeadline, link.stop)) {
            return nullptr;
        }
    }
    logPlain("Valid curve, OK.");

    const CommandQueue::Outlet outlet(link.commands, socket);
    while (receiveInto(parser, socket, Clock::now() + kSilenceLimit, link.stop)) {
        link.host.onStreamData();
    }
    sendStop(link);
    return nullptr;
}

}  // namespace

void receiveUdpStream(const CameraLink& link) {
    std::shared_ptr<const CurveTable> pRefusedCurves;
    do {
        pRefusedCurves = connectUdp(link, std::move(pRefusedCurves));
    } while (pRefusedCurves && !link.stop.isSet());
}

void serveUdpOneFrames(const CameraLink& link) {
    OneFrameFetcher(link, kUdpPort).serve();
}

void servePort4960OneFrames(const CameraLink& link) {
    OneFrameFetcher(link, kPort4960).serve();
}
