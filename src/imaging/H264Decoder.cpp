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
constexpr int kMacroblockWidth = 16;
// Rows of a pair of macroblocks, of a stream whose pictures may be coded in fields.
constexpr int kMacroblockRows = 32;
constexpr uint8_t kNalTypeMask = 0x1F;
constexpr uint8_t kNalSlice = 1;
constexpr uint8_t kNalKeySlice = 5;
// A part of a picture names the picture's parameters in its header, which is all that the parser reads of it and far
// shorter than this. The rest is coded picture data, which would only be copied for the parser.
constexpr size_t kSliceHeadBytes = 4096;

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

/** Where the next unit of the stream begins, from `nFrom` on: at its start code, or at the end of the packet. */
size_t nextUnit(std::span<const uint8_t> packet, size_t nFrom) {
    // A coded picture holds few bytes of 1, so the search goes from one to the next and looks at the two before it.
    for (size_t nOne = nFrom + 2; nOne < packet.size(); ++nOne) {
        const auto* pOne = static_cast<const uint8_t*>(std::memchr(&packet[nOne], 1, packet.size() - nOne));
        if (pOne == nullptr) {
            break;
        }
        nOne = pOne - packet.data();
        if (packet[nOne - 1] == 0 && packet[nOne - 2] == 0) {
            return nOne - 2;
        }
    }
    return packet.size();
}

/** Whether the unit, from its start code on, is a part of a picture, which the decoder would make room for. */
bool isSlice(std::span<const uint8_t> unit) {
    const size_t nType = nextUnit(unit, 0) + 3;
    return nType < unit.size() &&
           ((unit[nType] & kNalTypeMask) == kNalSlice || (unit[nType] & kNalTypeMask) == kNalKeySlice);
}

/**
 * Whether a unit of the stream may be decoded. The parser learns the size of each picture from the stream's headers.
 * The decoder makes room for the whole coded picture. A stream hides a part of it to round its size up to whole
 * macroblocks, 16 pixels wide and up to 32 rows high; what it hides beyond that counts as shown.
 */
bool fits(H264DecoderState& state, std::span<const uint8_t> unit, int nWidth, int nHeight) {
    const int64_t nMaxPixels = kMaxPixelsPerShownPixel * std::max(nWidth, 0) * std::max(nHeight, 0);
    const bool bSlice = isSlice(unit);
    const std::span<const uint8_t> parsed = bSlice ? unit.first(std::min(unit.size(), kSliceHeadBytes)) : unit;
    // The parser reads beyond what it is given, into padding that must be zero.
    std::vector<uint8_t>& vecPadded = state.vecParserInput;
    vecPadded.assign(parsed.begin(), parsed.end());
    vecPadded.resize(parsed.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    uint8_t* pUnit = nullptr;
    int nUnitSize = 0;
    av_parser_parse2(state.pParser.get(), state.pParserCodec.get(), &pUnit, &nUnitSize, vecPadded.data(),
                     static_cast<int>(parsed.size()), AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
    if (!bSlice) {
        return true;
    }
    const std::pair shown(state.pParser->width, state.pParser->height);
    const std::pair coded(state.pParser->coded_width, state.pParser->coded_height);
    const bool bShownFits = int64_t{shown.first} * shown.second <= nMaxPixels;
    const int64_t nCodedPixels = int64_t{std::max(coded.first - kMacroblockWidth + 1, shown.first)} *
                                 std::max(coded.second - kMacroblockRows + 1, shown.second);
    if (bShownFits && nCodedPixels <= nMaxPixels) {
        return true;
    }
    const std::pair size = bShownFits ? coded : shown;
    if (size != state.refusedSize) {
        state.refusedSize = size;
        logWarning("H264 picture of %dx%d is more than four times %dx%d, it is not decoded", size.first, size.second,
                   nWidth, nHeight);
    }
    return false;
}

/**
 * The packet without the parts of pictures that may not be decoded, each looked at on its own: a packet may hold
 * more than one picture. The stream's headers stay, so that the decoder knows what the parser knows: it takes the
 * size of the next picture from them. When a unit is left out, the rest are copied to `vecKept`.
 */
std::span<const uint8_t> fittingUnits(H264DecoderState& state, std::span<const uint8_t> packet, int nWidth, int nHeight,
                                      std::vector<uint8_t>& vecKept) {
    bool bAllFit = true;
    for (size_t nStart = 0; nStart < packet.size();) {
        const size_t nEnd = nextUnit(packet, nStart + 3);
        const std::span<const uint8_t> unit = packet.subspan(nStart, nEnd - nStart);
        if (!fits(state, unit, nWidth, nHeight)) {
            if (std::exchange(bAllFit, false)) {
                vecKept.assign(packet.begin(), packet.begin() + static_cast<ptrdiff_t>(nStart));
            }
        } else if (!bAllFit) {
            vecKept.insert(vecKept.end(), unit.begin(), unit.end());
        }
        nStart = nEnd;
    }
    return bAllFit ? packet : vecKept;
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
        (!state.pCodec && !setUp(state))) {
        return false;
    }
    std::vector<uint8_t> vecKept;
    const std::span<const uint8_t> kept = fittingUnits(state, packet, nWidth, nHeight, vecKept);
    if (kept.empty() || !sendPacket(state, kept)) {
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
