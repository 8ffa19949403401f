/*
 * Sends datagrams to a multicast group through one interface and collects what comes back on two
 * sockets, one bound to the local address and one to the group. `open` has to succeed first, since
 * it fills in the addresses that `sendToGroup` and `receive` rely on. `receive` serves a single
 * object, while `awaitAny` polls many at once and tells the caller which to read. Both wait in
 * `pollUntil`, which watches descriptors only, so a wait ends by an event, an error or its limit.
 */
#include "platform/MulticastSocket.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace {

template <class Value>
bool setOption(const Socket& socket, int nLevel, int nName, const Value& value) {
    return setsockopt(socket.descriptor(), nLevel, nName, &value, sizeof value) == 0;
}

bool bindTo(const Socket& socket, const sockaddr_in& address) {
    return bind(socket.descriptor(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

/** The number of descriptors that have events, 0 when the limit passed, negative when polling failed. */
int pollUntil(std::span<pollfd> watched, Clock::duration limit) {
    // Fixed once, so that a poll interrupted by a signal resumes with the time left, not with the
    // full limit.
    const Clock::time_point deadline = Clock::now() + limit;
    int nReady = 0;
    do {
        // Rounded up, because a rest of 0.4 ms would otherwise become 0 and end the wait early.
        // The lower bound matters as well: `poll` takes a negative timeout as no limit at all.
        const Milliseconds rest = std::max(std::chrono::ceil<Milliseconds>(deadline - Clock::now()), Milliseconds(0));
        nReady = poll(watched.data(), watched.size(), static_cast<int>(rest.count()));
    } while (nReady < 0 && errno == EINTR);
    return nReady;
}

}  // namespace

std::vector<std::string> localMulticastAddresses() {
    constexpr unsigned kWanted = IFF_UP | IFF_MULTICAST;
    std::vector<std::string> vecAddresses;
    ifaddrs* pFirst = nullptr;
    if (getifaddrs(&pFirst) != 0) {
        return vecAddresses;
    }
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> pList(pFirst, freeifaddrs);
    for (const ifaddrs* pEntry = pFirst; pEntry != nullptr; pEntry = pEntry->ifa_next) {
        // An interface without an address has a null `ifa_addr`. Comparing with `kWanted` demands
        // both flags, where a test against 0 would accept either.
        if (pEntry->ifa_addr != nullptr && pEntry->ifa_addr->sa_family == AF_INET &&
            (pEntry->ifa_flags & kWanted) == kWanted) {
            char szAddress[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(pEntry->ifa_addr)->sin_addr, szAddress,
                      sizeof szAddress);
            vecAddresses.emplace_back(szAddress);
        }
    }
    return vecAddresses;
}

bool MulticastSocket::open(const std::string& strLocalAddress, const std::string& strGroup, uint16_t nPort,
                           int nReceiveBufferSize) {
    const std::optional<sockaddr_in> local = makeSockAddr(strLocalAddress, nPort);
    const std::optional<sockaddr_in> group = makeSockAddr(strGroup, nPort);
    if (!local || !group) {
        return false;
    }
    m_local = *local;
    m_group = *group;

    // With IP_MULTICAST_LOOP off, our own questions are not delivered back to this machine. With
    // IP_MULTICAST_ALL off, the group socket hears only the membership it joined itself, not those
    // of other sockets on the machine. SO_REUSEADDR has to be set before the bind to let several
    // searches share the group's address and port.
    constexpr int kOff = 0;
    constexpr int kOn = 1;
    // The local address is not shared: an answer to it would reach only one of two searches.
    return bindTo(m_localSocket, m_local) && setOption(m_localSocket, IPPROTO_IP, IP_MULTICAST_IF, m_local.sin_addr) &&
           setOption(m_localSocket, IPPROTO_IP, IP_MULTICAST_LOOP, kOff) &&
           setOption(m_groupSocket, SOL_SOCKET, SO_REUSEADDR, kOn) &&
           setOption(m_groupSocket, IPPROTO_IP, IP_MULTICAST_ALL, kOff) && bindTo(m_groupSocket, m_group) &&
           setOption(m_groupSocket, IPPROTO_IP, IP_ADD_MEMBERSHIP, ip_mreq{m_group.sin_addr, m_local.sin_addr}) &&
           m_localSocket.setReceiveBufferSize(nReceiveBufferSize) > 0 &&
           m_groupSocket.setReceiveBufferSize(nReceiveBufferSize) > 0;
}

bool MulticastSocket::sendToGroup(std::span<const uint8_t> datagram, Clock::duration limit) {
    return m_localSocket.send(datagram, limit, &m_group) == static_cast<int>(datagram.size());
}

std::optional<MulticastSocket::Datagram> MulticastSocket::receive(std::span<uint8_t> buffer, Clock::duration limit) {
    pollfd aWatched[] = {{m_localSocket.descriptor(), POLLIN, 0}, {m_groupSocket.descriptor(), POLLIN, 0}};
    if (pollUntil(aWatched, limit) <= 0) {
        return std::nullopt;
    }

    // With both sockets ready, the flag decides: if it is false, the local socket is read and the
    // flag turns true, so the next call reads the group. A socket that is ready alone is read
    // whatever the flag says.
    const bool bGroup = aWatched[1].revents != 0 && (m_bGroupFirst || aWatched[0].revents == 0);
    m_bGroupFirst = !bGroup;
    sockaddr_in from{};
    const int nLength = (bGroup ? m_groupSocket : m_localSocket).receive(buffer, Clock::duration::zero(), &from);
    if (nLength < 0) {
        return std::nullopt;
    }
    // Only the address is compared, not the port, so any sender on this local address counts as
    // self.
    return Datagram{static_cast<size_t>(nLength), from.sin_addr.s_addr == m_local.sin_addr.s_addr};
}

std::optional<std::vector<size_t>> MulticastSocket::awaitAny(std::span<MulticastSocket* const> sockets,
                                                             Clock::duration limit) {
    // Each socket takes two neighbouring entries, so position n owns entries 2n and 2n + 1. An
    // event in entry 3 therefore reports position 1.
    std::vector<pollfd> vecWatched;
    for (const MulticastSocket* pSocket : sockets) {
        vecWatched.push_back({pSocket->m_localSocket.descriptor(), POLLIN, 0});
        vecWatched.push_back({pSocket->m_groupSocket.descriptor(), POLLIN, 0});
    }
    // A passed limit gives 0 and goes on: no entry has events then, and the result is an empty
    // list instead of nothing.
    if (pollUntil(vecWatched, limit) < 0) {
        return std::nullopt;
    }
    std::vector<size_t> vecReady;
    for (size_t nAt = 0; nAt < sockets.size(); ++nAt) {
        if (vecWatched[2 * nAt].revents != 0 || vecWatched[2 * nAt + 1].revents != 0) {
            vecReady.push_back(nAt);
        }
    }
    return vecReady;
}
