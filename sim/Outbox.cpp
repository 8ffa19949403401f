#include "sim/Outbox.h"

#include <algorithm>
#include <utility>

#include "sim/Wire.h"

namespace sim {

namespace {

// UDP goes out in bursts that fill about a third of a 212992-byte socket buffer, spread over at most half of the time
// between two frames.
constexpr size_t kBurstSize = 32 * kDatagramSize;
constexpr std::chrono::nanoseconds kLongestBurstGap = std::chrono::milliseconds(2);

}  // namespace

void Outbox::add(Answer answer) {
    if (answer.flow) {
        clear();
        m_flow = *answer.flow;
        // Receivers drop whatever comes in one read with the end of the curves.
        m_nextBlock = Clock::now() + answer.manner.delay + std::chrono::milliseconds(20);
    }
    if (answer.strBytes) {
        push(std::move(*answer.strBytes), answer.manner);
    }
}

void Outbox::clear() {
    m_items.clear();
    m_nSent = 0;
    m_flow = Flow::None;
}

Clock::time_point Outbox::due() const {
    if (!m_items.empty()) {
        return m_nextPiece;
    }
    return isStreaming() ? m_nextBlock : kNever;
}

std::string_view Outbox::ready() {
    const Clock::time_point now = Clock::now();
    if (due() > now) {
        return {};
    }
    if (m_items.empty()) {
        // Like a sensor, it does not make up for lost time with frames in quick succession.
        const auto period = m_firmware.framePeriod();
        m_nextBlock = std::max(m_nextBlock + period, now + period / 2);
        push(m_firmware.nextBlock(m_flow, m_channel), {});
    }
    const Item& item = m_items.front();
    if (item.strBytes.empty()) {
        advance(0);
        return {};
    }
    return std::string_view(item.strBytes).substr(m_nSent, item.nPieceSize - m_nSent % item.nPieceSize);
}

void Outbox::advance(size_t nBytes) {
    const Item& item = m_items.front();
    m_nSent += nBytes;
    if (m_nSent == item.strBytes.size()) {
        m_bFinished = item.bClose;
        m_items.pop_front();
        m_nSent = 0;
        postpone(m_items.empty() ? Clock::duration::zero() : m_items.front().delay);
    } else if (m_nSent % item.nPieceSize == 0) {
        postpone(item.gap);
    }
}

void Outbox::postpone(Clock::duration pause) {
    m_nextPiece = Clock::now() + pause;
}

void Outbox::push(std::string strBytes, const Reply& manner) {
    Item item{std::move(strBytes), manner.delay, manner.nPieceSize, manner.pieceGap, manner.bClose};
    if (item.nPieceSize == 0 && m_channel == Channel::Udp) {
        const auto nBursts = static_cast<int>(item.strBytes.size() / kBurstSize + 1);
        item.nPieceSize = kBurstSize;
        item.gap = std::min(m_firmware.framePeriod() / 2 / nBursts, kLongestBurstGap);
    } else if (item.nPieceSize == 0) {
        item.nPieceSize = std::string::npos;
    }
    if (m_items.empty()) {
        postpone(item.delay);
    }
    m_items.push_back(std::move(item));
}

bool Outbox::isStreaming() const {
    return m_flow != Flow::None && !m_firmware.streamFaults().bStalled;
}

}  // namespace sim
