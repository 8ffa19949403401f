/*
 * Builds and moves the records of a raw frame together with the arrays they point to. Construction
 * aims the record pointers at the pack's own buffers, and every copy or move has to preserve that.
 */
#include "model/FramePack.h"

ExpertFrameInfo defaultFrameRecords() {
    ExpertFrameInfo records{};
    // Everything not set here starts at zero.
    records.paramMeasure.nGear = 1;
    records.paramMeasure.nEmissivity = 98;
    return records;
}

void fillConditions(ExpertFrameInfo& records) {
    const CalcParmInfo& calibration = records.calcParmInfo;
    const ParamMeasure& measure = records.paramMeasure;
    Y16ParmBasicData& block = records.parmBasicData;
    block.emiss = measure.nEmiss;
    block.rel_hum = measure.nHumidity;
    block.distance = measure.nDistance;
    block.K_F = measure.nKF;
    block.Distance_a0 = calibration.recvDis_a0;
    block.Distance_a1 = calibration.recvDis_a1;
    // The six coefficients go over in pairs: a0, a1, b0, b1, c0, c1 become a0 to a5.
    block.Distance_a2 = calibration.recvDis_b0;
    block.Distance_a3 = calibration.recvDis_b1;
    block.Distance_a4 = calibration.recvDis_c0;
    block.Distance_a5 = calibration.recvDis_c1;
    block.K1 = calibration.recvK1;
    block.K3 = calibration.recvK3;
    block.K4 = calibration.recvK4;
    block.B2 = calibration.recvB2;
}

FramePack::FramePack(const ExpertFrameInfo& records, TrackedBuffer<int16_t> samples,
                     TrackedBuffer<int16_t> curve) noexcept
    : m_records(records), m_samples(std::move(samples)), m_curve(std::move(curve)) {
    pointAtOwnArrays();
}

FramePack::FramePack(FramePack&& other) noexcept
    : FramePack(other.m_records, std::move(other.m_samples), std::move(other.m_curve)) {
    // The moved-from pack still holds pointers to the arrays that now belong here, so it is aimed
    // at what it has left.
    other.pointAtOwnArrays();
}

// Taking the argument by value serves copies, moves and self-assignment alike.
FramePack& FramePack::operator=(FramePack other) noexcept {
    // These pointers are not renewed, so they stay right only because moving a buffer hands over
    // its storage.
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
