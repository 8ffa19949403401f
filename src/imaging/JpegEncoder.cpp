/*
 * Turns one BGR picture into JPEG bytes with an MJPEG encoder that is opened for the call and
 * freed at its end, so nothing is kept between calls. The picture is copied into a frame,
 * converted to YUVJ420P and coded with a fixed quantiser. A failure at any step gives an empty
 * result.
 */
#include "imaging/JpegEncoder.h"

extern "C" {
#include <libavutil/imgutils.h>
}

#include "imaging/PixelConverter.h"
#include "runtime/Log.h"

namespace {

// A fixed, fine quantiser (2 is the finest, 31 the coarsest): a video's bit rate would blur the overlay labels.
constexpr int kQuality = 3 * FF_QP2LAMBDA;
// FFmpeg does not open a video encoder without a time base; a single picture has no other use for
// it.
constexpr AVRational kTimeBase{1, 25};

ffmpeg::FramePtr toYuvFrame(std::span<const uint8_t> picture, int nWidth, int nHeight) {
    const ffmpeg::FramePtr pBgr = makeFrame(AV_PIX_FMT_BGR24, nWidth, nHeight);
    ffmpeg::FramePtr pYuv = makeFrame(AV_PIX_FMT_YUVJ420P, nWidth, nHeight);
    if (!pBgr || !pYuv) {
        return nullptr;
    }
    const int nRowBytes = av_image_get_linesize(AV_PIX_FMT_BGR24, nWidth, 0);
    // The source rows lie close together while the frame's may be padded, so each side is stepped
    // through with its own stride.
    av_image_copy_plane(pBgr->data[0], pBgr->linesize[0], picture.data(), nRowBytes, nRowBytes, nHeight);
    pYuv->quality = kQuality;
    return PixelConverter().convert(*pBgr, *pYuv) ? std::move(pYuv) : nullptr;
}

ffmpeg::CodecPtr openEncoder(int nWidth, int nHeight) {
    const AVCodec* pEncoder = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    if (pEncoder == nullptr) {
        printLine("Codec not found.");
        return nullptr;
    }
    ffmpeg::CodecPtr pCodec = ffmpeg::makeQuietCodec(*pEncoder);
    if (pCodec) {
        pCodec->width = nWidth;
        pCodec->height = nHeight;
        pCodec->pix_fmt = AV_PIX_FMT_YUVJ420P;
        pCodec->time_base = kTimeBase;
        pCodec->flags |= AV_CODEC_FLAG_QSCALE;
        pCodec->global_quality = kQuality;
    }
    if (!pCodec || avcodec_open2(pCodec.get(), pEncoder, nullptr) < 0) {
        printLine("Could not open codec.");
        return nullptr;
    }
    return pCodec;
}

}  // namespace

std::vector<uint8_t> encodeBgrAsJpeg(std::span<const uint8_t> picture, int nWidth, int nHeight) {
    // Checked first, because `toYuvFrame` reads all the rows without a check of its own.
    const ffmpeg::CodecPtr pCodec = holdsBgrPicture(picture, nWidth, nHeight) ? openEncoder(nWidth, nHeight) : nullptr;
    if (!pCodec) {
        return {};
    }
    const ffmpeg::FramePtr pFrame = toYuvFrame(picture, nWidth, nHeight);
    const ffmpeg::PacketPtr pPacket(av_packet_alloc());
    // MJPEG codes each frame by itself, so one packet follows at once, without a flush.
    if (!pFrame || !pPacket || avcodec_send_frame(pCodec.get(), pFrame.get()) < 0 ||
        avcodec_receive_packet(pCodec.get(), pPacket.get()) < 0) {
        printLine("Encode Error.");
        return {};
    }
    return {pPacket->data, pPacket->data + pPacket->size};
}
