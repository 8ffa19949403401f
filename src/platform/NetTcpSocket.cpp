/*
 * Holds one TCP connection at a time, on a `Socket` that is replaced at each successful connect
 * and closed by `StopComm`, at the latest in the destructor.
 */
#include "platform/NetTcpSocket.h"

namespace {

constexpr Milliseconds kConnectLimit{1000};
constexpr Milliseconds kPauseAfterClose{50};

}  // namespace

bool CSocketComm::ConnectTo(const std::string& strHost, uint16_t nPort) {
    if (m_socket.isOpen()) {
        return false;
    }
    const std::optional<sockaddr_in> peer = makeSockAddr(strHost, nPort);
    if (!peer) {
        return false;
    }
    // Moved into the member only on success, so a failed attempt leaves `m_socket` closed and the
    // next call may try again.
    Socket socket(Socket::Kind::Stream, m_pStop);
    const Socket::Connection connection = socket.connect(*peer, kConnectLimit);
    if (connection == Socket::Connection::MadeAtOnce || connection == Socket::Connection::MadeAfterWait) {
        m_socket = std::move(socket);
    }
    return m_socket.isOpen();
}

int CSocketComm::ReadComm(std::span<uint8_t> buffer, Clock::duration limit) {
    return m_socket.receive(buffer, limit);
}

int CSocketComm::WriteComm(std::span<const uint8_t> bytes) {
    return m_socket.isOpen() ? m_socket.send(bytes, kShortWait) : 0;
}

void CSocketComm::StopComm() {
    if (m_socket.isOpen()) {
        // The pause follows a real close only; a repeated call costs no time.
        CloseComm();
        sleepUnlessStopped(kPauseAfterClose, m_pStop);
    }
}
