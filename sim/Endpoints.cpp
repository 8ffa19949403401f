/*
 * Serves the camera's channels on the loop's thread. An endpoint reads what has arrived, has the
 * firmware answer it and puts the answer into an outbox, which tells when bytes are due; `serve`
 * does both the reading and the sending. Over TCP, a listener adds one connection to the loop for
 * each client, while the UDP ports serve all their clients from a single endpoint. `openChannel`
 * and `closeChannel` add and end these endpoints.
 */
#include "sim/Endpoints.h"

#include <sys/socket.h>

#include <cerrno>
#include <utility>

#include "sim/Commands.h"
#include "sim/Outbox.h"
#include "sim/Wire.h"

namespace sim {

namespace {

constexpr const char* kSearchGroup = "224.0.1.89";
// One more burst still fits into a 212992-byte socket buffer that holds this much, although the kernel goes on
// charging up to a quarter of the buffer for datagrams that have been read.
constexpr size_t kTolerableBacklog = 40000;
// The most that UDP over IPv4 can carry: 65535 bytes less 20 for the IP header and 8 for the UDP
// header.
constexpr size_t kLargestDatagram = 65507;

/** An endpoint that hands requests to the firmware. */
class Server : public Endpoint {
public:
    Server(Loop& loop, Firmware& firmware, Channel channel, Descriptor socket)
        : Endpoint(channel, std::move(socket)), m_loop(loop), m_firmware(firmware) {}

protected:
    Answer answer(const Received& received) {
        Answer answer = m_firmware.answer({channel(), received.strBytes, received.arrival});
        // Closing the channel ends this endpoint too, along with the listener and the other
        // connections, so callers get an empty answer and must expect to have ended.
        if (answer.manner.bStopListening) {
            closeChannel(m_loop, channel());
            return {};
        }
        return answer;
    }

    Loop& m_loop;
    Firmware& m_firmware;
};

/** One TCP client. */
class Connection : public Server {
public:
    using Server::Server;

    bool isConnection() const override { return true; }
    bool waitsToWrite() const override { return m_bSocketFull; }
    // With a full socket only its becoming writable helps. Reporting the outbox's time as well
    // would wake the loop for bytes that it cannot send yet.
    Clock::time_point due() const override { return m_bSocketFull ? kNever : m_outbox.due(); }
    void dropClients() override { end(); }

    void serve() override {
        if (const std::optional<Received> received = receive(socket())) {
            take(*received);
        }
        // `take` may have ended the connection, because the client closed it or the answer closed
        // the channel.
        if (!hasEnded()) {
            send();
        }
    }

private:
    void take(const Received& received) {
        // A read without bytes is the end of the client's stream; having nothing to read gives no
        // `Received` at all.
        const bool bClosed = received.strBytes.empty();
        m_request.strBytes += received.strBytes;
        // A request that comes in pieces gets the arrival time of its last piece.
        m_request.arrival = received.arrival;
        // On closing, an unfinished request is handed on as it is, and a client that never made a
        // request counts as an empty one. A client that closes after a complete request adds
        // nothing.
        if (bClosed ? !m_bHadRequest || !m_request.strBytes.empty() : isWhole(m_request.strBytes)) {
            // The exchange empties the buffer, so that the next request on this connection starts
            // afresh.
            m_outbox.add(answer(std::exchange(m_request, {})));
            m_bHadRequest = true;
        }
        if (bClosed) {
            end();
        }
    }

    /** Text has no framing: what arrives together is one request. */
    bool isWhole(std::string_view bytes) const {
        if (channel() == Channel::Http) {
            return isWholeHttpRequest(bytes);
        }
        return channel() != Channel::Frames || isWholeCommandFrame(bytes);
    }

    void send() {
        m_bSocketFull = false;
        if (const std::string_view bytes = m_outbox.ready(); !bytes.empty()) {
            // Without `MSG_NOSIGNAL`, sending to a client that has gone would raise SIGPIPE, which
            // by default ends the process.
            const ssize_t nSent = ::send(socket().fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (nSent > 0) {
                // The socket may take only part of the bytes; the rest stays in the outbox for a
                // later `serve`.
                m_outbox.advance(nSent);
            } else if (errno == EAGAIN) {
                m_bSocketFull = true;
            } else {
                // The client has gone, but what it sent last is still to be read.
                m_outbox.clear();
            }
        }
        if (m_outbox.isFinished()) {
            end();
        }
    }

    Received m_request;
    bool m_bHadRequest = false;
    Outbox m_outbox{m_firmware, channel()};
    bool m_bSocketFull = false;
};

class Listener : public Server {
public:
    using Server::Server;

