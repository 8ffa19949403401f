#include "model/FramePack.h"

ExpertFrameInfo defaultFrameRecords() {
    ExpertFrameInfo records{};
    records.paramMeasure.nGear = 1;
    records.paramMeasure.nEmissivity = 98;
    return records;
}

FramePack::FramePack(const ExpertFrameInfo& records, TrackedBuffer<int16_t> samples,
                     TrackedBuffer<int16_t> curve) noexcept
    : m_records(records), m_samples(std::move(samples)), m_curve(std::move(curve)) {
    pointAtOwnArrays();
}

FramePack::FramePack(FramePack&& other) noexcept
    : FramePack(other.m_records, std::move(other.m_samples), std::move(other.m_curve)) {
    other.pointAtOwnArrays();
}

FramePack& FramePack::operator=(FramePack other) noexcept {
    m_records = other.m_records;
    m_samples = std::move(other.m_samples);
    m_curve = std::move(other.m_curve);
    return *this;
}

void FramePack::pointAtOwnArrays() noexcept {
    RgbAndMeasureData& data = m_records.measureData;
    data.pY16Data = m_samples.data();
    data.nY16DataLen = static_cast<int32_t>(m_samples.size());
    data.pCurveData = m_curve.data();
    data.nCurveDataLen = static_cast<int32_t>(m_curve.size());
}
