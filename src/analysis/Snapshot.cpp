#include "analysis/Snapshot.h"

#include <algorithm>
#include <array>

#include "analysis/Exif.h"
#include "analysis/JpegSegments.h"
#include "analysis/TemperatureTable.h"

namespace ZFileAnalysis {

namespace {

constexpr uint8_t kMarkerMeasurement = 0xE9;
constexpr std::array<char, 8> kPieceTag = {"Vantrel"};
constexpr size_t kMaxPieceSize = kMaxSegmentContent - kPieceTag.size();
constexpr uint32_t kSnapshotVersion = 1;

/** Opens the measurement data. It vouches for the picture too, so that a file cut short anywhere is noticed. */
struct SnapshotHead {
    uint32_t nVersion;
    uint32_t nScanSize;
    uint32_t nScanChecksum;
    MeasureInfoRecord measureInfo;

    bool matches(ByteView scan) const {
        return nScanSize <= scan.size() && nScanChecksum == checksum(scan.first(nScanSize));
    }
};

Bytes encodeMeasurement(ByteView scan, const MeasureInfoRecord& measureInfo, const RawFrame& frame) {
    const SnapshotHead head{kSnapshotVersion, static_cast<uint32_t>(scan.size()), checksum(scan), measureInfo};
    Bytes bytes = sealed(head);
    append(bytes, encodeFrameBlock(frame));
    return bytes;
}

void appendPieces(Bytes& segments, ByteView measurement) {
    for (size_t nAt = 0; nAt < measurement.size(); nAt += kMaxPieceSize) {
        Bytes content;
        append(content, bytesOf(kPieceTag));
        append(content, measurement.subspan(nAt, std::min(kMaxPieceSize, measurement.size() - nAt)));
        appendSegment(segments, kMarkerMeasurement, content);
    }
}

}  // namespace

std::optional<Bytes> encodeSnapshot(ByteView jpeg, const ExifRecord& exif, const MeasureInfoRecord& measureInfo,
                                    const RawFrame& frame) {
    const std::optional<ByteView> scan = walkJpeg(jpeg, [](uint8_t, ByteView) {});
    const std::optional<Bytes> tags = encodeExif(exif);
    if (!scan || !tags || tags->size() > kMaxSegmentContent || !frame.isWellFormed() ||
        !isStorableMeasurement(frame.curve, frame.params)) {
        return std::nullopt;
    }
    Bytes segments;
    appendSegment(segments, kMarkerExif, *tags);
    appendPieces(segments, encodeMeasurement(*scan, measureInfo, frame));
    return insertSegments(jpeg, segments);
}

bool saveFileWithExifAndMeasureInfo(const std::string& strPath, IfExists ifExists, ByteView jpeg,
                                    const ExifRecord& exif, const MeasureInfoRecord& measureInfo,
                                    const RawFrame& frame) {
    const std::optional<Bytes> file = encodeSnapshot(jpeg, exif, measureInfo, frame);
    return file && saveFile(strPath, ifExists, *file);
}

std::optional<SnapshotData> decodeSnapshot(ByteView file) {
    Bytes measurement;
    const std::optional<ByteView> scan = walkJpeg(file, [&measurement](uint8_t nMarker, ByteView content) {
        std::array<char, kPieceTag.size()> tag{};
        if (nMarker == kMarkerMeasurement && take(content, tag) && tag == kPieceTag) {
            append(measurement, content);
        }
    });
    const std::optional<SnapshotHead> head = unseal<SnapshotHead>(measurement);
    if (!scan || !head || head->nVersion != kSnapshotVersion || !head->matches(*scan)) {
        return std::nullopt;
    }
    std::optional<StoredFrame> frame = decodeFrameBlock(ByteView(measurement).subspan(kSealedSize<SnapshotHead>));
    if (!frame || !isStorableMeasurement(frame->vecCurve, frame->params)) {
        return std::nullopt;
    }
    return SnapshotData{head->measureInfo, std::move(*frame)};
}

}  // namespace ZFileAnalysis