    void serve() override {
        // Several clients may be waiting, so it accepts until there are none left.
        while (std::optional<Descriptor> client = acceptClient(socket())) {
            m_loop.add(std::make_unique<Connection>(m_loop, m_firmware, channel(), std::move(*client)));
        }
    }
};

/** The port of the raw frames over UDP. Its one stream goes to whoever asked last, and anyone can stop it. */
class RawUdpPort : public Server {
public:
    using Server::Server;

    Clock::time_point due() const override { return std::min(m_stream.outbox.due(), m_singleFrames.outbox.due()); }

    // UDP has no connections to end. Emptying both outboxes stops what is being sent, and the
    // socket stays open for the next request.
    void dropClients() override {
        m_stream.outbox.clear();
        m_singleFrames.outbox.clear();
    }

    void serve() override {
        if (const std::optional<Received> received = receive(socket())) {
            Answer reply = answer(*received);
            // Stream and single frames have an outbox and an address each, so fetching a single
            // frame neither redirects nor cuts off a stream that goes to someone else.
            Client& client = reply.flow ? m_stream : m_singleFrames;
            // An answer without bytes leaves the address alone, so what is still queued keeps its
            // destination.
            if (reply.strBytes) {
                // The rest of an earlier answer would pass for the start of this one.
                client.outbox.clear();
                client.address = received->sender;
            }
            client.outbox.add(std::move(reply));
        }
        send(m_stream);
        send(m_singleFrames);
    }

private:
    struct Client {
        Outbox outbox;
        sockaddr_in address{};
    };

    void send(Client& client) {
        const std::string_view bytes = client.outbox.ready();
        if (bytes.empty()) {
            return;
        }
        // A full receive buffer makes the kernel drop datagrams. While more than 40000 bytes lie
        // unread, the burst stays in the outbox and is tried again after 1 ms.
        if (m_firmware.options().bWaitForReceiver && udpBacklog(client.address) > kTolerableBacklog) {
            client.outbox.postpone(std::chrono::milliseconds(1));
            return;
        }
        sendDatagrams(socket(), client.address, bytes, kDatagramSize);
        client.outbox.advance(bytes.size());
    }

    Client m_stream{{m_firmware, channel()}};
    Client m_singleFrames{{m_firmware, channel()}};
};

/** Answers the LAN search from the camera's own address, one datagram for each piece of the reply. */
class SearchPort : public Server {
public:
    SearchPort(Loop& loop, Firmware& firmware, const sockaddr_in& group, const sockaddr_in& local)
        : Server(loop, firmware, Channel::Search, joinGroup(group, local)),
          m_sender(bindUdp(socketAddress(firmware.options().strAddress, 0))),
          m_group(group) {}

    Clock::time_point due() const override { return m_outbox.due(); }

    void serve() override {
        if (const std::optional<Received> received = receive(socket())) {
            if (Answer reply = answer(*received); reply.strBytes) {
                // Replies go either to everyone in the group or only to the one who asked.
                m_target = m_firmware.options().search == Search::ToGroup ? m_group : received->sender;
                m_outbox.add(std::move(reply));
            }
        }
        if (const std::string_view bytes = m_outbox.ready(); !bytes.empty()) {
            // The size limit is the largest possible one, so that a piece is not split into
            // several datagrams.
            sendDatagrams(m_sender, m_target, bytes, kLargestDatagram);
            m_outbox.advance(bytes.size());
        }
    }

private:
    // Separate from the socket that has joined the group. It is bound to port 0, for which the
    // system picks a free port.
    Descriptor m_sender;
    sockaddr_in m_group;
    sockaddr_in m_target{};
    Outbox m_outbox{m_firmware, channel()};
};

}  // namespace

void openChannel(Loop& loop, Firmware& firmware, Channel channel) {
    bool bOpen = false;
    // Makes opening an open channel harmless, as when two of a model's initial channels are the
    // same.
    loop.forEach([&](const Endpoint& endpoint) { bOpen |= endpoint.channel() == channel; });
    if (bOpen) {
        return;
    }
    const uint16_t nPort = firmware.model().port(channel);
    const sockaddr_in local = socketAddress(firmware.options().strAddress, nPort);
    if (channel == Channel::Udp) {
        loop.add(std::make_unique<RawUdpPort>(loop, firmware, channel, bindUdp(local)));
    } else if (channel == Channel::Search) {
        loop.add(std::make_unique<SearchPort>(loop, firmware, socketAddress(kSearchGroup, nPort), local));
    } else {
        loop.add(std::make_unique<Listener>(loop, firmware, channel, listenTcp(local)));
    }
}

void closeChannel(Loop& loop, Channel channel) {
    loop.forEach([&](Endpoint& endpoint) {
        if (endpoint.channel() == channel) {
            endpoint.end();
        }
    });
}

}  // namespace sim
