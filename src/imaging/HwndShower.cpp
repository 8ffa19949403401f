/*
 * Copies each picture into a buffer of its own, so that painting does not depend on the caller's
 * memory; without a window, `draw` returns false and paints nothing.
 */
#include "imaging/HwndShower.h"

#include "imaging/PixelConverter.h"

void HwndShower::attachWindow(WindowHandle hWindow) {
    m_pSurface = hWindow != nullptr ? makeTracked<WindowSurface>(here(), hWindow) : nullptr;
}

void HwndShower::setImage(std::span<const uint8_t> picture) {
    if (picture.size() != bgrPictureBytes(m_nWidth, m_nHeight)) {
        return;
    }
    if (m_picture.empty()) {
        m_picture = TrackedBuffer<uint8_t>::uninitialised(picture.size());
    }
    std::copy(picture.begin(), picture.end(), m_picture.begin());
}

bool HwndShower::draw() {
    return m_pSurface && m_pSurface->paint({m_picture, m_nWidth, m_nHeight});
}
