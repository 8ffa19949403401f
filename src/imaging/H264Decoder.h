#pragma once

#include <cstdint>
#include <span>

#include "imaging/PixelConverter.h"

/** The decoder of one source of pictures, used by one thread at a time. It sets itself up at the first packet. */
struct H264DecoderState {
    ffmpeg::CodecPtr pCodec;
    ffmpeg::PacketPtr pPacket;
    ffmpeg::FramePtr pDecoded;
    ffmpeg::FramePtr pConverted;
    PixelConverter converter;
};

/**
 * Decodes one packet, which needs no padding. True when it completed a picture: `output` then holds that picture
 * in blue, green, red at `nWidth` x `nHeight`, whatever size and pixel format the stream has. Otherwise `output`
 * is untouched.
 */
bool decodeH264ToBgr(H264DecoderState& state, std::span<const uint8_t> packet, std::span<uint8_t> output, int nWidth,
                     int nHeight);
