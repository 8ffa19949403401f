/*
 * Gives a non-blocking IPv4 descriptor blocking calls with a time limit and a stop signal. `send`
 * and `receive` each hand one system call to `transferWhenReady`, which repeats it after every
 * wait until it succeeds, fails or runs out of time. `connect` waits in the same way, but for the
 * outcome of a single attempt.
 */
#include "platform/Socket.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <memory>

std::optional<sockaddr_in> makeSockAddr(const std::string& strHost, uint16_t nPort) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* pFound = nullptr;
    // A host name may need a DNS query, which no limit or stop signal cuts short.
    if (getaddrinfo(strHost.c_str(), nullptr, &hints, &pFound) != 0) {
        return std::nullopt;
    }
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> pList(pFound, freeaddrinfo);
    sockaddr_in address{};
    // Success means at least one entry. The first is taken, even when the name has several
    // addresses.
    std::memcpy(&address, pList->ai_addr, sizeof address);
    address.sin_port = htons(nPort);
    return address;
}

Socket::Socket(Kind kind, const StopSignal* pStop)
    : m_fd(socket(AF_INET, (kind == Kind::Stream ? SOCK_STREAM : SOCK_DGRAM) | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)),
      m_kind(kind),
      m_pStop(pStop) {}

Socket::Connection Socket::connect(const sockaddr_in& peer, Clock::duration limit) {
    if (::connect(m_fd.get(), reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0) {
        return Connection::MadeAtOnce;
    }
    // After EINTR the attempt goes on in the background just as after EINPROGRESS, so it is
    // awaited and not started again.
    if (errno != EINPROGRESS && errno != EINTR) {
        return Connection::Failed;
    }
    // A stop during the wait is reported as `TimedOut` too.
    if (waitForDescriptor(m_fd.get(), POLLOUT, limit, m_pStop) != WaitResult::Ready) {
        return Connection::TimedOut;
    }
    // Becoming writable only says that the attempt has ended; SO_ERROR tells how, with 0 for
    // success.
    return option(SO_ERROR) == 0 ? Connection::MadeAfterWait : Connection::Failed;
}

void Socket::close() {
    if (isOpen()) {
        shutdown(m_fd.get(), SHUT_RDWR);
        m_fd = {};
    }
}

/** Tries first and waits only when it must, so a last word to the camera still goes out after a stop. */
template <class Transfer>
int Socket::transferWhenReady(short nEvents, Clock::duration limit, Transfer fnTransfer) {
    const Clock::time_point deadline = Clock::now() + limit;
    for (;;) {
        const ssize_t nCount = fnTransfer();
        if (nCount >= 0) {
            // Zero bytes mean the end only when reading a stream. An empty datagram is a valid
            // message, and a count of 0 from sending says nothing about the peer.
            const bool bClosedByPeer = nCount == 0 && nEvents == POLLIN && m_kind == Kind::Stream;
            return bClosedByPeer ? kFailed : static_cast<int>(nCount);
        }
        if (errno != EAGAIN && errno != EINTR) {
            return kFailed;
        }
        // Passes only the time left, so repeated wake-ups without a transfer cannot extend the
        // limit.
        const WaitResult result = waitForDescriptor(m_fd.get(), nEvents, deadline - Clock::now(), m_pStop);
        if (result != WaitResult::Ready) {
            return result == WaitResult::Stopped ? kFailed : 0;
        }
    }
}

int Socket::send(std::span<const uint8_t> bytes, Clock::duration limit, const sockaddr_in* pTo) {
    return transferWhenReady(POLLOUT, limit, [&] {
        // Without MSG_NOSIGNAL, writing to a stream the peer has closed would raise SIGPIPE, which
        // by default ends the process.
        return sendto(m_fd.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(pTo),
                      pTo != nullptr ? sizeof *pTo : 0);
    });
}

int Socket::receive(std::span<uint8_t> buffer, Clock::duration limit, sockaddr_in* pFrom) {
    // Checked here too: a peer that never pauses never lets the thread reach a wait.
    if (m_pStop != nullptr && m_pStop->isSet()) {
        return kFailed;
    }
    // Reading a stream into no space also yields 0, which `transferWhenReady` would take for the
    // end of the connection.
    if (buffer.empty()) {
        return 0;
    }
    return transferWhenReady(POLLIN, limit, [&] {
        // Set anew for each try, because `recvfrom` overwrites it.
        socklen_t nLength = sizeof(sockaddr_in);
        return recvfrom(m_fd.get(), buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(pFrom),
                        pFrom != nullptr ? &nLength : nullptr);
    });
}

WaitResult Socket::waitReadable(Clock::duration limit) const {
    return waitForDescriptor(m_fd.get(), POLLIN, limit, m_pStop);
}

int Socket::setReceiveBufferSize(int nBytes) {
    // Only a privileged process may go above net.core.rmem_max.
    if (setsockopt(m_fd.get(), SOL_SOCKET, SO_RCVBUFFORCE, &nBytes, sizeof nBytes) != 0) {
        // This request is silently capped at the system's maximum, which is why the size is read
        // back.
        setsockopt(m_fd.get(), SOL_SOCKET, SO_RCVBUF, &nBytes, sizeof nBytes);
    }
    // The kernel reports twice the size, half of it for its own bookkeeping.
    return option(SO_RCVBUF) / 2;
}

int Socket::option(int nName) const {
    int nValue = 0;
    socklen_t nLength = sizeof nValue;
    return getsockopt(m_fd.get(), SOL_SOCKET, nName, &nValue, &nLength) == 0 ? nValue : kFailed;
}
