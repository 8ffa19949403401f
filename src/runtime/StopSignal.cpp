#include "runtime/StopSignal.h"

#include <poll.h>
#include <sys/eventfd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace {

timespec timeUntil(Clock::time_point deadline) {
    const auto rest = std::max(deadline - Clock::now(), Clock::duration::zero());
    const auto seconds = std::chrono::floor<std::chrono::seconds>(rest);
    return {seconds.count(), std::chrono::nanoseconds(rest - seconds).count()};
}

}  // namespace

StopSignal::StopSignal() : m_event(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (!m_event.isOpen()) {
        throw std::system_error(errno, std::generic_category(), "eventfd");
    }
}

void StopSignal::set() {
    m_bSet = true;
    eventfd_write(m_event.get(), 1);
}

void StopSignal::reset() {
    eventfd_t nCount = 0;
    eventfd_read(m_event.get(), &nCount);
    m_bSet = false;
}

bool StopSignal::sleepFor(Clock::duration pause) const {
    return sleepUnlessStopped(pause, this);
}

bool sleepUnlessStopped(Clock::duration pause, const StopSignal* pStop) {
    return waitForDescriptor(-1, 0, pause, pStop) != WaitResult::Stopped;
}

WaitResult waitForDescriptor(int nFd, short nEvents, Clock::duration limit, const StopSignal* pStop) {
    const Clock::time_point deadline = Clock::now() + limit;
    // poll passes over negative descriptors.
    pollfd aWatched[] = {{nFd, nEvents, 0}, {pStop != nullptr ? pStop->descriptor() : -1, POLLIN, 0}};
    for (;;) {
        const timespec rest = timeUntil(deadline);
        const int nReady = ppoll(aWatched, std::size(aWatched), &rest, nullptr);
        if (nReady > 0) {
            return aWatched[1].revents != 0 ? WaitResult::Stopped : WaitResult::Ready;
        }
        if (nReady == 0 || errno != EINTR) {
            return WaitResult::TimedOut;
        }
    }
}
