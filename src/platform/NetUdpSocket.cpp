#include "platform/NetUdpSocket.h"

namespace {

constexpr Milliseconds kSendLimit{1000};

}  // namespace

NetUdpSocket::NetUdpSocket(const std::string& strHost, uint16_t nPort, const StopSignal* pStop)
    : m_peer(makeSockAddr(strHost, nPort)), m_socket(Socket::Kind::Datagram, pStop) {}

bool NetUdpSocket::send(std::span<const uint8_t> datagram) {
    return m_peer && m_socket.send(datagram, kSendLimit, &*m_peer) == static_cast<int>(datagram.size());
}
