#include "receive/FrameQueue.h"

void FrameQueue::push(const ReceivedFrame& frame) {
    const std::span bytes(reinterpret_cast<const uint8_t*>(frame.samples.data()),
                          frame.samples.size() * sizeof(int16_t));
    {
        const std::lock_guard lock(m_mtxFrames);
        // The entry comes first: only this step can throw, and samples without an entry would shift every later frame.
        m_entries.push_back({frame.line, frame.pCurves, frame.samples.size()});
        while (!m_ring.push(bytes)) {
            if (m_entries.size() == 1) {
                m_entries.clear();
                return;
            }
            dropOldest();
        }
    }
    m_changed.notify_one();
}

std::optional<ReceivedFrame> FrameQueue::pop() {
    std::unique_lock lock(m_mtxFrames);
    m_changed.wait(lock, [this] { return m_bClosed || !m_entries.empty(); });
    if (m_bClosed) {
        return std::nullopt;
    }
    const Entry& entry = m_entries.front();
    ReceivedFrame frame{entry.line, TrackedBuffer<int16_t>::uninitialised(entry.nSampleCount), entry.pCurves};
    m_ring.copy({reinterpret_cast<uint8_t*>(frame.samples.data()), entry.nSampleCount * sizeof(int16_t)});
    dropOldest();
    return frame;
}

void FrameQueue::clear() {
    const std::lock_guard lock(m_mtxFrames);
    m_ring.pop(m_ring.used());
    m_entries.clear();
}

void FrameQueue::close() {
    const std::lock_guard lock(m_mtxFrames);
    m_bClosed = true;
    m_changed.notify_all();
}

void FrameQueue::dropOldest() {
    m_ring.pop(m_entries.front().nSampleCount * sizeof(int16_t));
    m_entries.pop_front();
}
