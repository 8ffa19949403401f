#pragma once

#include <string>

#include "model/DataCfg.h"

/** What a raw frame says about the camera, in the forms in which the application asks for it. */
class FrameValues {
public:
    FrameValues() = default;
    explicit FrameValues(const ExpertFrameInfo& records);

    int motorPos() const { return m_nMotorPos; }
    int kf() const { return m_nKf; }
    int gear() const { return m_nGear; }

    /** The FPGA version, "20240518". */
    std::string firmwareDateText() const;
    /** B2 as the application wrote it; 0 for a device class that has none. */
    float b2(std::string_view deviceClass) const;
    /** The measure range's place in the camera's list, or the camera's own number if it is not listed. */
    int mapMeasureRangeIndex(const DeviceCfg& deviceCfg) const;

private:
    uint32_t m_nFpgaVersion = 0;
    int m_nMotorPos = 0;
    int m_nKf = 0;
    int m_nGear = 0;
    /** The calibration's B2 word times 100. */
    int m_nB2 = 0;
    /** The B0 word of the gear times 10, where some classes keep B2. */
    float m_fB2 = 0;
    int m_nMeasureRange = 0;
};
