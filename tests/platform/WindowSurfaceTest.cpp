/*
 * Paints a picture of six pixels into windows of a private X server and reads single window pixels
 * back. XServer has to exist before the window and the surface, as both need its display. The
 * first two tests check scaling and pixel formats; the others take away the window, the display or
 * the server, and expect paint to return false while the process lives on.
 */
#include "platform/WindowSurface.h"

#include <gmock/gmock.h>

#include <bit>
#include <thread>

#include "support/Support.h"
#include "support/XServer.h"
#include "support/XWindow.h"

namespace {

using support::XServer;
using support::XWindow;
using testing::ElementsAre;

// Red, green and blue above white, black and one colour with three different levels.
constexpr uint8_t kBytes[] = {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 0, 0, 0, 0x20, 0x80, 0xC0};
// Three pixels by two, top row first, each with blue first: the bytes 0x20, 0x80, 0xC0 at the
// bottom right read back as 0xC08020.
constexpr WindowSurface::Picture kPicture{kBytes, 3, 2};

std::vector<uint32_t> pixels(const XWindow& window, std::initializer_list<std::pair<int, int>> points) {
    std::vector<uint32_t> vecPixels;
    for (const auto& [nX, nY] : points) {
        vecPixels.push_back(window.pixel(nX, nY));
    }
    return vecPixels;
}

/** On a busy machine the server may be too late for one painting. */
bool paints(WindowSurface& surface) {
    return support::waitUntil([&] { return surface.paint(kPicture); });
}

TEST(WindowSurface, StretchesUprightOverTheWholeWindowAndFollowsAResize) {
    const XServer server;
    XWindow window(6, 4);
    WindowSurface surface(window.handle());

    ASSERT_TRUE(paints(surface));
    EXPECT_THAT(pixels(window, {{0, 0}, {1, 1}, {2, 1}, {3, 0}, {4, 0}, {1, 2}, {2, 2}, {5, 3}}),
                ElementsAre(0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0xC08020));

    // Each picture pixel now covers 401 by 500 window pixels. The points lie on both sides of
    // these edges: column 400 is the last red one and 401 the first green one, row 499 is the last
    // of the upper half.
    window.resize(1203, 1000);  // many requests' worth
    ASSERT_TRUE(paints(surface));
    EXPECT_THAT(pixels(window, {{400, 499}, {401, 499}, {1202, 0}, {400, 500}, {801, 999}, {802, 999}, {1202, 999}}),
                ElementsAre(0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0xC08020, 0xC08020));

    // The centre of the window pixel decides: (0 + 0.5) * 3 / 1 = 1.5 falls into the middle
    // column, green above black. Its left edge would pick red and white.
    window.resize(1, 2);
    ASSERT_TRUE(paints(surface));
    EXPECT_THAT(pixels(window, {{0, 0}, {0, 1}}), ElementsAre(0x00FF00, 0x000000));
}

TEST(WindowSurface, UsesThePixelFormatOfTheScreen) {
    // Levels are scaled and rounded, not just shifted. At 16 bits, red 0xC0 becomes 192 * 31 / 255
    // = 23.3, so 23, where a shift by three would give 24. At 30 bits it becomes 770, or 0x302.
    const std::pair<int, std::vector<uint32_t>> aCases[] = {
        {16, {0xF800, 0x07E0, 0x001F, 0xFFFF, 0xBC04}},
        {30, {0x3FF00000, 0x000FFC00, 0x000003FF, 0x3FFFFFFF, 0x30280880}},
    };
    for (const auto& [nDepth, vecExpected] : aCases) {
        const XServer server({}, nDepth);
        const XWindow window(3, 2);  // at 16 bits its rows need padding
        WindowSurface surface(window.handle());
        ASSERT_TRUE(paints(surface));
        EXPECT_EQ(pixels(window, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}}), vecExpected) << nDepth;
    }
}

TEST(WindowSurface, PaintsNothingWithoutADisplayOrAWindow) {
    // This has to come before the server is started, while there is no display.
    EXPECT_FALSE(WindowSurface(std::bit_cast<void*>(uintptr_t{0x200001})).paint(kPicture));

    XServer server;
    XWindow window(6, 4);
    const auto nId = reinterpret_cast<uintptr_t>(window.handle());
    // X window ids have 32 bits. The last value differs from the real id only in bit 40, so
    // cutting it down to 32 bits would paint the real window, which the background check below
    // would notice.
    for (const uintptr_t nWrongId : {uintptr_t{0}, nId + 1, nId | uintptr_t{1} << 40}) {
        EXPECT_FALSE(WindowSurface(std::bit_cast<void*>(nWrongId)).paint(kPicture));
    }
    EXPECT_EQ(window.pixel(0, 0), XWindow::kBackground);

    WindowSurface surface(window.handle());
    ASSERT_TRUE(paints(surface));
    window.destroy();
    EXPECT_FALSE(surface.paint(kPicture));
}

TEST(WindowSurface, OutlastsAServerThatFreezesOrDiesDuringAPainting) {
    XServer server;
    // Large enough for a painting to take a while, so that a fault can strike in the middle of
    // one.
    const XWindow window(1280, 1024);
    WindowSurface surface(window.handle());
    // Starts from a painting that works, then paints on until the fault makes one fail. The thread
    // is joined on return, so the fault has surely happened by then. Since this begins with a
    // successful painting, the second call also proves that the surface recovers after the freeze.
    const auto paintUntilItFails = [&](const std::function<void()>& fnFault) {
        ASSERT_TRUE(paints(surface));
        const std::jthread fault([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            fnFault();
        });
        while (surface.paint(kPicture)) {
        }
    };

    paintUntilItFails([&] { server.setFrozen(true); });
    for (int i = 0; i < 1000; ++i) {  // would outlast the test if each waited
        EXPECT_FALSE(surface.paint(kPicture));
    }
    server.setFrozen(false);
    paintUntilItFails([&] { server.kill(); });
    EXPECT_FALSE(surface.paint(kPicture));
}

}  // namespace
