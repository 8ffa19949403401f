/*
 * Runs one thread that by turns serves sockets and carries out a function handed over by another
 * thread. serveEndpoints() sleeps until a socket is ready, an endpoint is due or call() signals
 * the eventfd; runTask() then runs the function and releases the caller. The task and its error
 * are guarded by m_taskMutex, while the endpoints and the stop flag belong to the loop's thread. A
 * call() from that thread would wait for itself forever.
 */
#include "sim/Loop.h"

#include <poll.h>
#include <sys/eventfd.h>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace sim {

// The thread is the last member, so all it uses exists before run() starts.
Loop::Loop() : m_wake(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC), "eventfd"), m_thread([this] { run(); }) {}

Loop::~Loop() {
    call([this] { m_bStop = true; });
    m_thread.join();
}

void Loop::call(const std::function<void()>& fnTask) {
    // Waiting releases m_taskMutex, so this second lock keeps another caller from replacing the
    // task.
    const std::lock_guard turn(m_oneCallAtATime);
    std::unique_lock lock(m_taskMutex);
    m_pTask = &fnTask;
    eventfd_write(m_wake.fd(), 1);
    m_taskDone.wait(lock, [this] { return m_pTask == nullptr; });
    if (m_pTaskError) {
        std::rethrow_exception(std::exchange(m_pTaskError, nullptr));
    }
}

void Loop::add(std::unique_ptr<Endpoint> pEndpoint) {
    m_vecEndpoints.push_back(std::move(pEndpoint));
}

void Loop::forEach(const std::function<void(Endpoint&)>& fnVisit) {
    for (const auto& pEndpoint : m_vecEndpoints) {
        if (!pEndpoint->hasEnded()) {
            fnVisit(*pEndpoint);
        }
    }
}

void Loop::run() {
    while (!m_bStop) {
        serveEndpoints();
        runTask();
    }
}

void Loop::runTask() {
    const std::lock_guard lock(m_taskMutex);
    if (m_pTask == nullptr) {
        return;
    }
    eventfd_t nCount = 0;
    // Resets the signal, which would otherwise end every later wait at once.
    eventfd_read(m_wake.fd(), &nCount);
    try {
        (*m_pTask)();
    } catch (...) {
        m_pTaskError = std::current_exception();
    }
    // Done before the caller is released, so it finds ended endpoints gone.
    removeEnded();
    m_pTask = nullptr;
    m_taskDone.notify_one();
}

void Loop::serveEndpoints() {
    std::vector<pollfd> vecPolled;
    Clock::time_point due = kNever;
    for (const auto& pEndpoint : m_vecEndpoints) {
        const short nEvents = pEndpoint->waitsToWrite() ? POLLIN | POLLOUT : POLLIN;
        vecPolled.push_back({pEndpoint->socket().fd(), nEvents, 0});
        due = std::min(due, pEndpoint->due());
    }
    vecPolled.push_back({m_wake.fd(), POLLIN, 0});

    // A time already past becomes a wait of zero.
    const std::chrono::nanoseconds wait = std::max(due - Clock::now(), Clock::duration::zero());
    const timespec limit{wait.count() / std::nano::den, wait.count() % std::nano::den};
    ppoll(vecPolled.data(), vecPolled.size(), due == kNever ? nullptr : &limit, nullptr);

    // By index, because a listener adds endpoints meanwhile.
    for (size_t nAt = 0; nAt + 1 < vecPolled.size(); ++nAt) {
        Endpoint& endpoint = *m_vecEndpoints[nAt];
        if (!endpoint.hasEnded() && (vecPolled[nAt].revents != 0 || endpoint.due() <= Clock::now())) {
            try {
                endpoint.serve();
            } catch (const std::exception& error) {
                std::fprintf(stderr, "simulated camera: %s\n", error.what());
                endpoint.end();
            }
        }
    }
    removeEnded();
}

void Loop::removeEnded() {
    std::erase_if(m_vecEndpoints, [](const auto& pEndpoint) { return pEndpoint->hasEnded(); });
}

}  // namespace sim
