#pragma once

#include <netinet/in.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

/** Owns a file descriptor. */
class Descriptor {
public:
    /** Takes the result of the system call named `what`, and throws when that is -1. */
    Descriptor(int nFd, const char* what);
    Descriptor(Descriptor&& other) noexcept;
    Descriptor& operator=(Descriptor&& other) = delete;
    ~Descriptor();

    int fd() const { return m_nFd; }

private:
    int m_nFd;
};

/** Throws `std::invalid_argument` for a text that is no dotted IPv4 address. */
sockaddr_in socketAddress(const std::string& strAddress, uint16_t nPort);

// These sockets never block. Failing to make one throws `std::system_error`.

Descriptor listenTcp(const sockaddr_in& local);
Descriptor bindUdp(const sockaddr_in& local);
/** A socket that hears the group on the interface that has the address `local`. */
Descriptor joinGroup(const sockaddr_in& group, const sockaddr_in& local);
std::optional<Descriptor> acceptClient(const Descriptor& listener);

struct Received {
    std::string strBytes{};
    sockaddr_in sender{};
    std::chrono::system_clock::time_point arrival{};
};

/** Nothing when nothing is waiting; no bytes when the connection has ended. */
std::optional<Received> receive(const Descriptor& socket);

/** Sends the bytes as datagrams of `nDatagramSize`, at most 64 KiB in one call. */
void sendDatagrams(const Descriptor& socket, const sockaddr_in& peer, std::string_view bytes, size_t nDatagramSize);

/** How much of its buffer the UDP socket on that port has filled; 0 when this network namespace has none. */
size_t udpBacklog(const sockaddr_in& peer);

}  // namespace sim
