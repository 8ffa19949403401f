#pragma once

#include "platform/Socket.h"

/** One TCP connection to a camera, for command frames and raw streams. */
class NetTcpSocket2 {
public:
    static constexpr int kConnectedAtOnce = 0;
    static constexpr int kConnectedAfterWait = 1;
    static constexpr int kConnectTimedOut = -1;
    static constexpr int kConnectFailed = -2;

    static constexpr Milliseconds kDefaultLimit{2000};

    NetTcpSocket2(const std::string& strHost, uint16_t nPort, const StopSignal* pStop = nullptr);

    /** Returns the size granted. Before `connect`, so that the connection can use all of it. */
    int setReceiveBufferSize(int nBytes) { return m_socket.setReceiveBufferSize(nBytes); }

    /** Negative when no connection was made. */
    int connect(Clock::duration limit = kDefaultLimit);

    /** Whether every byte was sent within the limit. */
    bool sendAll(std::span<const uint8_t> bytes, Clock::duration limit = kDefaultLimit);
    /** The number of bytes received; 0 when none came within the limit; -1 after a stop or the connection's end. */
    int receive(std::span<uint8_t> buffer, Clock::duration limit) { return m_socket.receive(buffer, limit); }

private:
    std::optional<sockaddr_in> m_peer;
    Socket m_socket;
};
