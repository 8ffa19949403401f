#pragma once

#include "analysis/File.h"
#include "analysis/FrameBlock.h"
#include "analysis/RealTimeMeasure.h"

namespace ZFileAnalysis {

/**
 * Reads temperatures from an ".irzv" recording, also from one that was cut short or is still being written. Each
 * reader call has its own; the file is never changed.
 */
class StoredRecording {
public:
    StoredRecording() = default;
    StoredRecording(const StoredRecording&) = delete;
    StoredRecording& operator=(const StoredRecording&) = delete;

    bool openRecord(const std::string& strPath);
    void closeRecord();

    /**
     * Its frame count is that of the whole frames in the file. All zero while no recording is open. Of a file that
     * was not stopped, the first call walks all the frames.
     */
    const IrzvHeader& getRecordHeaderInfo();
    int32_t frameWidth() const { return m_header.nWidth; }
    int32_t frameHeight() const { return m_header.nHeight; }

    /** Makes a frame current. False, and none is current, when it is missing or damaged. */
    bool setRecordIndex(int32_t nIndex);

    /** Nothing outside the frame, or when the frame has no usable curve. */
    std::optional<float> getRecordCurrFramePointTemperature(int32_t nX, int32_t nY) const {
        return m_measure.getRealTimePointTemperature(nX, nY);
    }

private:
    /** The size of the frame block at that offset; 0 unless a whole one lies there. */
    size_t frameSizeAt(uint64_t nOffset) const;
    int32_t countFrames() const;
    std::optional<StoredFrame> readFrame(int32_t nIndex) const;

    File m_file;
    IrzvHeader m_header{};
    bool m_bCounted = false;  ///< Whether the header's frame count holds.
    StoredFrame m_frame;
    RealTimeMeasure m_measure;  ///< Borrows the samples of `m_frame`.
};

}  // namespace ZFileAnalysis
