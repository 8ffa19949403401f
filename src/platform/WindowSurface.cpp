/*
 * Stretches a blue-green-red picture to the current size of an X window and sends it in strips.
 * Each `paint` first asks for the window's geometry, which also shows whether it still exists. The
 * first answer leads to `setUp`, which builds tables that turn colour levels into pixel bits.
 * `sendPicture` then works out the column offsets once, has `stretchRow` fill each strip and puts
 * it into the window. A closing round trip makes sure that the server has dealt with all strips
 * before errors are collected.
 */
#include "platform/WindowSurface.h"

#include <endian.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "runtime/SigPipeGuard.h"

namespace {

constexpr size_t kSourcePixelBytes = 3;
constexpr uint32_t kMaxLevel = 255;
constexpr int kPixelBits = 32;

// A visual id does not tell its screen or depth, so all of them are walked.
const xcb_visualtype_t* findVisual(const xcb_setup_t& setup, xcb_visualid_t nVisual) {
    for (auto screens = xcb_setup_roots_iterator(&setup); screens.rem > 0; xcb_screen_next(&screens)) {
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem > 0; xcb_depth_next(&depths)) {
            for (const xcb_visualtype_t& visual : std::span(xcb_depth_visuals(depths.data), depths.data->visuals_len)) {
                if (visual.visual_id == nVisual) {
                    return &visual;
                }
            }
        }
    }
    return nullptr;
}

const xcb_format_t* findFormat(const xcb_setup_t& setup, uint8_t nDepth) {
    for (const xcb_format_t& format : std::span(xcb_setup_pixmap_formats(&setup), setup.pixmap_formats_len)) {
        if (format.depth == nDepth) {
            return &format;
        }
    }
    return nullptr;
}

/** A level of 0 to 255 in the bits of the mask. */
uint32_t scaleToMask(uint32_t nLevel, uint32_t nMask) {
    // For an empty mask `countr_zero` gives 32, and shifting a 32-bit value that far is undefined.
    // The remainder makes it 0, and the share becomes 0.
    const int nShift = std::countr_zero(nMask) % kPixelBits;
    // Rounds to the nearest step: for the mask 0x07E0 the shift is 5 and the top value 63, so
    // level 128 gives (63 * 128 + 127) / 255 = 32, stored as 0x0400. The product is 64 bits wide
    // because a broad mask times 255 would overflow 32.
    return static_cast<uint32_t>((uint64_t{nMask >> nShift} * nLevel + kMaxLevel / 2) / kMaxLevel) << nShift;
}

/** The picture's row or column that lies under the centre of the window's. */
size_t nearest(size_t nIndex, size_t nWindowSize, size_t nPictureSize) {
    // A window of 4 over a picture of 2 gives 0, 0, 1, 1. For an index below the window's size the
    // result stays below the picture's.
    return (2 * nIndex + 1) * nPictureSize / (2 * nWindowSize);
}

template <class T>
void setSize(TrackedBuffer<T>& buffer, size_t nCount) {
    // Keeps the allocation from picture to picture while the window's size stays the same. A new
    // buffer does not take over the old contents, so callers have to fill it afterwards.
    if (buffer.size() != nCount) {
        buffer = TrackedBuffer<T>(nCount);
    }
}

}  // namespace

WindowSurface::WindowSurface(WindowHandle hWindow) {
    // A value too wide for an X id leaves `m_nWindow` at XCB_NONE, and `paint` then returns false.
    if (const auto nId = reinterpret_cast<uintptr_t>(hWindow); std::in_range<xcb_window_t>(nId)) {
        m_nWindow = static_cast<xcb_window_t>(nId);
    }
}

bool WindowSurface::paint(const Picture& picture) {
    const SigPipeGuard guard;
    xcb_connection_t* pConnection = m_connection.get();
    if (m_nWindow == XCB_NONE || picture.bytes.empty() || !m_connection.isOpen() || m_connection.isStalled()) {
        return false;
    }
    // The graphics context doubles as the mark of a finished `setUp`, which creates it last; a
    // failed set-up is therefore tried again by the next call.
    const bool bSetUp = m_nGraphicsContext != XCB_NONE;
    const auto pWindow = m_connection.await<xcb_get_geometry_reply_t>(xcb_get_geometry(pConnection, m_nWindow));
    if (!pWindow && bSetUp && m_connection.wasRefused()) {
        // It was destroyed, and its id may pass to somebody else's window. An answer that merely came late, even
        // just after the time limit, says nothing of the sort.
        m_nWindow = XCB_NONE;
    }
    if (!pWindow || (!bSetUp && !setUp(pWindow->depth))) {
        return false;
    }
    const bool bSent = sendPicture(picture, *pWindow);
    // Any request with a reply tells when the server has painted, or has said why not.
    const bool bDone = m_connection.await<xcb_get_input_focus_reply_t>(xcb_get_input_focus(pConnection)) != nullptr;
    // `takeErrors` stands first so that it runs even when sending failed; behind `bSent` it would
    // be skipped.
    return !m_connection.takeErrors() && bSent && bDone;
}

