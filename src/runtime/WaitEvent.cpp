#include "runtime/WaitEvent.h"

#include <utility>

#include "runtime/Clock.h"

bool WaitEvent::wait(int nTimeoutMs) {
    std::unique_lock lock(m_mtxSignalled);
    const auto fnSignalled = [this] { return m_bSignalled; };
    if (nTimeoutMs == kNoTimeLimit) {
        m_changed.wait(lock, fnSignalled);
    } else {
        m_changed.wait_for(lock, Milliseconds(nTimeoutMs), fnSignalled);
    }
    return std::exchange(m_bSignalled, false);
}

void WaitEvent::set() {
    // Notified under the lock: the woken thread may destroy the event.
    const std::lock_guard lock(m_mtxSignalled);
    m_bSignalled = true;
    m_changed.notify_one();
}

void WaitEvent::reset() {
    const std::lock_guard lock(m_mtxSignalled);
    m_bSignalled = false;
}
