#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "imaging/PixelConverter.h"

struct CloseParser {
    void operator()(AVCodecParserContext* pParser) const { av_parser_close(pParser); }
};

/** The decoder of one source of pictures, used by one thread at a time. It sets itself up at the first packet. */
struct H264DecoderState {
    ffmpeg::CodecPtr pCodec;
    /** Reads the picture size from the stream's headers, before the decoder makes room for such a picture. */
    std::unique_ptr<AVCodecParserContext, CloseParser> pParser;
    ffmpeg::CodecPtr pParserCodec;
    /** A unit for the parser, with its padding; kept from packet to packet for its memory. */
    std::vector<uint8_t> vecParserInput;
    /** The last size that was too large, named once in the log. */
    std::pair<int, int> refusedSize;
    ffmpeg::PacketPtr pPacket;
    ffmpeg::FramePtr pDecoded;
    /** The last picture that was completed, in the stream's own format. */
    ffmpeg::FramePtr pLatest;
    ffmpeg::FramePtr pConverted;
    PixelConverter converter;
};

/**
 * Decodes one packet, which needs no padding. True when it completed a picture. A picture with more than four times
 * the pixels of `nWidth` x `nHeight`, the size that it is shown at, is not decoded: it would cost memory without
 * bound and give no more to see.
 */
bool decodeH264(H264DecoderState& state, std::span<const uint8_t> packet, int nWidth, int nHeight);

/**
 * The last completed picture in blue, green, red at `nWidth` x `nHeight`, whatever size and pixel format the stream
 * has; empty when there is none. Each call makes it anew in the same memory, so the caller may draw in it.
 */
std::span<uint8_t> latestBgrPicture(H264DecoderState& state, int nWidth, int nHeight);

/** Both steps into the caller's buffer. True when the packet completed a picture; otherwise `output` is untouched. */
bool decodeH264ToBgr(H264DecoderState& state, std::span<const uint8_t> packet, std::span<uint8_t> output, int nWidth,
                     int nHeight);
