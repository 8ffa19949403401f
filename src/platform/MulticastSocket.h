#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Socket.h"

/** The dotted IPv4 addresses of the interfaces that are up and can multicast. */
std::vector<std::string> localMulticastAddresses();

/**
 * Asks a multicast group from one local address and hears the answers, whether they are sent to that address or to
 * the group. That takes two sockets: one bound to its own address receives no multicast.
 */
class MulticastSocket {
public:
    struct Datagram {
        size_t nLength = 0;
        bool bFromSelf = false;
    };

    /** Binds both sockets to the port and joins the group; false when any step fails. */
    bool open(const std::string& strLocalAddress, const std::string& strGroup, uint16_t nPort, int nReceiveBufferSize);

    bool sendToGroup(std::span<const uint8_t> datagram, Clock::duration limit);
    /** The next datagram, cut to the buffer; nothing after an error or when none came within the limit. */
    std::optional<Datagram> receive(std::span<uint8_t> buffer, Clock::duration limit);

    /**
     * Waits until any of `sockets` has a datagram, or the limit has passed. The positions of those that have one,
     * none when the limit passed; nothing when waiting failed.
     */
    static std::optional<std::vector<size_t>> awaitAny(std::span<MulticastSocket* const> sockets,
                                                       Clock::duration limit);

private:
    sockaddr_in m_local{};
    sockaddr_in m_group{};
    Socket m_localSocket{Socket::Kind::Datagram, nullptr};
    Socket m_groupSocket{Socket::Kind::Datagram, nullptr};
    /** The sockets take turns, so that a flood on one does not hide the other. */
    bool m_bGroupFirst = false;
};
