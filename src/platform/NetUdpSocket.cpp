/*
 * Exchanges datagrams with one peer: the socket is not connected, so `send` names the address each
 * time and `receive` hands it to the `DatagramBatch` that reads the socket.
 */
#include "platform/NetUdpSocket.h"

#include <linux/sock_diag.h>
#include <netinet/udp.h>

namespace {

constexpr Milliseconds kSendLimit{1000};

}  // namespace

NetUdpSocket::NetUdpSocket(const std::string& strHost, uint16_t nPort, const StopSignal* pStop)
    : m_peer(makeSockAddr(strHost, nPort)), m_socket(Socket::Kind::Datagram, pStop) {
    const int nOn = 1;
    // Asks the kernel to attach its drop counter to received messages. Neither result is checked,
    // since datagrams arrive without these options too.
    setsockopt(m_socket.descriptor(), SOL_SOCKET, SO_RXQ_OVFL, &nOn, sizeof nOn);
    // A frame is hundreds of datagrams, and the kernel's work for each costs more than copying it.
    setsockopt(m_socket.descriptor(), IPPROTO_UDP, UDP_GRO, &nOn, sizeof nOn);
}

bool NetUdpSocket::send(std::span<const uint8_t> datagram) {
    return m_peer && m_socket.send(datagram, kSendLimit, &*m_peer) == static_cast<int>(datagram.size());
}

std::span<const Datagram> NetUdpSocket::receive(Clock::duration limit) {
    if (m_socket.waitReadable(limit) != WaitResult::Ready || !m_peer) {
        return {};
    }
    // Made when the first datagram is waiting, so a socket that only sends goes without one.
    if (!m_pBatch) {
        m_pBatch = makeTracked<DatagramBatch>(here());
    }
    return m_pBatch->receive(m_socket.descriptor(), m_peer->sin_addr);
}

bool NetUdpSocket::hasDropped() const {
    // Zeroed, so that a failed query reads as no drops.
    uint32_t aCounters[SK_MEMINFO_VARS]{};
    socklen_t nLength = sizeof aCounters;
    getsockopt(m_socket.descriptor(), SOL_SOCKET, SO_MEMINFO, aCounters, &nLength);
    return aCounters[SK_MEMINFO_DROPS] > 0;
}