bool WindowSurface::setUp(uint8_t nDepth) {
    xcb_connection_t* pConnection = m_connection.get();
    const auto pAttributes =
        m_connection.await<xcb_get_window_attributes_reply_t>(xcb_get_window_attributes(pConnection, m_nWindow));
    if (!pAttributes) {
        return false;
    }
    const xcb_setup_t& setup = *xcb_get_setup(pConnection);
    const xcb_visualtype_t* pVisual = findVisual(setup, pAttributes->visual);
    const xcb_format_t* pFormat = findFormat(setup, nDepth);
    // The visual classes below TrueColor are the grey and palette ones; TrueColor and DirectColor
    // pass. Fewer than 8 bits per pixel would make `nPixelBytes` 0.
    if (pVisual == nullptr || pVisual->_class < XCB_VISUAL_CLASS_TRUE_COLOR || pFormat == nullptr ||
        pFormat->bits_per_pixel < 8) {
        return false;
    }

    // In the byte order of the source pixels, so that one index serves masks, tables and picture.
    // With 8 bits per colour, depth 32 leaves 0xFF000000 for `nOpaque`, and depth 24 leaves 0.
    const uint32_t aMasks[] = {pVisual->blue_mask, pVisual->green_mask, pVisual->red_mask};
    // A window with an alpha channel has it in the remaining bits.
    const uint32_t nOpaque = (UINT32_MAX >> (kPixelBits - nDepth)) & ~(aMasks[0] | aMasks[1] | aMasks[2]);
    for (size_t nColour = 0; nColour < kSourcePixelBytes; ++nColour) {
        for (uint32_t nLevel = 0; nLevel <= kMaxLevel; ++nLevel) {
            // The opaque bits may sit in all three shares, since `stretchRow` joins them with OR.
            const uint32_t nShare = scaleToMask(nLevel, aMasks[nColour]) | nOpaque;
            // Stored as the bytes must lie in memory, ready to be copied. For a big-endian server
            // a 16-bit pixel is first moved up by 16 bits, so that its two bytes come first in the
            // word.
            m_format.aShares[nColour][nLevel] = setup.image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST
                                                    ? htole32(nShare)
                                                    : htobe32(nShare << (kPixelBits - pFormat->bits_per_pixel));
        }
    }
    m_format.nPixelBytes = pFormat->bits_per_pixel / 8;
    m_format.nRowAlignment = pFormat->scanline_pad / 8;

    m_nGraphicsContext = xcb_generate_id(pConnection);
    xcb_create_gc(pConnection, m_nGraphicsContext, m_nWindow, 0, nullptr);
    return true;
}

bool WindowSurface::sendPicture(const Picture& picture, const xcb_get_geometry_reply_t& window) {
    setSize(m_columnOffsets, window.width);
    for (size_t nX = 0; nX < window.width; ++nX) {
        m_columnOffsets[nX] = nearest(nX, window.width, picture.nWidth) * kSourcePixelBytes;
    }
    const size_t nAlignment = m_format.nRowAlignment;
    // Rounded up to the server's alignment: 5 pixels of 3 bytes are 15, which become 16 at an
    // alignment of 4.
    const size_t nRowBytes = (window.width * m_format.nPixelBytes + nAlignment - 1) / nAlignment * nAlignment;
    // At least one row, even when a single row exceeds the request size; with 0 the loop below
    // would never advance.
    const size_t nStripRows = std::max<size_t>(XConnection::kMaxRequestBytes / nRowBytes, 1);
    // `stretchRow` stores whole words, also where a pixel is smaller.
    setSize(m_strip, nStripRows * nRowBytes + sizeof(uint32_t));

    for (size_t nTop = 0; nTop < window.height; nTop += nStripRows) {
        // The last strip may be shorter: a height of 100 in strips of 40 goes out as 40, 40 and
        // 20.
        const size_t nRows = std::min(nStripRows, window.height - nTop);
        for (size_t nRow = 0; nRow < nRows; ++nRow) {
            const size_t nSourceRow = nearest(nTop + nRow, window.height, picture.nHeight);
            stretchRow(&picture.bytes[nSourceRow * picture.nWidth * kSourcePixelBytes], &m_strip[nRow * nRowBytes]);
        }
        // Giving up here can leave the window partly painted, as earlier strips are already on
        // their way.
        if (!m_connection.waitForRoom()) {
            return false;
        }
        xcb_put_image(m_connection.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, m_nWindow, m_nGraphicsContext, window.width, nRows,
                      0, nTop, 0, window.depth, nRows * nRowBytes, m_strip.data());
    }
    return true;
}

void WindowSurface::stretchRow(const uint8_t* pSource, uint8_t* pTarget) const {
    const auto& [aBlue, aGreen, aRed] = m_format.aShares;
    const size_t nPixelBytes = m_format.nPixelBytes;
    for (const uint32_t nOffset : m_columnOffsets) {
        const uint8_t* pPixel = pSource + nOffset;
        const uint32_t nPixel = aBlue[pPixel[0]] | aGreen[pPixel[1]] | aRed[pPixel[2]];
        // With 3-byte pixels the fourth byte falls into the next pixel's place and is overwritten
        // in the next round. Pixels and rows therefore have to be written in rising order.
        std::memcpy(pTarget, &nPixel, sizeof nPixel);
        pTarget += nPixelBytes;
    }
}
