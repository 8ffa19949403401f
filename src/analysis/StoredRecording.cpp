#include "analysis/StoredRecording.h"

#include "analysis/IrzvHead.h"

namespace ZFileAnalysis {

bool StoredRecording::openRecord(const std::string& strPath) {
    closeRecord();
    File file = File::openToRead(strPath);
    const std::optional<Bytes> bytes = file.readAt(0, kFirstFrameOffset);
    const std::optional<IrzvHead> head = bytes ? unseal<IrzvHead>(*bytes) : std::nullopt;
    if (!head || head->tag != kIrzvTag || head->nVersion != kIrzvVersion ||
        !isFrameSize(head->header.nWidth, head->header.nHeight)) {
        return false;
    }
    m_file = std::move(file);
    m_header = head->header;
    // Counting takes a read for each frame: a finished and complete file is spared it, and any file until the
    // count is asked for. A frame is found without it.
    m_bCounted = head->nFileSize == m_file.size();
    return true;
}

const IrzvHeader& StoredRecording::getRecordHeaderInfo() {
    if (!m_bCounted && m_file.isOpen()) {
        m_header.nFrameCount = countFrames();
        m_bCounted = true;
    }
    return m_header;
}

void StoredRecording::closeRecord() {
    m_measure = {};
    m_frame = {};
    m_header = {};
    m_bCounted = false;
    m_file.close();
}

bool StoredRecording::setRecordIndex(int32_t nIndex) {
    std::optional<StoredFrame> frame = readFrame(nIndex);
    const bool bFound = frame && frame->nWidth == m_header.nWidth && frame->nHeight == m_header.nHeight;
    m_frame = bFound ? std::move(*frame) : StoredFrame{};
    m_measure.refreshRealTimeMeasureParam(m_frame.view());
    return bFound;
}

size_t StoredRecording::frameSizeAt(uint64_t nOffset) const {
    const std::optional<Bytes> head = m_file.readAt(nOffset, kFrameHeadSize);
    const size_t nSize = head ? frameBlockSize(*head).value_or(0) : 0;
    return nOffset + nSize <= m_file.size() ? nSize : 0;
}

int32_t StoredRecording::countFrames() const {
    int32_t nCount = 0;
    for (uint64_t nOffset = kFirstFrameOffset; nCount < INT32_MAX; ++nCount) {
        const size_t nSize = frameSizeAt(nOffset);
        if (nSize == 0) {
            break;
        }
        nOffset += nSize;
    }
    return nCount;
}

std::optional<StoredFrame> StoredRecording::readFrame(int32_t nIndex) const {
    if (nIndex < 0 || (m_bCounted && nIndex >= m_header.nFrameCount) || !m_file.isOpen()) {
        return std::nullopt;
    }
    uint64_t nOffset = kFirstFrameOffset;
    size_t nSize = frameSizeAt(nOffset);
    for (; nIndex > 0 && nSize > 0; --nIndex) {
        nOffset += nSize;
        nSize = frameSizeAt(nOffset);
    }
    if (nSize == 0) {
        return std::nullopt;
    }
    const std::optional<Bytes> block = m_file.readAt(nOffset, nSize);
    return block ? decodeFrameBlock(*block) : std::nullopt;
}

}  // namespace ZFileAnalysis
