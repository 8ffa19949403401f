#pragma once

// Owners for FFmpeg's objects. FFmpeg's process-wide settings, its log level among them, belong to the host
// application and are never changed. A folder that includes this header links PkgConfig::FFMPEG.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <memory>

namespace ffmpeg {

struct Free {
    void operator()(AVCodecContext* pCodec) const { avcodec_free_context(&pCodec); }
    void operator()(AVFrame* pFrame) const { av_frame_free(&pFrame); }
    void operator()(AVPacket* pPacket) const { av_packet_free(&pPacket); }
    void operator()(SwsContext* pScaler) const { sws_freeContext(pScaler); }
};

struct CloseInput {
    void operator()(AVFormatContext* pInput) const { avformat_close_input(&pInput); }
};

struct CloseOutput {
    void operator()(AVFormatContext* pOutput) const {
        avio_closep(&pOutput->pb);
        avformat_free_context(pOutput);
    }
};

using CodecPtr = std::unique_ptr<AVCodecContext, Free>;
using FramePtr = std::unique_ptr<AVFrame, Free>;
using PacketPtr = std::unique_ptr<AVPacket, Free>;
using ScalerPtr = std::unique_ptr<SwsContext, Free>;
using InputPtr = std::unique_ptr<AVFormatContext, CloseInput>;
using OutputPtr = std::unique_ptr<AVFormatContext, CloseOutput>;

/** A codec context that keeps its complaints, several for each damaged packet, off the host's standard error. */
inline CodecPtr makeQuietCodec(const AVCodec& codec) {
    CodecPtr pCodec(avcodec_alloc_context3(&codec));
    if (pCodec) {
        pCodec->log_level_offset = AV_LOG_DEBUG - AV_LOG_FATAL;
    }
    return pCodec;
}

}  // namespace ffmpeg
