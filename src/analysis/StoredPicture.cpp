#include "analysis/StoredPicture.h"

namespace ZFileAnalysis {

namespace {

// The file is read whole. This leaves room for the largest frame and its picture.
constexpr uint64_t kMaxSnapshotSize = uint64_t{64} << 20;

}  // namespace

bool StoredPicture::openFile(const std::string& strPath) {
    closeFileAndSaveMeasureParams();
    const File file = File::openToRead(strPath);
    const uint64_t nSize = file.size();
    const std::optional<Bytes> bytes = nSize <= kMaxSnapshotSize ? file.readAt(0, nSize) : std::nullopt;
    std::optional<SnapshotData> data = bytes ? decodeSnapshot(*bytes) : std::nullopt;
    if (!data) {
        return false;
    }
    m_data = std::move(*data);
    return true;
}

FileParamInfo StoredPicture::getFileParamInfo() const {
    return {m_data.frame.nWidth, m_data.frame.nHeight, m_data.measureInfo, {}};
}

void StoredPicture::closeFileAndSaveMeasureParams() {
    stopMeasure();
    m_data = {};
}

}  // namespace ZFileAnalysis
