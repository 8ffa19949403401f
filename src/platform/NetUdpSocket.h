#pragma once

#include "platform/DatagramBatch.h"
#include "platform/Socket.h"

/** A UDP socket that talks to one camera. One thread may send while another receives. */
class NetUdpSocket {
public:
    NetUdpSocket(const std::string& strHost, uint16_t nPort, const StopSignal* pStop = nullptr);

    /** Whether the datagram left this machine whole. */
    bool send(std::span<const uint8_t> datagram);

    /**
     * Waits for datagrams and returns those that came from the camera's address, valid until the next call. It may
     * return none before the limit, so the caller keeps the time. Consecutive datagrams may come joined into one.
     */
    std::span<const Datagram> receive(Clock::duration limit);
    /** Whether the system has ever dropped a datagram of this socket. */
    bool hasDropped() const;

    /** Returns the size granted. */
    int setReceiveBufferSize(int nBytes) { return m_socket.setReceiveBufferSize(nBytes); }

private:
    std::optional<sockaddr_in> m_peer;
    Socket m_socket;
    Tracked<DatagramBatch> m_pBatch;
};
