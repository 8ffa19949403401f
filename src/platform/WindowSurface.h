#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/XConnection.h"
#include "runtime/Tracked.h"

/** An X window id, carried in a pointer-wide value. Null names no window. */
using WindowHandle = void*;

/** Paints into one window of the application. Used by one thread at a time. */
class WindowSurface {
public:
    /** Rows from the top without padding, each pixel blue, green, red. */
    struct Picture {
        std::span<const uint8_t> bytes;
        int nWidth = 0;
        int nHeight = 0;
    };

    explicit WindowSurface(WindowHandle hWindow);

    /**
     * Stretches the picture over the whole window as large as it is now, nearest neighbour. False when there is no
     * display, no such window or no answer from the server, or when the window has a palette instead of true colours.
     */
    bool paint(const Picture& picture);

private:
    /** How the server wants the window's pixels. */
    struct PixelFormat {
        /** For each level of blue, green and red its share of a pixel, in the server's byte order. */
        std::array<std::array<uint32_t, 256>, 3> aShares{};
        size_t nPixelBytes = 0;
        size_t nRowAlignment = 0;
    };

    bool setUp(uint8_t nDepth);
    bool sendPicture(const Picture& picture, const xcb_get_geometry_reply_t& window);
    void stretchRow(const uint8_t* pSource, uint8_t* pTarget) const;

    XConnection m_connection;
    xcb_window_t m_nWindow = XCB_NONE;
    xcb_gcontext_t m_nGraphicsContext = XCB_NONE;  // the server frees it with the connection
    PixelFormat m_format;
    /** For each column of the window, where its pixel lies in a row of the picture. */
    TrackedBuffer<uint32_t> m_columnOffsets;
    TrackedBuffer<uint8_t> m_strip;
};
