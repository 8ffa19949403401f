#pragma once

#include <deque>
#include <mutex>
#include <vector>

#include "platform/NetUdpSocket.h"

/**
 * Command packets for the camera's UDP port. While a receive thread offers its socket they leave at once; otherwise the
 * latest few wait for one.
 */
class CommandQueue {
public:
    /** Offers a socket for as long as it lives. */
    class Outlet {
    public:
        Outlet(CommandQueue& queue, NetUdpSocket& socket) : m_queue(queue) { queue.setSocket(&socket); }
        Outlet(const Outlet&) = delete;
        Outlet& operator=(const Outlet&) = delete;
        ~Outlet() { m_queue.setSocket(nullptr); }

    private:
        CommandQueue& m_queue;
    };

    void push(std::span<const uint8_t> packet);

private:
    void setSocket(NetUdpSocket* pSocket);
    void sendQueuedCommands();

    std::mutex m_mtxPackets;
    std::deque<std::vector<uint8_t>> m_packets;
    NetUdpSocket* m_pSocket = nullptr;
};
