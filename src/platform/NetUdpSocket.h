#pragma once

#include "platform/Socket.h"

/** A UDP socket that talks to one camera. */
class NetUdpSocket {
public:
    NetUdpSocket(const std::string& strHost, uint16_t nPort, const StopSignal* pStop = nullptr);

    /** Whether the datagram left this machine whole. */
    bool send(std::span<const uint8_t> datagram);

    /** Returns the size granted. */
    int setReceiveBufferSize(int nBytes) { return m_socket.setReceiveBufferSize(nBytes); }

private:
    std::optional<sockaddr_in> m_peer;
    Socket m_socket;
};
