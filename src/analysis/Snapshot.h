#pragma once

// The radiometric snapshot: an ordinary JPEG that also carries its raw frame (docs/file-formats.md).

#include "analysis/File.h"
#include "analysis/FrameBlock.h"
#include "analysis/Records.h"

namespace ZFileAnalysis {

/**
 * The bytes of the snapshot file: the encoded picture with the EXIF tags and the measurement data. Nothing for a
 * frame that `isStorableMeasurement` refuses, or for a picture that is no JPEG.
 */
std::optional<Bytes> encodeSnapshot(ByteView jpeg, const ExifRecord& exif, const MeasureInfoRecord& measureInfo,
                                    const RawFrame& frame);

/**
 * Writes what `encodeSnapshot` gives, all or nothing as `saveFile` does (which is the call for a picture without
 * measurement data).
 */
bool saveFileWithExifAndMeasureInfo(const std::string& strPath, IfExists ifExists, ByteView jpeg,
                                    const ExifRecord& exif, const MeasureInfoRecord& measureInfo,
                                    const RawFrame& frame);

struct SnapshotData {
    MeasureInfoRecord measureInfo{};
    StoredFrame frame;
};

/** Nothing unless the bytes are a whole and undamaged snapshot of a frame that its writer would have taken. */
std::optional<SnapshotData> decodeSnapshot(ByteView file);

}  // namespace ZFileAnalysis
