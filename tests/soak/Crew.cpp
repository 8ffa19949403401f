/*
 * Lets threads repeat their jobs while one flag is set; a count of busy threads, under the same
 * mutex, tells rest when all have finished.
 */
#include "soak/Crew.h"

namespace soak {

void Crew::add(std::function<void()> fnJob) {
    m_threads.emplace_back([this, fnJob = std::move(fnJob)](const std::stop_token& stop) {
        std::unique_lock lock(m_mtx);
        while (m_changed.wait(lock, stop, [this] { return m_bWorking; }) && !stop.stop_requested()) {
            ++m_nBusy;
            // Jobs run unlocked, so that they overlap and rest can clear the flag meanwhile.
            lock.unlock();
            fnJob();
            lock.lock();
            --m_nBusy;
            m_changed.notify_all();
        }
    });
}

void Crew::work() {
    const std::lock_guard lock(m_mtx);
    m_bWorking = true;
    m_changed.notify_all();
}

void Crew::rest() {
    std::unique_lock lock(m_mtx);
    m_bWorking = false;
    m_changed.wait(lock, [this] { return m_nBusy == 0; });
}

}  // namespace soak
