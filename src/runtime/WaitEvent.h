#pragma once

#include <condition_variable>
#include <limits>
#include <mutex>

/**
 * The signal on which a caller waits for another thread's answer. The caller resets it before it posts its
 * request; the other thread writes the result first and sets it last. Signals are not counted.
 */
class WaitEvent {
public:
    static constexpr int kNoTimeLimit = std::numeric_limits<int>::max();

    /** True when the event was set, which consumes the signal; false when the time ran out. */
    bool wait(int nTimeoutMs);
    void set();
    void reset();

private:
    std::mutex m_mtxSignalled;
    std::condition_variable m_changed;
    bool m_bSignalled = false;
};
