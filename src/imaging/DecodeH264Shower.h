#pragma once

#include "imaging/H264Decoder.h"
#include "imaging/HwndShower.h"

/** Decodes the packets that the application hands back and paints the pictures. Used by one thread at a time. */
class DecodeH264Shower {
public:
    DecodeH264Shower(int nWidth, int nHeight, WindowHandle hWindow);

    /** Whether the packet completed a picture and that was painted. Otherwise the window keeps its last picture. */
    bool show(std::span<const uint8_t> packet);

private:
    int m_nWidth;
    int m_nHeight;
    H264DecoderState m_decoderState;
    TrackedBuffer<uint8_t> m_picture;
    HwndShowerMin m_painter;
};
