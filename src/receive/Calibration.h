#pragma once

#include <functional>
#include <mutex>
#include <optional>

#include "runtime/StopSignal.h"
#include "vantrel/expert_frame.h"

/** A puller's copy of the camera's calibration, and the rule for when to read it again. Any thread may use it. */
class Calibration {
public:
    /** Overwrites the words that the camera reports; false when it did not answer. */
    using Reader = std::function<bool(CalcParmInfo& record)>;

    /** `settleTime` is how long the camera takes until it reports what was written to it. */
    Calibration(Reader fnRead, Milliseconds settleTime) : m_fnRead(std::move(fnRead)), m_settleTime(settleTime) {}

    /** A value has been written to the camera; false takes that back. Never waits for a read. */
    void setWritten(bool bWritten);
    /** The next `current` reads. */
    void markStale();
    /** Waits until what was written can be read back. */
    void waitUntilSettled(const StopSignal& stop);

    /** Reads now, ahead of a stream. */
    void refresh();
    /** Reads first if that is due. Nothing until a read has succeeded; a later failure keeps the values. */
    std::optional<CalcParmInfo> current();

private:
    bool takeDue();
    void read(Clock::duration retryAfter);

    Reader m_fnRead;
    const Milliseconds m_settleTime;

    /** Held for a whole read, and taken before the other lock. */
    std::mutex m_mtxRecord;
    std::optional<CalcParmInfo> m_record;

    std::mutex m_mtxDue;
    std::optional<Clock::time_point> m_settledAt;
    std::optional<Clock::time_point> m_staleAt = Clock::now();
};
