/*
 * Opens IPv4 sockets for TCP, UDP and multicast and moves bytes through them without waiting.
 * Those that are bound here are made in one way: options first, then the bind, with a failure
 * thrown along with the address. A Descriptor owns the result and closes it at its end. Received
 * bytes carry the kernel's time of arrival where there is one, and the UDP backlog comes from the
 * kernel's own socket table.
 */
#include "sim/Socket.h"

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <netinet/udp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace sim {

namespace {

// More than the largest UDP datagram, so none is cut.
constexpr size_t kReceiveSize = 65536;

template <typename T>
bool setOption(const Descriptor& socket, int nLevel, int nName, const T& value) {
    return setsockopt(socket.fd(), nLevel, nName, &value, sizeof value) == 0;
}

[[noreturn]] void throwErrno(const char* what, const sockaddr_in& address) {
    // Saved first, because the calls below may change errno.
    const int nError = errno;
    std::array<char, INET_ADDRSTRLEN> text{};
    inet_ntop(AF_INET, &address.sin_addr, text.data(), text.size());
    throw std::system_error(nError, std::generic_category(),
                            std::string(what) + " " + text.data() + ":" + std::to_string(ntohs(address.sin_port)));
}

Descriptor bindSocket(int nType, const sockaddr_in& local) {
    Descriptor socket(::socket(AF_INET, nType | SOCK_NONBLOCK | SOCK_CLOEXEC, 0), "socket");
    // Must come before the bind, which could otherwise fail while old connections on the port
    // linger.
    setOption(socket, SOL_SOCKET, SO_REUSEADDR, 1);
    setOption(socket, SOL_SOCKET, SO_TIMESTAMPNS, 1);
    if (bind(socket.fd(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        throwErrno("bind", local);
    }
    return socket;
}

std::chrono::system_clock::time_point arrivalOf(msghdr& message) {
    // The time stamp is the one kind of control message that bindSocket asks for, so the first is
    // taken for it.
    const cmsghdr* pStamp = CMSG_FIRSTHDR(&message);
    if (pStamp == nullptr) {
        return std::chrono::system_clock::now();
    }
    timespec stamp{};
    std::memcpy(&stamp, CMSG_DATA(pStamp), sizeof stamp);
    return std::chrono::system_clock::from_time_t(stamp.tv_sec) + std::chrono::nanoseconds(stamp.tv_nsec);
}

bool sendTo(const Descriptor& socket, const sockaddr_in& peer, std::string_view bytes) {
    return sendto(socket.fd(), bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) >=
           0;
}

}  // namespace

Descriptor::Descriptor(int nFd, const char* what) : m_nFd(nFd) {
    if (nFd < 0) {
        // errno must still be that of the failed call, so its result has to be passed in directly.
        throw std::system_error(errno, std::generic_category(), what);
    }
}

// The -1 left behind keeps the other's destructor from closing the descriptor.
Descriptor::Descriptor(Descriptor&& other) noexcept : m_nFd(std::exchange(other.m_nFd, -1)) {}

Descriptor::~Descriptor() {
    if (m_nFd >= 0) {
        // A child process that is just being started holds a copy for a moment, which would keep the port open.
        shutdown(m_nFd, SHUT_RDWR);
        close(m_nFd);
    }
}

sockaddr_in socketAddress(const std::string& strAddress, uint16_t nPort) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(nPort);
    if (inet_pton(AF_INET, strAddress.c_str(), &address.sin_addr) != 1) {
        throw std::invalid_argument("no IPv4 address: " + strAddress);
    }
    return address;
}

Descriptor listenTcp(const sockaddr_in& local) {
    Descriptor socket = bindSocket(SOCK_STREAM, local);
    setOption(socket, IPPROTO_TCP, TCP_NODELAY, 1);
    if (listen(socket.fd(), SOMAXCONN) != 0) {
        throwErrno("listen", local);
    }
    return socket;
}

Descriptor bindUdp(const sockaddr_in& local) {
    Descriptor socket = bindSocket(SOCK_DGRAM, local);
    setOption(socket, IPPROTO_IP, IP_MULTICAST_IF, local.sin_addr);
    return socket;
}

Descriptor joinGroup(const sockaddr_in& group, const sockaddr_in& local) {
    // Bound to the group's address rather than its own, it gets no datagrams sent to other
    // addresses on that port.
    Descriptor socket = bindSocket(SOCK_DGRAM, group);
    // Otherwise it would also hear the group on interfaces where only some other socket has joined.
    setOption(socket, IPPROTO_IP, IP_MULTICAST_ALL, 0);
    if (!setOption(socket, IPPROTO_IP, IP_ADD_MEMBERSHIP, ip_mreq{group.sin_addr, local.sin_addr})) {
        throwErrno("join", group);
    }
    return socket;
}

std::optional<Descriptor> acceptClient(const Descriptor& listener) {
    // Linux does not pass these flags on from the listener. A failure of whatever kind gives
    // nothing.
    const int nFd = accept4(listener.fd(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    return nFd < 0 ? std::nullopt : std::optional(Descriptor(nFd, "accept"));
}

std::optional<Received> receive(const Descriptor& socket) {
    Received received;
    std::array<char, kReceiveSize> buffer;
    alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(timespec))> control{};
    iovec data{buffer.data(), buffer.size()};
    msghdr message{};
    message.msg_name = &received.sender;
    message.msg_namelen = sizeof received.sender;
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control.data();
    message.msg_controllen = control.size();
    const ssize_t nCount = recvmsg(socket.fd(), &message, MSG_DONTWAIT);
    // Other errors fall through and come out as no bytes, like an ended connection.
    if (nCount < 0 && (errno == EAGAIN || errno == EINTR)) {
        return std::nullopt;
    }
    received.strBytes.assign(buffer.data(), std::max<ssize_t>(nCount, 0));
    received.arrival = nCount > 0 ? arrivalOf(message) : std::chrono::system_clock::now();
    return received;
}

void sendDatagrams(const Descriptor& socket, const sockaddr_in& peer, std::string_view bytes, size_t nDatagramSize) {
    // Where the kernel can cut the datagrams itself, that costs a fraction of one call for each.
    if (setOption(socket, IPPROTO_UDP, UDP_SEGMENT, static_cast<int>(nDatagramSize)) && sendTo(socket, peer, bytes)) {
        return;
    }
    // Otherwise the segment size could still be set from the attempt above while the datagrams go
    // out one by one.
    setOption(socket, IPPROTO_UDP, UDP_SEGMENT, 0);
    // 3000 bytes at a size of 1400 go out as 1400, 1400 and 200. The size must be above 0, or the
    // loop would not end.
    for (size_t nAt = 0; nAt < bytes.size(); nAt += nDatagramSize) {
        sendTo(socket, peer, bytes.substr(nAt, nDatagramSize));
    }
}

size_t udpBacklog(const sockaddr_in& peer) {
    std::ifstream table("/proc/thread-self/net/udp");
    for (std::string strRow; std::getline(table, strRow);) {
        unsigned nPort = 0;
        unsigned nQueued = 0;
        // The heading does not fit the pattern and is passed over. Port and queue are hexadecimal,
        // and the last number read is the receive queue. Just the port is compared, so the first
        // socket on it counts.
        if (std::sscanf(strRow.c_str(), "%*u: %*x:%x %*x:%*x %*x %*x:%x", &nPort, &nQueued) == 2 &&
            nPort == ntohs(peer.sin_port)) {
            return nQueued;
        }
    }
    return 0;
}

}  // namespace sim
