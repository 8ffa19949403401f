#pragma once

#include "platform/WindowSurface.h"

/** Keeps the latest picture of one size and paints it into one window. Used by one thread at a time. */
class HwndShower {
public:
    HwndShower(int nWidth, int nHeight) : m_nWidth(nWidth), m_nHeight(nHeight) {}

    void attachWindow(WindowHandle hWindow);
    /** Blue, green, red, rows from the top. A picture of another size is ignored. */
    void setImage(std::span<const uint8_t> picture);
    /** Whether the picture was painted. */
    bool draw();

private:
    int m_nWidth;
    int m_nHeight;
    TrackedBuffer<uint8_t> m_picture;
    Tracked<WindowSurface> m_pSurface;
};

/** The painter as its users make it: attached to its window from the start. */
class HwndShowerMin : public HwndShower {
public:
    HwndShowerMin(int nWidth, int nHeight, WindowHandle hWindow) : HwndShower(nWidth, nHeight) {
        attachWindow(hWindow);
    }
};
