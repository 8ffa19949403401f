#pragma once

#include "analysis/RealTimeMeasure.h"
#include "analysis/Snapshot.h"

namespace ZFileAnalysis {

/** Reads temperatures from a snapshot. Each reader call has its own; the file is never changed. */
class StoredPicture {
public:
    StoredPicture() = default;
    StoredPicture(const StoredPicture&) = delete;
    StoredPicture& operator=(const StoredPicture&) = delete;

    /** False for anything but a whole and undamaged snapshot. */
    bool openFile(const std::string& strPath);
    /** All zero while no picture is open. */
    FileParamInfo getFileParamInfo() const;
    /** The readers change no parameters, so there are none to save. */
    void closeFileAndSaveMeasureParams();

    /** Whether the open picture gives temperatures. The queries below fail until it has said so. */
    bool startMeasure() { return m_measure.refreshRealTimeMeasureParam(m_data.frame.view()); }
    void stopMeasure() { m_measure = {}; }

    std::optional<float> getPointTemperature(int32_t nX, int32_t nY) const {
        return m_measure.getRealTimePointTemperature(nX, nY);
    }
    bool getImageTemperature(std::span<float> matrix) const { return m_measure.getRealTimeImageTemperature(matrix); }

private:
    SnapshotData m_data;
    RealTimeMeasure m_measure;  ///< Borrows the samples of `m_data`.
};

}  // namespace ZFileAnalysis
