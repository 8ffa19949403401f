#pragma once

#include <atomic>
#include <cstddef>

#include "runtime/Clock.h"
#include "runtime/Msg.h"

/**
 * Limits how much of a stream may wait in the processing queue, so that a slow or blocked callback cannot use up
 * the host's memory. The receive threads admit messages and the processing thread releases them. Requests are
 * always admitted.
 */
class StreamBacklog {
public:
    /** Frames that have had to queue fall to the rate limit anyway. */
    static constexpr size_t kMaxRawFrames = 8;
    /** A lost packet spoils the video up to the next key frame, so there is room for a minute at 4 Mbit/s. */
    static constexpr size_t kMaxVideoBytes = 32 << 20;
    static constexpr size_t kMaxReports = 1000;

    /** False when the message must be dropped. */
    bool admit(mu::Msg& msg);
    /** For each admitted message, when it leaves the queue. */
    void release(mu::Msg& msg);

private:
    struct Budget {
        const char* szWhat;
        size_t nLimit;
        std::atomic<size_t> nUsed = 0;
        std::atomic<Clock::time_point> tNextWarning{};
    };

    /** Null for a message that is no part of a stream. */
    Budget* budgetOf(const mu::Msg& msg);

    Budget m_rawFrames{"raw frames", kMaxRawFrames};
    Budget m_videoBytes{"video packets", kMaxVideoBytes};
    Budget m_reports{"focus and shutter reports", kMaxReports};
};
