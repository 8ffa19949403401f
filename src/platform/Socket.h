#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "runtime/StopSignal.h"

/** The IPv4 address of a dotted text or a host name; nothing when the name cannot be resolved. */
std::optional<sockaddr_in> makeSockAddr(const std::string& strHost, uint16_t nPort);

inline std::span<const uint8_t> asBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

/**
 * One IPv4 socket, used by one thread at a time: what the three socket classes are made of. Every wait has a
 * limit and ends when the stop signal, if there is one, is set.
 */
class Socket {
public:
    enum class Kind { Stream, Datagram };
    enum class Connection { MadeAtOnce, MadeAfterWait, TimedOut, Failed };

    /** What `send` and `receive` return after an error, the end of the connection or a stop. */
    static constexpr int kFailed = -1;

    /** No socket: every operation fails, as it does when the system refuses to make one. */
    Socket() = default;
    Socket(Kind kind, const StopSignal* pStop);

    bool isOpen() const { return m_fd.isOpen(); }
    int descriptor() const { return m_fd.get(); }

    Connection connect(const sockaddr_in& peer, Clock::duration limit);
    /** Ends the connection in both directions. What was sent before still reaches the peer. */
    void close();

    /** Sends once and returns the number of bytes taken: 0 when there was no room within the limit. */
    int send(std::span<const uint8_t> bytes, Clock::duration limit, const sockaddr_in* pTo = nullptr);
    /** Receives once and returns the number of bytes: 0 when none came within the limit. */
    int receive(std::span<uint8_t> buffer, Clock::duration limit, sockaddr_in* pFrom = nullptr);

    WaitResult waitReadable(Clock::duration limit) const;

    /** Asks for a receive buffer and returns the size granted. */
    int setReceiveBufferSize(int nBytes);

private:
    template <class Transfer>
    int transferWhenReady(short nEvents, Clock::duration limit, Transfer fnTransfer);
    int option(int nName) const;

    FileDescriptor m_fd;
    Kind m_kind = Kind::Stream;
    const StopSignal* m_pStop = nullptr;
};
