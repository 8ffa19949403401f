// The five kinds of snapshot. Each is taken while a raw frame is current.

#include "processing/DataDeal.h"
#include "processing/SnapshotFile.h"
#include "runtime/Log.h"

bool DataDeal::snapPicture(const std::string& strFolder) {
    return snapJpg({.strPath = strFolder, .bWithImage = true, .bWithTemp = true}, PictureSource::RawFrame, true);
}

bool DataDeal::snapPictureFullPath(const std::string& strFile) {
    return snapJpg({.strPath = strFile, .bFullPath = true, .bWithImage = true, .bWithTemp = true},
                   PictureSource::RawFrame, false);
}

bool DataDeal::snapPictureWithoutTemp(const std::string& strFolder) {
    return snapJpg({.strPath = strFolder, .bWithImage = true}, PictureSource::RawFrame, true);
}

bool DataDeal::snapPictureWithoutImg(const std::string& strFolder) {
    return snapJpg({.strPath = strFolder, .bWithTemp = true}, PictureSource::RawFrame, true);
}

bool DataDeal::snapPictureUniform(const payload::SnapPicture& request) {
    return snapJpg(
        request, cfg().streamType() == ZV_KTR_STREAM_RAW ? PictureSource::RawFrame : PictureSource::LatestVideo, false);
}

bool DataDeal::snapJpg(const payload::SnapPicture& request, PictureSource source, bool bNeedsFolder) {
    SnapshotFile file(request.strPath, request.bFullPath, *m_pCurY16Frame, m_temperatures);
    // The uniform snapshot goes on without its folder: its callback still sees the picture, and the file then
    // cannot be opened.
    if (bNeedsFolder && !file.hasName()) {
        return false;
    }
    if (!request.bWithImage) {
        return !request.bWithTemp || file.saveMeasureOnlyJpg();
    }

    // A buffer of its own: a callback that is still using another picture may be the caller.
    TrackedBuffer<uint8_t> buffer;
    const std::span<uint8_t> picture = pictureIn(buffer);
    if (source == PictureSource::LatestVideo) {
        const auto video = latestBgrPicture(m_decoderState, cfg().nWidth, cfg().nHeight);
        std::copy(video.begin(), video.end(), picture.begin());
    } else if (!m_colouring.colour(*m_pCurY16Frame, picture)) {
        return false;
    }
    if (request.fnShowPicture) {
        runGuarded("a snapshot callback", [&] { request.fnShowPicture(describe(picture)); });
    }
    decorateRgb(picture);
    return request.bWithTemp ? file.saveRadiometricJpg(picture) : file.saveJpg(picture);
}
