#pragma once

#include <cstdint>
#include <span>

#include "platform/Ffmpeg.h"

/**
 * A frame with its own pixels; null when there is no memory or the size is absurd. Its rows are padded, as
 * FFmpeg's vector code needs: that code reads and writes past a row's end, so it never gets a caller's buffer.
 */
ffmpeg::FramePtr makeFrame(AVPixelFormat format, int nWidth, int nHeight);

/** Three bytes for each pixel; 0 for a size without pixels. */
size_t bgrPictureBytes(int nWidth, int nHeight);
/** Whether `picture` has room for that many pixels, and there is at least one. */
bool holdsBgrPicture(std::span<const uint8_t> picture, int nWidth, int nHeight);

/** Converts frames to another size and pixel format. It is set up anew only when the kind of frame changes. */
class PixelConverter {
public:
    bool convert(const AVFrame& source, AVFrame& target);

private:
    struct Layout {
        explicit Layout(const AVFrame& frame);
        Layout() = default;
        bool operator==(const Layout&) const = default;

        int nWidth = 0;
        int nHeight = 0;
        AVPixelFormat format = AV_PIX_FMT_NONE;
        AVColorSpace colourSpace = AVCOL_SPC_UNSPECIFIED;
        bool bFullRange = false;
    };

    bool setUp(const Layout& from, const Layout& to);

    Layout m_from;
    Layout m_to;
    ffmpeg::ScalerPtr m_pScaler;
};
