#include "analysis/JpegSegments.h"

#include <array>

namespace ZFileAnalysis {

namespace {

constexpr uint8_t kMarkerPrefix = 0xFF;
constexpr uint8_t kMarkerStartOfImage = 0xD8;
constexpr uint8_t kMarkerStartOfScan = 0xDA;
constexpr size_t kMarkerSize = 2;
constexpr size_t kLengthSize = 2;
constexpr size_t kSegmentHeadSize = kMarkerSize + kLengthSize;

bool beginsWithMarker(ByteView bytes, uint8_t nMarker) {
    return bytes.size() >= kMarkerSize && bytes[0] == kMarkerPrefix && bytes[1] == nMarker;
}

/** The size of the segment that the bytes begin with; 0 unless they hold a whole one. */
size_t segmentSize(ByteView bytes) {
    if (bytes.size() < kSegmentHeadSize || bytes[0] != kMarkerPrefix) {
        return 0;
    }
    const size_t nSize = kMarkerSize + (bytes[2] << 8 | bytes[3]);
    return nSize >= kSegmentHeadSize && nSize <= bytes.size() ? nSize : 0;
}

}  // namespace

std::optional<ByteView> walkJpeg(ByteView jpeg,
                                 const std::function<void(uint8_t nMarker, ByteView content)>& fnSegment) {
    if (!beginsWithMarker(jpeg, kMarkerStartOfImage)) {
        return std::nullopt;
    }
    ByteView rest = jpeg.subspan(kMarkerSize);
    while (!beginsWithMarker(rest, kMarkerStartOfScan)) {
        const size_t nSize = segmentSize(rest);
        if (nSize == 0) {
            return std::nullopt;
        }
        fnSegment(rest[1], rest.first(nSize).subspan(kSegmentHeadSize));
        rest = rest.subspan(nSize);
    }
    return rest;
}

void appendSegment(Bytes& bytes, uint8_t nMarker, ByteView content) {
    const size_t nLength = kLengthSize + content.size();
    append(bytes,
           std::array{kMarkerPrefix, nMarker, static_cast<uint8_t>(nLength >> 8), static_cast<uint8_t>(nLength)});
    append(bytes, content);
}

Bytes insertSegments(ByteView jpeg, ByteView segments) {
    const ByteView first = jpeg.subspan(kMarkerSize);
    const size_t nAt = kMarkerSize + (beginsWithMarker(first, kMarkerJfif) ? segmentSize(first) : 0);
    Bytes bytes;
    bytes.reserve(jpeg.size() + segments.size());
    append(bytes, jpeg.first(nAt));
    append(bytes, segments);
    append(bytes, jpeg.subspan(nAt));
    return bytes;
}

}  // namespace ZFileAnalysis
