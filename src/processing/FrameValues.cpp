/*
 * Copies the few values the application asks for out of a frame's records, so they can be read
 * after the frame is gone. The constructor scales the B2 values, and `b2` divides them again by a
 * divisor that depends on the device class.
 */
#include "processing/FrameValues.h"

#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "runtime/Text.h"

namespace {

struct B2Scale {
    std::string_view strDeviceClass;
    float fDivisor;
};

// The divisor sets both sign and scale: a B2 word of 1.5 is held as 150 and read as -1.5 with
// -100, -0.15 with -1000 and 1.5 with 100.
constexpr B2Scale kB2Scales[] = {
    {device_class::kNet800x600, -100},
    {device_class::kNet, -100},
    {device_class::kJx2, -1000},
    {device_class::kKt17a384x288, 100},
};
constexpr float kB2PerGearDivisor = -100;

}  // namespace

FrameValues::FrameValues(const ExpertFrameInfo& records)
    : m_nFpgaVersion(records.measureData.nFpgaVersion),
      m_nMotorPos(static_cast<int>(records.measureData.nMotorPos)),
      m_nKf(records.paramMeasure.nKF),
      m_nGear(records.paramMeasure.nGear),
      m_nB2(roundToInt(records.paramMeasure.fB2 * 100.0F)),
      m_fB2(records.paramMeasure.fB0 * 10.0F),
      m_nMeasureRange(records.measureData.nVskGear) {}

std::string FrameValues::firmwareDateText() const {
    // One byte each for year, month and day, with only the low four bits of the month used:
    // 0x180512 gives "20240518".
    return formatString("20%02u%02u%02u", (m_nFpgaVersion >> 16) & 0xFF, (m_nFpgaVersion >> 8) & 0x0F,
                        m_nFpgaVersion & 0xFF);
}

float FrameValues::b2(std::string_view deviceClass) const {
    // Tested before the table, so such a class gets the value taken from B0: 2.0 is held as 20 and
    // read as -0.2.
    if (device_class::keepsB2PerGear(deviceClass)) {
        return m_fB2 / kB2PerGearDivisor;
    }
    for (const B2Scale& scale : kB2Scales) {
        if (scale.strDeviceClass == deviceClass) {
            return static_cast<float>(m_nB2) / scale.fDivisor;
        }
    }
    return 0;
}

int FrameValues::mapMeasureRangeIndex(const DeviceCfg& deviceCfg) const {
    const int nRanges = static_cast<int>(deviceCfg.rangeInfoVect.size());
    if (nRanges == 0) {
        logPlain("m_pDataCfg->deviceCfg.rangeInfoVect.size()=%d in DataDeal::mapMeasureRangeIndex", nRanges);
    }
    for (int nIndex = 0; nIndex < nRanges; ++nIndex) {
        if (deviceCfg.rangeInfoVect[nIndex].nRangeIndex == m_nMeasureRange) {
            logPlain("map range to index from %d to %d", m_nMeasureRange, nIndex);
            return nIndex;
        }
    }
    // Also reached with an empty list. The result is then the camera's number and need not be a
    // valid position in the list.
    return m_nMeasureRange;
}
