#include "receive/StatusReporter.h"

#include "runtime/Log.h"

namespace {

constexpr Milliseconds kReportInterval{1000};
/** A second and a little: at one frame a second the gaps are a second long. */
constexpr Milliseconds kOfflineAfter{1100};

}  // namespace

StatusReporter::StatusReporter(Y16Puller::ConnectStatusCallback fnStatus)
    : m_fnStatus(std::move(fnStatus)), m_pThread(makeTracked<Thread>(here(), "vantrel-status", [this] { run(); })) {}

StatusReporter::~StatusReporter() {
    const std::lock_guard lock(m_mtxState);
    m_bExit = true;
    m_changed.notify_one();
}

void StatusReporter::noteData() {
    const std::lock_guard lock(m_mtxState);
    m_lastData = Clock::now();
    if (!std::exchange(m_bNewData, true)) {
        m_changed.notify_one();
    }
}

void StatusReporter::run() {
    std::unique_lock lock(m_mtxState);
    while (!m_changed.wait_for(lock, kReportInterval, [this] { return m_bExit; })) {
        m_bNewData = false;
        const bool bOnline =
            m_changed.wait_until(lock, m_lastData + kOfflineAfter, [this] { return m_bExit || m_bNewData; });
        if (!m_bExit) {
            lock.unlock();
            runGuarded("the status callback", [&] { m_fnStatus(bOnline); });
            lock.lock();
        }
    }
}
