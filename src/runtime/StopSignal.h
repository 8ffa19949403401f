#pragma once

#include <atomic>

#include "runtime/Clock.h"
#include "runtime/FileDescriptor.h"

/** Tells threads to stop and cuts their pauses and socket waits short. Any thread may set it. */
class StopSignal {
public:
    /** Throws `std::system_error` when the process has no descriptor left. */
    StopSignal();

    void set();
    /** Only while no thread waits for the signal. */
    void reset();
    bool isSet() const { return m_bSet; }

    /** Pauses; false when the signal is set before the pause is over. */
    bool sleepFor(Clock::duration pause) const;

    /** Readable while the signal is set. */
    int descriptor() const { return m_event.get(); }

private:
    std::atomic<bool> m_bSet = false;
    FileDescriptor m_event;
};

/** `StopSignal::sleepFor` for callers that may have no signal. */
bool sleepUnlessStopped(Clock::duration pause, const StopSignal* pStop);

enum class WaitResult { Ready, TimedOut, Stopped };

/**
 * Waits until the descriptor shows one of poll's `nEvents`, an error or a hang-up. A stop goes before
 * readiness, so that a peer that never pauses cannot hold a thread. `pStop` may be null.
 */
WaitResult waitForDescriptor(int nFd, short nEvents, Clock::duration limit, const StopSignal* pStop);
