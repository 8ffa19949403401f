#include "receive/CommandQueue.h"

namespace {

constexpr size_t kMaxWaitingPackets = 16;

}  // namespace

void CommandQueue::push(std::span<const uint8_t> packet) {
    const std::lock_guard lock(m_mtxPackets);
    if (m_packets.size() == kMaxWaitingPackets) {
        m_packets.pop_front();
    }
    m_packets.emplace_back(packet.begin(), packet.end());
    sendQueuedCommands();
}

void CommandQueue::setSocket(NetUdpSocket* pSocket) {
    const std::lock_guard lock(m_mtxPackets);
    m_pSocket = pSocket;
    sendQueuedCommands();
}

void CommandQueue::sendQueuedCommands() {
    while (m_pSocket != nullptr && !m_packets.empty()) {
        m_pSocket->send(m_packets.front());
        m_packets.pop_front();
    }
}
