#include "processing/SnapshotFile.h"

#include <array>

#include "analysis/Snapshot.h"
#include "imaging/JpegEncoder.h"
#include "imaging/Palettes.h"
#include "processing/FileNames.h"
#include "processing/SnapMeasureInfo.h"
#include "runtime/Log.h"
#include "runtime/Paths.h"

using ZFileAnalysis::IfExists;

SnapshotFile::SnapshotFile(std::string strPath, bool bFullPath, const Y16FrameDesc& frame,
                           TemperatureQueries& temperatures)
    : m_strPath(bFullPath ? std::move(strPath) : makeFileName(std::move(strPath), ".jpg", frame.cfg)),
      m_ifExists(bFullPath ? IfExists::Replace : IfExists::Renumber),
      m_frame(frame),
      m_temperatures(temperatures) {
    normalizePathSeparators(m_strPath);
}

bool SnapshotFile::saveJpg(std::span<const uint8_t> picture) {
    return saveBgrAsJpeg(picture, m_frame.cfg.nWidth, m_frame.cfg.nHeight, false);
}

bool SnapshotFile::saveRadiometricJpg(std::span<const uint8_t> picture) {
    return saveBgrAsJpeg(picture, m_frame.cfg.nWidth, m_frame.cfg.nHeight, true);
}

bool SnapshotFile::saveMeasureOnlyJpg() {
    constexpr int kSide = 10;
    std::array<uint8_t, kSide * kSide * kBytesPerPixel> white{};
    white.fill(UINT8_MAX);
    return saveBgrAsJpeg(white, kSide, kSide, true);
}

bool SnapshotFile::saveBgrAsJpeg(std::span<const uint8_t> picture, int nWidth, int nHeight, bool bWithMeasureInfo) {
    if (m_strPath.empty()) {
        return false;
    }
    const std::vector<uint8_t> vecJpeg = encodeBgrAsJpeg(picture, nWidth, nHeight);
    if (vecJpeg.empty()) {
        return false;
    }
    const bool bSaved =
        bWithMeasureInfo ? saveExifAndMeasureInfo(vecJpeg) : ZFileAnalysis::saveFile(m_strPath, m_ifExists, vecJpeg);
    if (!bSaved) {
        printLine("Couldn't open output file.");
    }
    return bSaved;
}

bool SnapshotFile::saveExifAndMeasureInfo(std::span<const uint8_t> jpeg) {
    SnapMeasureInfo info{.frame = m_frame, .time = currentFileTime()};
    if (!m_temperatures.getHighTemperature(info.high) || !m_temperatures.getLowTemperature(info.low)) {
        return false;
    }
    ZFileAnalysis::RawFrame stored = m_frame.forAnalysis();
    stored.params = info.fillMeasureParam();
    return ZFileAnalysis::saveFileWithExifAndMeasureInfo(m_strPath, m_ifExists, jpeg, info.fillExifInfo(),
                                                         info.fillMeasureInfo(), stored);
}
