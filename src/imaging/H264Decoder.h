#pragma once

#include <cstdint>
#include <span>

#include "imaging/PixelConverter.h"

/** The decoder of one source of pictures, used by one thread at a time. It sets itself up at the first packet. */
struct H264DecoderState {
    ffmpeg::CodecPtr pCodec;
    ffmpeg::PacketPtr pPacket;
    ffmpeg::FramePtr pDecoded;
    /** The last picture that was completed, in the stream's own format. */
    ffmpeg::FramePtr pLatest;
    ffmpeg::FramePtr pConverted;
    PixelConverter converter;
};

/** Decodes one packet, which needs no padding. True when it completed a picture. */
bool decodeH264(H264DecoderState& state, std::span<const uint8_t> packet);

/**
 * The last completed picture in blue, green, red at `nWidth` x `nHeight`, whatever size and pixel format the stream
 * has; empty when there is none. Each call makes it anew in the same memory, so the caller may draw in it.
 */
std::span<uint8_t> latestBgrPicture(H264DecoderState& state, int nWidth, int nHeight);

/** Both steps into the caller's buffer. True when the packet completed a picture; otherwise `output` is untouched. */
bool decodeH264ToBgr(H264DecoderState& state, std::span<const uint8_t> packet, std::span<uint8_t> output, int nWidth,
                     int nHeight);
