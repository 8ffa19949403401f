#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "sim/Firmware.h"
#include "sim/Loop.h"

namespace sim {

/**
 * What is still to be sent to one client, and when: the replies, and after them the frames of its stream. A client
 * that falls behind gets fewer frames, each of them whole.
 */
class Outbox {
public:
    Outbox(Firmware& firmware, Channel channel) : m_firmware(firmware), m_channel(channel) {}

    void add(Answer answer);
    void clear();

    Clock::time_point due() const;
    /** The bytes to send now; none when it is too early. */
    std::string_view ready();
    /** Takes that many of the ready bytes as sent. */
    void advance(size_t nBytes);
    void postpone(Clock::duration pause);
    /** A reply that closes the connection has gone out. */
    bool isFinished() const { return m_bFinished; }

private:
    struct Item {
        std::string strBytes;
        Clock::duration delay;
        size_t nPieceSize;
        Clock::duration gap;
        bool bClose;
    };

    void push(std::string strBytes, const Reply& manner);
    bool isStreaming() const;

    Firmware& m_firmware;
    Channel m_channel;
    std::deque<Item> m_items;
    size_t m_nSent = 0;
    Clock::time_point m_nextPiece;
    Flow m_flow = Flow::None;
    Clock::time_point m_nextBlock;
    bool m_bFinished = false;
};

}  // namespace sim
