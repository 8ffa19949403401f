#pragma once

#include "analysis/File.h"
#include "processing/TemperatureQueries.h"

/** Writes one snapshot of the current frame, whole or not at all. Used by the processing thread. */
class SnapshotFile {
public:
    /** Unless `bFullPath` is set, `strPath` is a folder, and the name is made now. */
    SnapshotFile(std::string strPath, bool bFullPath, const Y16FrameDesc& frame, TemperatureQueries& temperatures);

    /** `picture` has the frame's size. */
    bool saveJpg(std::span<const uint8_t> picture);
    bool saveRadiometricJpg(std::span<const uint8_t> picture);
    bool saveMeasureOnlyJpg();
    /** False when no name could be made, so that no file can be written. */
    bool hasName() const { return !m_strPath.empty(); }

private:
    bool saveBgrAsJpeg(std::span<const uint8_t> picture, int nWidth, int nHeight, bool bWithMeasureInfo);
    /** Nothing when the frame's measurement data are refused. */
    std::optional<std::vector<uint8_t>> withExifAndMeasureInfo(std::span<const uint8_t> jpeg);

    /** Empty when no name could be made. */
    std::string m_strPath;
    ZFileAnalysis::IfExists m_ifExists;
    const Y16FrameDesc& m_frame;
    TemperatureQueries& m_temperatures;
};
