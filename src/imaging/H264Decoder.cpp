#include "imaging/H264Decoder.h"

extern "C" {
#include <libavutil/imgutils.h>
}

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

bool setUp(H264DecoderState& state) {
    const AVCodec* pDecoder = avcodec_find_decoder(AV_CODEC_ID_H264);
    ffmpeg::CodecPtr pCodec = pDecoder != nullptr ? ffmpeg::makeQuietCodec(*pDecoder) : nullptr;
    state.pPacket.reset(av_packet_alloc());
    state.pDecoded.reset(av_frame_alloc());
    state.pLatest.reset(av_frame_alloc());
    if (!pCodec || !state.pPacket || !state.pDecoded || !state.pLatest ||
        avcodec_open2(pCodec.get(), pDecoder, nullptr) < 0) {
        return false;
    }
    state.pCodec = std::move(pCodec);
    return true;
}

bool sendPacket(H264DecoderState& state, std::span<const uint8_t> packet) {
    // A packet that does not own its bytes is copied by FFmpeg, with the padding that the decoder reads into.
    state.pPacket->data = const_cast<uint8_t*>(packet.data());
    state.pPacket->size = static_cast<int>(packet.size());
    const int nResult = avcodec_send_packet(state.pCodec.get(), state.pPacket.get());
    av_packet_unref(state.pPacket.get());
    return nResult >= 0;
}

/** The usual widths have no padding between their rows to begin with. */
std::span<uint8_t> closeUpRows(AVFrame& bgr) {
    const int nRowBytes = av_image_get_linesize(AV_PIX_FMT_BGR24, bgr.width, 0);
    if (bgr.linesize[0] != nRowBytes) {
        for (ptrdiff_t nRow = 1; nRow < bgr.height; ++nRow) {
            std::memmove(bgr.data[0] + nRow * nRowBytes, bgr.data[0] + nRow * bgr.linesize[0], nRowBytes);
        }
    }
    return {bgr.data[0], bgrPictureBytes(bgr.width, bgr.height)};
}

}  // namespace

bool decodeH264(H264DecoderState& state, std::span<const uint8_t> packet) {
    // To FFmpeg an empty packet means the end of the stream, after which it decodes no more.
    if (packet.empty() || packet.size() > std::numeric_limits<int>::max() || (!state.pCodec && !setUp(state)) ||
        !sendPacket(state, packet)) {
        return false;
    }
    bool bCompleted = false;
    while (avcodec_receive_frame(state.pCodec.get(), state.pDecoded.get()) == 0) {
        std::swap(state.pDecoded, state.pLatest);
        bCompleted = true;
    }
    return bCompleted;
}

std::span<uint8_t> latestBgrPicture(H264DecoderState& state, int nWidth, int nHeight) {
    if (!state.pLatest || state.pLatest->data[0] == nullptr) {
        return {};
    }
    ffmpeg::FramePtr& pBgr = state.pConverted;
    if (!pBgr || pBgr->width != nWidth || pBgr->height != nHeight) {
        pBgr = makeFrame(AV_PIX_FMT_BGR24, nWidth, nHeight);
    }
    return pBgr && state.converter.convert(*state.pLatest, *pBgr) ? closeUpRows(*pBgr) : std::span<uint8_t>();
}

bool decodeH264ToBgr(H264DecoderState& state, std::span<const uint8_t> packet, std::span<uint8_t> output, int nWidth,
                     int nHeight) {
    if (!holdsBgrPicture(output, nWidth, nHeight) || !decodeH264(state, packet)) {
        return false;
    }
    const std::span<const uint8_t> picture = latestBgrPicture(state, nWidth, nHeight);
    std::copy(picture.begin(), picture.end(), output.begin());
    return !picture.empty();
}
