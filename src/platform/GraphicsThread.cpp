#include "platform/GraphicsThread.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

#include "runtime/Immortal.h"
#include "runtime/Log.h"
#include "runtime/SigPipeGuard.h"
#include "runtime/Thread.h"

namespace {

/** How long `exit` waits for a job that is still connecting, and how much longer for one that uses the driver. */
constexpr std::chrono::seconds kExitWaitForServer{1};
constexpr std::chrono::seconds kExitWaitForDriver{60};

struct State {
    std::mutex mtxJobs;
    std::condition_variable changed;
    std::deque<std::function<void()>> jobs;
    bool bBusy = false;
    bool bClosed = false;
    bool bDriverInUse = false;
    std::optional<Thread> thread;
};

State& state() {
    static Immortal<State> instance;
    return *instance;
}

/** The process in which the thread runs: a forked child has no job to wait for. */
std::atomic<pid_t> g_nProcess = 0;
std::atomic<XErrorHandler> g_fnHostErrorHandler = nullptr;
std::atomic<XIOErrorHandler> g_fnHostIoErrorHandler = nullptr;
thread_local bool t_bOnGraphicsThread = false;
thread_local bool t_bDriverJustLoaded = false;

void closeForExit() {
    if (g_nProcess != getpid() || t_bOnGraphicsThread) {
        return;
    }
    std::unique_lock lock(state().mtxJobs);
    if (std::exchange(state().bClosed, true)) {
        return;
    }
    const auto isIdle = [] { return !state().bBusy; };
    if (!state().changed.wait_for(lock, kExitWaitForServer, isIdle) && state().bDriverInUse) {
        state().changed.wait_for(lock, kExitWaitForDriver, isIdle);
    }
}

/**
 * Exit handlers run in the reverse order of their registration, and the driver registers its own while it loads,
 * so none of ours can come first during that time. The exiting thread's own variables, though, are destroyed before
 * any handler runs. This one belongs to the thread that loads the library, nearly always the main thread.
 */
struct MainThreadExitWatch {
    ~MainThreadExitWatch() {
        if (gettid() == getpid()) {
            closeForExit();
        }
    }
};

[[gnu::constructor]] void watchMainThread() {
    thread_local const MainThreadExitWatch watch;
}

int onProtocolError(Display* pDisplay, XErrorEvent* pError) {
    const XErrorHandler fnHost = g_fnHostErrorHandler;
    return t_bOnGraphicsThread || fnHost == nullptr ? 0 : fnHost(pDisplay, pError);
}

/** Xlib exits when this returns, so the graphics thread stays here for good. */
int onBrokenConnection(Display* pDisplay) {
    if (!t_bOnGraphicsThread) {
        const XIOErrorHandler fnHost = g_fnHostIoErrorHandler;
        return fnHost == nullptr ? 0 : fnHost(pDisplay);
    }
    // Xlib has locked the display for this call, and the GLX library locks it once more at exit.
    XUnlockDisplay(pDisplay);
    logError("The connection to the display is broken, no more overlays are drawn");
    std::unique_lock lock(state().mtxJobs);
    state().bClosed = true;
    state().bBusy = false;
    state().changed.notify_all();
    for (;;) {
        state().changed.wait(lock);
    }
}

std::function<void()> nextJob() {
    std::unique_lock lock(state().mtxJobs);
    state().bBusy = false;
    state().changed.notify_all();
    state().changed.wait(lock, [] { return !state().jobs.empty() && !state().bClosed; });
    state().bBusy = true;
    std::function<void()> fnJob = std::move(state().jobs.front());
    state().jobs.pop_front();
    return fnJob;
}

[[noreturn]] void runJobs() {
    const SigPipeGuard sigPipeGuard;
    t_bOnGraphicsThread = true;
    g_fnHostErrorHandler = XSetErrorHandler(onProtocolError);
    g_fnHostIoErrorHandler = XSetIOErrorHandler(onBrokenConnection);
    for (;;) {
        runGuarded("GraphicsThread", nextJob());
        // The driver registers further handlers when it first draws.
        if (std::exchange(t_bDriverJustLoaded, false)) {
            std::atexit(closeForExit);
        }
    }
}

}  // namespace

bool GraphicsThread::post(std::function<void()> fnJob) {
    const char* szDisplay = std::getenv("DISPLAY");
    const std::lock_guard lock(state().mtxJobs);
    if (state().bClosed) {
        return false;
    }
    if (!state().thread) {
        if (szDisplay == nullptr || *szDisplay == '\0') {
            return false;
        }
        g_nProcess = getpid();
        state().thread.emplace("vantrel-gl", runJobs);
        std::atexit(closeForExit);
    }
    state().jobs.push_back(std::move(fnJob));
    state().changed.notify_all();
    return true;
}

bool GraphicsThread::mayLoadDriver() {
    const std::lock_guard lock(state().mtxJobs);
    state().bDriverInUse = true;
    return !state().bClosed;
}

void GraphicsThread::noteDriverLoaded() {
    t_bDriverJustLoaded = true;
    std::atexit(closeForExit);
}
