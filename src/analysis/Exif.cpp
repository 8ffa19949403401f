#include "analysis/Exif.h"

#include <libexif/exif-data.h>

#include <cstdlib>
#include <memory>

namespace ZFileAnalysis {

namespace {

template <class T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

bool addTag(ExifData& data, ExifTag tag, ExifFormat format, ByteView value) {
    const Owned<ExifEntry> pEntry(exif_entry_new(), exif_entry_unref);
    if (!pEntry) {
        return false;
    }
    // The entry frees its value.
    pEntry->data = static_cast<unsigned char*>(std::malloc(value.size()));
    if (pEntry->data == nullptr) {
        return false;
    }
    std::memcpy(pEntry->data, value.data(), value.size());
    pEntry->size = static_cast<unsigned>(value.size());
    pEntry->tag = tag;
    pEntry->format = format;
    pEntry->components = value.size() / exif_format_get_size(format);
    exif_content_add_entry(data.ifd[EXIF_IFD_0], pEntry.get());
    return exif_content_get_entry(data.ifd[EXIF_IFD_0], tag) != nullptr;
}

bool addText(ExifData& data, ExifTag tag, const std::string& strText) {
    const std::span<const char> terminated(strText.c_str(), strText.size() + 1);
    return strText.empty() || addTag(data, tag, EXIF_FORMAT_ASCII, bytesOfArray(terminated));
}

bool addResolution(ExifData& data, ExifTag tag, uint32_t nDotsPerUnit) {
    return addTag(data, tag, EXIF_FORMAT_RATIONAL, bytesOf(ExifRational{nDotsPerUnit, 1}));
}

bool addTags(ExifData& data, const ExifRecord& record) {
    // The values are handed over as they lie in memory.
    exif_data_set_byte_order(&data, EXIF_BYTE_ORDER_INTEL);
    return addText(data, EXIF_TAG_IMAGE_DESCRIPTION, record.strImageDescription) &&
           addText(data, EXIF_TAG_MAKE, record.strMake) && addText(data, EXIF_TAG_MODEL, record.strModel) &&
           addResolution(data, EXIF_TAG_X_RESOLUTION, record.nXResolution) &&
           addResolution(data, EXIF_TAG_Y_RESOLUTION, record.nYResolution) &&
           addTag(data, EXIF_TAG_RESOLUTION_UNIT, EXIF_FORMAT_SHORT, bytesOf(record.nResolutionUnit)) &&
           addText(data, EXIF_TAG_SOFTWARE, record.strSoftware) &&
           addText(data, EXIF_TAG_DATE_TIME, record.strDateTime) &&
           addText(data, EXIF_TAG_COPYRIGHT, record.strCopyright);
}

}  // namespace

std::optional<Bytes> encodeExif(const ExifRecord& record) {
    const Owned<ExifData> pData(exif_data_new(), exif_data_unref);
    if (!pData || !addTags(*pData, record)) {
        return std::nullopt;
    }
    unsigned char* pSaved = nullptr;
    unsigned nSize = 0;
    exif_data_save_data(pData.get(), &pSaved, &nSize);
    const Owned<void> pOwner(pSaved, std::free);
    if (pSaved == nullptr || nSize == 0) {
        return std::nullopt;
    }
    return Bytes(pSaved, pSaved + nSize);
}

}  // namespace ZFileAnalysis
