#pragma once

#include "platform/Socket.h"

/** The TCP client of a request and its reply. It serves one connection at a time and may connect again. */
class CSocketComm {
public:
    static constexpr std::chrono::microseconds kShortWait{100};

    explicit CSocketComm(const StopSignal* pStop = nullptr) : m_pStop(pStop) {}
    CSocketComm(const CSocketComm&) = delete;
    CSocketComm& operator=(const CSocketComm&) = delete;
    ~CSocketComm() { StopComm(); }

    /** Gives up after one second. False also when a connection is open already. */
    bool ConnectTo(const std::string& strHost, uint16_t nPort);

    /** The number of bytes received; 0 when none came within the limit; -1 when the connection has ended. */
    int ReadComm(std::span<uint8_t> buffer, Clock::duration limit = kShortWait);
    /** The number of bytes sent, which may be fewer than given; 0 without a connection; -1 after an error. */
    int WriteComm(std::span<const uint8_t> bytes);

    void CloseComm() { m_socket.close(); }
    /** Closes an open connection and gives the camera 50 ms before the next one. */
    void StopComm();

private:
    const StopSignal* m_pStop;
    Socket m_socket;
};

using NetTcpSocket = CSocketComm;
