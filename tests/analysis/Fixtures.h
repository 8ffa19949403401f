#pragma once

// Frames and files for the tests of the analysis layer and of the readers.

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/IrzvRecorder.h"
#include "analysis/Snapshot.h"
#include "support/Support.h"

namespace fixtures {

/** A frame whose samples are hundredths of a degree: its curve runs straight from -4000 to 28000. */
inline ZFileAnalysis::StoredFrame makeFrame(int32_t nWidth, int32_t nHeight, std::vector<int16_t> vecSamples) {
    ZFileAnalysis::StoredFrame frame{nWidth, nHeight, std::move(vecSamples), {}};
    for (int16_t nValue = -4000; nValue <= 28000; nValue += 10) {
        frame.vecCurve.push_back(nValue);
    }
    frame.params.emiss = 100;
    return frame;
}

inline ZFileAnalysis::StoredFrame uniformFrame(int32_t nWidth, int32_t nHeight, int16_t nSample) {
    return makeFrame(nWidth, nHeight, std::vector<int16_t>(nWidth * nHeight, nSample));
}

inline ZFileAnalysis::IrzvHeader headerFor(const ZFileAnalysis::StoredFrame& frame) {
    return {"WLT640", 25, 0, frame.nWidth, frame.nHeight, 2, {200, -50}, {2026, 12, 26, 13, 5, 9}, 1, "comment info"};
}

inline ZFileAnalysis::ByteView bytesOfText(const std::string& strBytes) {
    return ZFileAnalysis::bytesOfArray(std::span(strBytes));
}

/** An ordinary JPEG of 32 x 24 pixels. */
inline const std::string& plainJpeg() {
    static const std::string strJpeg =
        support::runCommand("ffmpeg -v error -f lavfi -i testsrc=size=32x24 -frames:v 1 -f mjpeg -").strOutput;
    return strJpeg;
}

inline bool saveSnapshot(const std::string& strPath, const ZFileAnalysis::StoredFrame& frame,
                         ZFileAnalysis::IfExists ifExists = ZFileAnalysis::IfExists::Replace) {
    const ZFileAnalysis::ExifRecord exif{"Pump 4", "Maker", "Model", 96, 72, 2, "Software", "2024-5-18 9:30:14", "Us"};
    const ZFileAnalysis::MeasureInfoRecord info{
        "WLT640", 2, {365, 1, 0}, {-123, 0, 1}, {20, 5000, -200}, {2024, 5, 18, 9, 30, 15}, {}};
    return saveFileWithExifAndMeasureInfo(strPath, ifExists, bytesOfText(plainJpeg()), exif, info, frame.view());
}

/** Records the frames into a new file and stops. */
inline void record(const std::string& strPath, const std::vector<ZFileAnalysis::StoredFrame>& vecFrames) {
    ZFileAnalysis::IrzvRecorder recorder;
    ASSERT_TRUE(recorder.startRecord(strPath, headerFor(vecFrames.front())));
    for (const ZFileAnalysis::StoredFrame& frame : vecFrames) {
        ASSERT_GT(recorder.recordOneFrame(frame.view()), 0U);
    }
    ASSERT_TRUE(recorder.stopRecord());
}

/** The folder "disk", on a file system of 256 KiB. */
class TinyDisk {
public:
    TinyDisk() {
        std::filesystem::create_directory("disk");
        EXPECT_EQ(mount("tmpfs", "disk", "tmpfs", 0, "size=256k"), 0);
    }
    TinyDisk(const TinyDisk&) = delete;
    TinyDisk& operator=(const TinyDisk&) = delete;
    ~TinyDisk() { umount2("disk", MNT_DETACH); }

    /** Takes all the space that is left, with the file "disk/filler". */
    void fill() { support::writeFile("disk/filler", std::string(size_t{256} << 10, 'x')); }
};

/** The names in the folder, hidden ones included. */
inline std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> vecNames;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        vecNames.push_back(entry.path().filename());
    }
    return vecNames;
}

}  // namespace fixtures
