#pragma once

#include <xcb/xcb.h>

#include <cstdint>

namespace support {

/** An application's window on the server that DISPLAY names. It starts out filled with `kBackground`. */
class XWindow {
public:
    static constexpr uint32_t kBackground = 0x1234;

    /** `nLeft` places it beside other windows: pixels that are covered cannot be read. */
    XWindow(int nWidth, int nHeight, int nLeft = 0);
    XWindow(const XWindow&) = delete;
    XWindow& operator=(const XWindow&) = delete;
    ~XWindow() { xcb_disconnect(m_pConnection); }

    /** The id as the library takes it. */
    void* handle() const;
    void resize(int nWidth, int nHeight);
    void destroy();
    /** 0xRRGGBB on a screen of depth 24. */
    uint32_t pixel(int nX, int nY) const;

private:
    void await(xcb_void_cookie_t request) const;

    xcb_connection_t* m_pConnection = xcb_connect(nullptr, nullptr);
    xcb_window_t m_nWindow = xcb_generate_id(m_pConnection);
};

}  // namespace support
