#include "analysis/IrzvRecorder.h"

#include <unistd.h>

#include <new>

#include "analysis/FrameBlock.h"

namespace ZFileAnalysis {

IrzvRecorder::~IrzvRecorder() {
    try {
        stopRecord();
    } catch (const std::bad_alloc&) {
        // The file is readable without its final head.
    }
}

bool IrzvRecorder::startRecord(const std::string& strPath, const IrzvHeader& header) {
    if (isRecording() || !isFrameSize(header.nWidth, header.nHeight)) {
        return false;
    }
    m_head = {.header = header};
    m_head.header.nFrameCount = 0;
    const Bytes head = sealed(m_head);

    std::string strName = strPath;
    File file = File::createNew(strName);
    if (!file.isOpen()) {
        return false;
    }
    if (!file.writeAt(0, head)) {
        unlink(strName.c_str());
        return false;
    }
    m_file = std::move(file);
    m_strPath = std::move(strName);
    m_head.nFileSize = kFirstFrameOffset;
    m_nFramesOffered = 0;
    return true;
}

size_t IrzvRecorder::recordOneFrame(const RawFrame& frame) {
    ++m_nFramesOffered;
    IrzvHeader& header = m_head.header;
    if (!isRecording() || !frame.isWellFormed() || frame.nWidth != header.nWidth || frame.nHeight != header.nHeight) {
        return 0;
    }
    const Bytes block = encodeFrameBlock(frame);
    if (!m_file.writeAt(m_head.nFileSize, block)) {
        // Gives the space back. Should this fail too, the next frame overwrites the fragment.
        m_file.truncate(m_head.nFileSize);
        return 0;
    }
    m_head.nFileSize += block.size();
    ++header.nFrameCount;
    return block.size();
}

bool IrzvRecorder::stopRecord() {
    if (!isRecording()) {
        return true;
    }
    // No sync: waiting for gigabytes to reach the disk would hold up the camera's frames and requests.
    File file = std::move(m_file);
    return file.writeAt(0, sealed(m_head)) && file.close() && m_head.header.nFrameCount == m_nFramesOffered;
}

}  // namespace ZFileAnalysis
