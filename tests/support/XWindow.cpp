/*
 * Drives one window over an xcb connection of its own: the constructor creates and maps it, and
 * later calls resize it, destroy it or read a pixel. Requests that change the window go through
 * `await`, so the server has processed each of them, or the method has thrown, before it returns.
 */
#include "support/XWindow.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace support {

XWindow::XWindow(int nWidth, int nHeight, int nLeft) {
    // `xcb_connect` reports failure through the connection's error state, not by a null pointer.
    if (xcb_connection_has_error(m_pConnection) != 0) {
        throw std::runtime_error("no X server");
    }
    const xcb_window_t nRoot = xcb_setup_roots_iterator(xcb_get_setup(m_pConnection)).data->root;
    await(xcb_create_window_checked(m_pConnection, XCB_COPY_FROM_PARENT, m_nWindow, nRoot, nLeft, 0, nWidth, nHeight, 0,
                                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL,
                                    &kBackground));
    await(xcb_map_window_checked(m_pConnection, m_nWindow));
}

void* XWindow::handle() const {
    return std::bit_cast<void*>(uintptr_t{m_nWindow});
}

void XWindow::resize(int nWidth, int nHeight) {
    const int32_t aSize[] = {nWidth, nHeight};
    await(xcb_configure_window_checked(m_pConnection, m_nWindow, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                                       aSize));
}

void XWindow::destroy() {
    await(xcb_destroy_window_checked(m_pConnection, m_nWindow));
}

uint32_t XWindow::pixel(int nX, int nY) const {
    const auto request = xcb_get_image(m_pConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_nWindow, nX, nY, 1, 1, UINT32_MAX);
    const std::unique_ptr<xcb_get_image_reply_t, void (*)(void*)> pImage(
        xcb_get_image_reply(m_pConnection, request, nullptr), std::free);
    if (!pImage) {
        throw std::runtime_error("the pixel cannot be read");
    }
    uint32_t nPixel = 0;
    std::memcpy(&nPixel, xcb_get_image_data(pImage.get()), sizeof nPixel);
    // Depth 24 gives a shift of 8 and the mask 0x00FFFFFF, which clears the padding byte above the
    // colour.
    return nPixel & (UINT32_MAX >> (32 - pImage->depth));
}

void XWindow::await(xcb_void_cookie_t request) const {
    // Waits for the server's verdict on a checked request. The error, if there is one, belongs to
    // the caller.
    if (xcb_generic_error_t* pError = xcb_request_check(m_pConnection, request)) {
        std::free(pError);
        throw std::runtime_error("the X server refused a request");
    }
}

}  // namespace support
