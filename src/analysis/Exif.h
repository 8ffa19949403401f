#pragma once

#include <optional>

#include "analysis/Bytes.h"
#include "analysis/Records.h"

namespace ZFileAnalysis {

/** The content of a JPEG's EXIF segment; nothing when memory runs out. */
std::optional<Bytes> encodeExif(const ExifRecord& record);

}  // namespace ZFileAnalysis
