#include "imaging/H264Decoder.h"

extern "C" {
#include <libavutil/imgutils.h>
}

#include <limits>

namespace {

bool setUp(H264DecoderState& state) {
    const AVCodec* pDecoder = avcodec_find_decoder(AV_CODEC_ID_H264);
    ffmpeg::CodecPtr pCodec = pDecoder != nullptr ? ffmpeg::makeQuietCodec(*pDecoder) : nullptr;
    state.pPacket.reset(av_packet_alloc());
    state.pDecoded.reset(av_frame_alloc());
    if (!pCodec || !state.pPacket || !state.pDecoded || avcodec_open2(pCodec.get(), pDecoder, nullptr) < 0) {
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

bool convertPicture(H264DecoderState& state, std::span<uint8_t> output, int nWidth, int nHeight) {
    ffmpeg::FramePtr& pBgr = state.pConverted;
    if (!pBgr || pBgr->width != nWidth || pBgr->height != nHeight) {
        pBgr = makeFrame(AV_PIX_FMT_BGR24, nWidth, nHeight);
    }
    if (!pBgr || !state.converter.convert(*state.pDecoded, *pBgr)) {
        return false;
    }
    const int nRowBytes = av_image_get_linesize(AV_PIX_FMT_BGR24, nWidth, 0);
    av_image_copy_plane(output.data(), nRowBytes, pBgr->data[0], pBgr->linesize[0], nRowBytes, nHeight);
    return true;
}

}  // namespace

bool decodeH264ToBgr(H264DecoderState& state, std::span<const uint8_t> packet, std::span<uint8_t> output, int nWidth,
                     int nHeight) {
    // To FFmpeg an empty packet means the end of the stream, after which it decodes no more.
    if (packet.empty() || packet.size() > std::numeric_limits<int>::max() ||
        !holdsBgrPicture(output, nWidth, nHeight)) {
        return false;
    }
    if ((!state.pCodec && !setUp(state)) || !sendPacket(state, packet)) {
        return false;
    }
    bool bWritten = false;
    while (avcodec_receive_frame(state.pCodec.get(), state.pDecoded.get()) == 0) {
        bWritten |= convertPicture(state, output, nWidth, nHeight);
    }
    return bWritten;
}
