/*
 * Decodes each packet into one buffer that is reused, and hands it to the painter only when the
 * packet completed a picture.
 */
#include "imaging/DecodeH264Shower.h"

DecodeH264Shower::DecodeH264Shower(int nWidth, int nHeight, WindowHandle hWindow)
    : m_nWidth(nWidth),
      m_nHeight(nHeight),
      m_picture(bgrPictureBytes(nWidth, nHeight)),
      m_painter(nWidth, nHeight, hWindow) {}

bool DecodeH264Shower::show(std::span<const uint8_t> packet) {
    if (!decodeH264ToBgr(m_decoderState, packet, m_picture, m_nWidth, m_nHeight)) {
        return false;
    }
    m_painter.setImage(m_picture);
    return m_painter.draw();
}
