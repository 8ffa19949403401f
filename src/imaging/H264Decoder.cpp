#include "imaging/H264Decoder.h"

extern "C" {
#include <libavutil/imgutils.h>
}

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "runtime/Log.h"

namespace {

constexpr int64_t kMaxPixelsPerShownPixel = 4;
constexpr uint8_t kNalTypeMask = 0x1F;
constexpr uint8_t kNalSlice = 1;
constexpr uint8_t kNalKeySlice = 5;

bool setUp(H264DecoderState& state) {
    const AVCodec* pDecoder = avcodec_find_decoder(AV_CODEC_ID_H264);
    ffmpeg::CodecPtr pCodec = pDecoder != nullptr ? ffmpeg::makeQuietCodec(*pDecoder) : nullptr;
    state.pParserCodec = pDecoder != nullptr ? ffmpeg::makeQuietCodec(*pDecoder) : nullptr;
    state.pParser.reset(av_parser_init(AV_CODEC_ID_H264));
    state.pPacket.reset(av_packet_alloc());
    state.pDecoded.reset(av_frame_alloc());
    state.pLatest.reset(av_frame_alloc());
    if (!pCodec || !state.pParserCodec || !state.pParser || !state.pPacket || !state.pDecoded || !state.pLatest ||
        avcodec_open2(pCodec.get(), pDecoder, nullptr) < 0) {
        return false;
    }
    // Each packet holds whole units of the stream: the parser need not collect them.
    state.pParser->flags |= PARSER_FLAG_COMPLETE_FRAMES;
    state.pCodec = std::move(pCodec);
    return true;
}

/** Whether the packet holds a part of a picture, which the decoder would make room for. */
bool holdsSlice(std::span<const uint8_t> packet) {
    for (size_t nAt = 3; nAt < packet.size(); ++nAt) {
        if (packet[nAt - 3] == 0 && packet[nAt - 2] == 0 && packet[nAt - 1] == 1) {
            const uint8_t nType = packet[nAt] & kNalTypeMask;
            if (nType == kNalSlice || nType == kNalKeySlice) {
                return true;
            }
        }
    }
    return false;
}

/**
 * Whether the picture that the packet belongs to may be decoded. The parser learns the size from the stream's
 * headers; packets without a picture pass, so that the headers of a stream that becomes smaller reach the decoder.
 */
bool fits(H264DecoderState& state, std::span<const uint8_t> packet, int nWidth, int nHeight) {
    const int64_t nMaxPixels = kMaxPixelsPerShownPixel * std::max(nWidth, 0) * std::max(nHeight, 0);
    std::vector<uint8_t> vecPadded(packet.size() + AV_INPUT_BUFFER_PADDING_SIZE);
    std::copy(packet.begin(), packet.end(), vecPadded.begin());
    uint8_t* pUnit = nullptr;
    int nUnitSize = 0;
    av_parser_parse2(state.pParser.get(), state.pParserCodec.get(), &pUnit, &nUnitSize, vecPadded.data(),
                     static_cast<int>(packet.size()), AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
    const std::pair size(state.pParser->width, state.pParser->height);
    if (int64_t{size.first} * size.second <= nMaxPixels || !holdsSlice(packet)) {
        return true;
    }
    if (size != state.refusedSize) {
        state.refusedSize = size;
        logWarning("H264 picture of %dx%d is more than four times %dx%d, it is not decoded", size.first, size.second,
                   nWidth, nHeight);
    }
    return false;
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

bool decodeH264(H264DecoderState& state, std::span<const uint8_t> packet, int nWidth, int nHeight) {
    // To FFmpeg an empty packet means the end of the stream, after which it decodes no more.
    if (packet.empty() || packet.size() > std::numeric_limits<int>::max() - AV_INPUT_BUFFER_PADDING_SIZE ||
        (!state.pCodec && !setUp(state)) || !fits(state, packet, nWidth, nHeight) || !sendPacket(state, packet)) {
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
    if (!holdsBgrPicture(output, nWidth, nHeight) || !decodeH264(state, packet, nWidth, nHeight)) {
        return false;
    }
    const std::span<const uint8_t> picture = latestBgrPicture(state, nWidth, nHeight);
    std::copy(picture.begin(), picture.end(), output.begin());
    return !picture.empty();
}
