// The graphics thread lasts as long as its process, so each test runs in a process of its own.

#include "platform/GraphicsThread.h"

#include <gtest/gtest.h>

#include <atomic>

#include "support/FreshProcess.h"
#include "support/Support.h"
#include "support/XServer.h"

// After GoogleTest, which uses names that Xlib defines as macros.
#include <GL/glx.h>

namespace {

void causeProtocolError() {
    Display* pDisplay = XOpenDisplay(nullptr);
    XMapWindow(pDisplay, None);
    XCloseDisplay(pDisplay);
}

TEST(GraphicsThread, SwallowsItsOwnProtocolErrorsAndLeavesTheHostTheRest) {
    support::expectInFreshProcess([] {
        const support::XServer server;
        static std::atomic<int> nSeenByHost = 0;
        XSetErrorHandler([](Display*, XErrorEvent*) { return ++nSeenByHost; });

        std::atomic<bool> bDone = false;
        ASSERT_TRUE(GraphicsThread::post([&] {
            causeProtocolError();
            bDone = true;
        }));
        ASSERT_TRUE(support::waitUntil([&] { return bDone.load(); }));
        EXPECT_EQ(nSeenByHost, 0);
        causeProtocolError();
        EXPECT_EQ(nSeenByHost, 1);
    });
}

TEST(GraphicsThread, ABrokenConnectionEndsTheJobsButNotTheProcess) {
    support::expectInFreshProcess([] {
        support::XServer server;
        ASSERT_TRUE(GraphicsThread::post([&] {
            Display* pDisplay = XOpenDisplay(nullptr);
            glXQueryExtensionsString(pDisplay, 0);  // GLX comes back to this display at exit.
            server.kill();
            XSync(pDisplay, False);
        }));
        EXPECT_TRUE(support::waitUntil([] { return !GraphicsThread::post([] {}); }));
        EXPECT_EQ(support::countInLog("The connection to the display is broken"), 1);
    });
}

}  // namespace
