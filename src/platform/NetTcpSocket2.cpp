/*
 * Connects to an address resolved once, in the constructor, and sends whole buffers where a single
 * `Socket::send` may take only a part.
 */
#include "platform/NetTcpSocket2.h"

NetTcpSocket2::NetTcpSocket2(const std::string& strHost, uint16_t nPort, const StopSignal* pStop)
    : m_peer(makeSockAddr(strHost, nPort)), m_socket(Socket::Kind::Stream, pStop) {}

int NetTcpSocket2::connect(Clock::duration limit) {
    // An unresolved host counts as a failed connection.
    switch (m_peer ? m_socket.connect(*m_peer, limit) : Socket::Connection::Failed) {
        case Socket::Connection::MadeAtOnce:
            return kConnectedAtOnce;
        case Socket::Connection::MadeAfterWait:
            return kConnectedAfterWait;
        case Socket::Connection::TimedOut:
            return kConnectTimedOut;
        default:
            return kConnectFailed;
    }
}

bool NetTcpSocket2::sendAll(std::span<const uint8_t> bytes, Clock::duration limit) {
    // One deadline covers all rounds; a fresh limit for each would let a slow peer stretch the
    // call.
    const Clock::time_point deadline = Clock::now() + limit;
    while (!bytes.empty()) {
        const int nSent = m_socket.send(bytes, deadline - Clock::now());
        // Parts sent earlier are not taken back, so the peer may hold an incomplete message.
        if (nSent <= 0) {
            return false;
        }
        bytes = bytes.subspan(static_cast<size_t>(nSent));
    }
    return true;
}
