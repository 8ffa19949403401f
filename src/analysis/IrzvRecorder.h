#pragma once

#include "analysis/File.h"
#include "analysis/IrzvHead.h"

namespace ZFileAnalysis {

/**
 * Writes one camera's ".irzv" recordings, on its processing thread. Nothing is buffered: a frame that was reported
 * as written can be read back even if the process dies the next moment.
 */
class IrzvRecorder {
public:
    IrzvRecorder() = default;
    IrzvRecorder(const IrzvRecorder&) = delete;
    IrzvRecorder& operator=(const IrzvRecorder&) = delete;
    ~IrzvRecorder();

    /**
     * Never replaces a file: a name that is taken is renumbered, see `path`. A failure leaves no file. Fails while
     * a recording is open.
     */
    bool startRecord(const std::string& strPath, const IrzvHeader& header);

    /**
     * The bytes that the frame added, or 0 when it is lost: the disk is full, or its size is not the header's. The
     * file stays valid and later frames may follow.
     */
    size_t recordOneFrame(const RawFrame& frame);

    /**
     * Closes the file, whatever the result. False when it could not be finished or any frame was lost; the frames
     * that were written can still be read. True when no recording is open.
     */
    bool stopRecord();

    bool isRecording() const { return m_file.isOpen(); }
    /** The frames written to the open recording, or to the last one that started. */
    int32_t frameCount() const { return m_head.header.nFrameCount; }

    /** The file of the open recording, or of the last one that started. */
    const std::string& path() const { return m_strPath; }

private:
    File m_file;
    std::string m_strPath;
    IrzvHead m_head;  ///< As it would be written if the recording stopped now.
    int64_t m_nFramesOffered = 0;
};

}  // namespace ZFileAnalysis
