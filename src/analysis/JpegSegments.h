#pragma once

// As much of the JPEG container as it takes to add segments to a picture and to find them again.

#include <functional>
#include <optional>

#include "analysis/Bytes.h"

namespace ZFileAnalysis {

constexpr uint8_t kMarkerJfif = 0xE0;
constexpr uint8_t kMarkerExif = 0xE1;
constexpr size_t kMaxSegmentContent = 65533;

/**
 * Hands each segment before the first scan to `fnSegment` and returns the rest of the file, from that scan's
 * marker on. Nothing when the bytes are no JPEG.
 */
std::optional<ByteView> walkJpeg(ByteView jpeg,
                                 const std::function<void(uint8_t nMarker, ByteView content)>& fnSegment);

/** The content must not exceed `kMaxSegmentContent`. */
void appendSegment(Bytes& bytes, uint8_t nMarker, ByteView content);

/** The picture with the segments as near to its start as JFIF allows. `walkJpeg` must have accepted it. */
Bytes insertSegments(ByteView jpeg, ByteView segments);

}  // namespace ZFileAnalysis
