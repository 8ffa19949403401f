#include "receive/Calibration.h"

namespace {

/** A read that fails can hold the frames up for seconds, so it is not tried with every frame. */
constexpr Milliseconds kRetryPause{5000};
/** Until a read has succeeded the frames have no temperatures, so holding them up costs less. */
constexpr Milliseconds kFirstRetryPause{2000};

}  // namespace

void Calibration::setWritten(bool bWritten) {
    const std::lock_guard lock(m_mtxDue);
    if (bWritten) {
        m_settledAt = Clock::now() + m_settleTime;
    } else {
        m_settledAt.reset();
        m_staleAt.reset();
    }
}

void Calibration::markStale() {
    const std::lock_guard lock(m_mtxDue);
    m_staleAt = Clock::now();
}

void Calibration::waitUntilSettled(const StopSignal& stop) {
    std::unique_lock lock(m_mtxDue);
    const std::optional<Clock::time_point> settledAt = m_settledAt;
    lock.unlock();
    if (settledAt) {
        stop.sleepFor(*settledAt - Clock::now());
    }
}

void Calibration::refresh() {
    const std::lock_guard lock(m_mtxRecord);
    // A camera that sends a frame is up, so its first frame gets another try.
    read(Clock::duration::zero());
}

std::optional<CalcParmInfo> Calibration::current() {
    const std::lock_guard lock(m_mtxRecord);
    if (takeDue()) {
        read(m_record ? kRetryPause : kFirstRetryPause);
    }
    return m_record;
}

bool Calibration::takeDue() {
    const std::lock_guard lock(m_mtxDue);
    const Clock::time_point now = Clock::now();
    if (m_settledAt && *m_settledAt <= now) {
        m_settledAt.reset();
    } else if (!m_staleAt || *m_staleAt > now) {
        return false;
    }
    m_staleAt.reset();
    return true;
}

void Calibration::read(Clock::duration retryAfter) {
    std::unique_lock lock(m_mtxDue);
    const std::optional<Clock::time_point> staleBefore = m_staleAt;
    lock.unlock();
    CalcParmInfo record = m_record.value_or(CalcParmInfo{});
    const bool bRead = m_fnRead(record);
    lock.lock();
    if (bRead) {
        m_record = record;
        // This read answers every earlier reason to read, but not one that came up while it ran.
        if (m_staleAt == staleBefore) {
            m_staleAt.reset();
        }
    } else {
        m_staleAt = Clock::now() + retryAfter;
    }
}
