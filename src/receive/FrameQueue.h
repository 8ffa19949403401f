#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

#include "receive/WireFormat.h"
#include "runtime/ThreadSafeDataBuffer.h"

/**
 * Carries whole frames from a receive thread, which never waits, to a parse thread; their samples wait in the byte
 * ring. When that is full the oldest frames are dropped, so an overrun never cuts a frame.
 */
class FrameQueue {
public:
    void push(const ReceivedFrame& frame);
    /** Waits for the oldest frame; nothing once the queue is closed. */
    std::optional<ReceivedFrame> pop();

    void clear();
    void close();

private:
    struct Entry {
        ParmLine line;
        std::shared_ptr<const CurveTable> pCurves;
        size_t nSampleCount;
    };

    void dropOldest();

    std::mutex m_mtxFrames;
    std::condition_variable m_changed;
    std::deque<Entry> m_entries;
    ThreadSafeDataBuffer m_ring;
    bool m_bClosed = false;
};
