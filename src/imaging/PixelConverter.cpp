/*
 * Converts video frames between sizes and pixel formats with FFmpeg's software scaler, and
 * provides the frames and size checks that go with it. `convert` reduces both frames to a
 * `Layout`, and `setUp` builds a new scaler only if one of the layouts differs from the last.
 * Since the scaler is kept between calls, one converter must not be used by two threads at once.
 */
#include "imaging/PixelConverter.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <utility>

#include "imaging/Palettes.h"

namespace {

// The scaler prints a warning for the full-range formats; it wants the range given apart.
constexpr std::pair<AVPixelFormat, AVPixelFormat> kFullRangeFormats[] = {
    {AV_PIX_FMT_YUVJ420P, AV_PIX_FMT_YUV420P},
    {AV_PIX_FMT_YUVJ422P, AV_PIX_FMT_YUV422P},
    {AV_PIX_FMT_YUVJ444P, AV_PIX_FMT_YUV444P},
};

constexpr int kNeutralBrightness = 0;
// The scaler takes contrast and saturation as 16.16 fixed-point numbers, so this is 1.0.
constexpr int kUnitGain = 1 << 16;

}  // namespace

ffmpeg::FramePtr makeFrame(AVPixelFormat format, int nWidth, int nHeight) {
    ffmpeg::FramePtr pFrame(av_frame_alloc());
    if (!pFrame) {
        return nullptr;
    }
    // `av_frame_get_buffer` works out the planes from these three fields, so they must be set
    // before it. Its alignment of 0 lets FFmpeg choose one that suits the processor.
    pFrame->format = format;
    pFrame->width = nWidth;
    pFrame->height = nHeight;
    return av_frame_get_buffer(pFrame.get(), 0) < 0 ? nullptr : std::move(pFrame);
}

size_t bgrPictureBytes(int nWidth, int nHeight) {
    // `kBytesPerPixel` comes first so that the whole product is computed as `size_t` and not as
    // `int`.
    return nWidth > 0 && nHeight > 0 ? kBytesPerPixel * nWidth * nHeight : 0;
}

bool holdsBgrPicture(std::span<const uint8_t> picture, int nWidth, int nHeight) {
    const size_t nNeeded = bgrPictureBytes(nWidth, nHeight);
    // Without the first test an empty buffer would pass for a size without pixels, as 0 >= 0.
    return nNeeded > 0 && picture.size() >= nNeeded;
}

PixelConverter::Layout::Layout(const AVFrame& frame)
    : nWidth(frame.width),
      nHeight(frame.height),
      format(static_cast<AVPixelFormat>(frame.format)),
      colourSpace(frame.colorspace),
      bFullRange(frame.color_range == AVCOL_RANGE_JPEG) {
    // After this a YUVJ420P frame equals a YUV420P frame marked as full range, so switching
    // between the two does not rebuild the scaler.
    for (const auto& [fullRange, plain] : kFullRangeFormats) {
        if (format == fullRange) {
            format = plain;
            bFullRange = true;
        }
    }
}

bool PixelConverter::convert(const AVFrame& source, AVFrame& target) {
    return setUp(Layout(source), Layout(target)) &&
           sws_scale(m_pScaler.get(), source.data, source.linesize, 0, source.height, target.data, target.linesize) > 0;
}

bool PixelConverter::setUp(const Layout& from, const Layout& to) {
    if (m_pScaler && from == m_from && to == m_to) {
        return true;
    }
    ffmpeg::ScalerPtr pScaler(sws_alloc_context());
    if (!pScaler) {
        return false;
    }
    // A target's range counts only when it is set before the scaler is initialised, which `sws_getContext` cannot do.
    const std::pair<const char*, int> aOptions[] = {
        {"srcw", from.nWidth},          {"srch", from.nHeight},
        {"src_format", from.format},    {"dstw", to.nWidth},
        {"dsth", to.nHeight},           {"dst_format", to.format},
        {"src_range", from.bFullRange}, {"dst_range", to.bFullRange},
        {"sws_flags", SWS_BILINEAR},
    };
    for (const auto& [szName, nValue] : aOptions) {
        av_opt_set_int(pScaler.get(), szName, nValue, 0);
    }
    if (sws_init_context(pScaler.get(), nullptr, nullptr) < 0 ||
        sws_setColorspaceDetails(pScaler.get(), sws_getCoefficients(from.colourSpace), from.bFullRange,
                                 sws_getCoefficients(to.colourSpace), to.bFullRange, kNeutralBrightness, kUnitGain,
                                 kUnitGain) < 0) {
        return false;
    }
    // Stored only once all has succeeded. After a failure the old scaler still matches the old
    // layouts, and the next call with the new ones tries again.
    m_from = from;
    m_to = to;
    m_pScaler = std::move(pScaler);
    return true;
}
