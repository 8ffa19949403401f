#pragma once

#include <mutex>
#include <optional>
#include <utility>

#include "runtime/Clock.h"

/**
 * Decides which of a camera's focus and shutter reports go to the processing object. A newer camera sends its state
 * with each picture of its video, nearly always the same, and each message wakes the processing thread. So a state
 * goes again only after a frame, which has a state of its own, or when it went last more than a second ago, which
 * makes good one that found no room in the queue. Frames and reports are sent under one lock: whichever of them the
 * processing object takes last tells it the camera's state, as when every report was sent. The puller's threads use
 * it, and the acquisition thread restarts it while no puller runs.
 */
class StateReports {
public:
    /** For the reports of a new stream, whose processing begins without a state. */
    void restart() {
        const std::lock_guard lock(m_mtx);
        m_last.reset();
    }

    template <class Send>
    void frame(Send fnSend) {
        const std::lock_guard lock(m_mtx);
        fnSend();
        m_last.reset();
    }

    template <class Send>
    void report(int nFocusing, int nShuttering, Clock::time_point now, Send fnSend) {
        const std::pair state(nFocusing, nShuttering);
        const std::lock_guard lock(m_mtx);
        if (state != m_last || isTimeElapsed(now, m_tLast, kRepeat)) {
            fnSend();
            m_last = state;
            m_tLast = now;
        }
    }

private:
    static constexpr Milliseconds kRepeat{1000};

    std::mutex m_mtx;
    /** The state that went last, unless a frame has gone since. */
    std::optional<std::pair<int, int>> m_last;
    Clock::time_point m_tLast;
};
