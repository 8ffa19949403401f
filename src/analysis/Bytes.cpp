#include "analysis/Bytes.h"

#include <zlib.h>

namespace ZFileAnalysis {

void append(Bytes& bytes, ByteView more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
}

uint32_t checksum(ByteView bytes) {
    return static_cast<uint32_t>(crc32_z(0, bytes.data(), bytes.size()));
}

void seal(Bytes& bytes) {
    append(bytes, bytesOf(checksum(bytes)));
}

bool isSealed(ByteView bytes) {
    if (bytes.size() < kSealSize) {
        return false;
    }
    ByteView tail = bytes.last(kSealSize);
    uint32_t nStored = 0;
    return take(tail, nStored) && nStored == checksum(bytes.first(bytes.size() - kSealSize));
}

}  // namespace ZFileAnalysis
