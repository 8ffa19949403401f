/*
 * Encodes a picture as JPEG and writes it to one file, with or without the frame's measurement
 * data. The constructor settles the name and what happens if the file exists; the three save
 * methods then differ only in the picture and the data they pass to `saveBgrAsJpeg`. Data are
 * added to the encoded JPEG in memory before the file is written, so a refusal there leaves no
 * partial file.
 */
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

// A full path is used as given and replaces an existing file. A folder gets a generated name,
// which is empty on failure, and an existing file of that name is left alone by renumbering.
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
    // The measurement data need a JPEG to travel in, so a small white square stands in for the
    // picture.
    std::array<uint8_t, kSide * kSide * kBytesPerPixel> white{};
    white.fill(UINT8_MAX);
    return saveBgrAsJpeg(white, kSide, kSide, true);
}

bool SnapshotFile::saveBgrAsJpeg(std::span<const uint8_t> picture, int nWidth, int nHeight, bool bWithMeasureInfo) {
    if (m_strPath.empty()) {
        printLine("Couldn't open output file.");
        return false;
    }
    std::vector<uint8_t> vecJpeg = encodeBgrAsJpeg(picture, nWidth, nHeight);
    if (vecJpeg.empty()) {
        return false;
    }
    // The encoder has said why it failed. Of the rest, the application is told on standard output whether the file
    // could be written; that the measurement data were refused it learns from the result alone.
    const std::optional<std::vector<uint8_t>> file =
        bWithMeasureInfo ? withExifAndMeasureInfo(vecJpeg) : std::optional(std::move(vecJpeg));
    // Without a result from the measurement step nothing is written, and the method still ends in
    // false.
    if (file && !ZFileAnalysis::saveFile(m_strPath, m_ifExists, *file)) {
        printLine("Couldn't open output file.");
        return false;
    }
    printLine("Encode Successful.");
    return file.has_value();
}

std::optional<std::vector<uint8_t>> SnapshotFile::withExifAndMeasureInfo(std::span<const uint8_t> jpeg) {
    // The time is taken once, so the EXIF and measurement records are built from the same moment.
    SnapMeasureInfo info{.frame = m_frame, .time = currentFileTime()};
    // Both extremes are required; if either is unavailable, no radiometric file is made.
    if (!m_temperatures.getHighTemperature(info.high) || !m_temperatures.getLowTemperature(info.low)) {
        return std::nullopt;
    }
    ZFileAnalysis::RawFrame stored = m_frame.forAnalysis();
    // Replaces the parameters before encoding, so that models with a rebuilt block store that one
    // beside the raw samples.
    stored.params = info.fillMeasureParam();
    return ZFileAnalysis::encodeSnapshot(jpeg, info.fillExifInfo(), info.fillMeasureInfo(), stored);
}
