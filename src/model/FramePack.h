#pragma once

#include "runtime/Tracked.h"
#include "vantrel/expert_frame.h"

/** The records of a frame before any parameter line has been decoded into them. */
ExpertFrameInfo defaultFrameRecords();

/** Copies the measurement conditions and the unscaled coefficients into the parameter block. */
void fillConditions(ExpertFrameInfo& records);

/**
 * One raw frame on its way from the puller to the processing object: its records, its samples and its
 * calibration curve. The records point at the pack's own arrays, also in a copy.
 */
class FramePack {
public:
    FramePack() : FramePack(defaultFrameRecords(), {}, {}) {}
    /** The pointers and counts in `records` are replaced. */
    FramePack(const ExpertFrameInfo& records, TrackedBuffer<int16_t> samples, TrackedBuffer<int16_t> curve) noexcept;

    FramePack(const FramePack& other) : FramePack(other.m_records, other.m_samples, other.m_curve) {}
    FramePack(FramePack&& other) noexcept;
    FramePack& operator=(FramePack other) noexcept;
    ~FramePack() = default;

    const ExpertFrameInfo& records() const { return m_records; }
    std::span<int16_t> samples() { return m_samples; }
    std::span<const int16_t> samples() const { return m_samples; }
    /** Empty when the camera has sent none, or has not yet told its calibration. */
    std::span<const int16_t> curve() const { return m_curve; }

private:
    void pointAtOwnArrays() noexcept;

    ExpertFrameInfo m_records;
    TrackedBuffer<int16_t> m_samples;
    TrackedBuffer<int16_t> m_curve;
};
