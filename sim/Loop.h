#pragma once

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "sim/Request.h"
#include "sim/Socket.h"

namespace sim {

using Clock = std::chrono::steady_clock;
inline constexpr Clock::time_point kNever = Clock::time_point::max();

/** A socket of one channel and what is done with it. It never blocks. */
class Endpoint {
public:
    Endpoint(Channel channel, Descriptor socket) : m_channel(channel), m_socket(std::move(socket)) {}
    virtual ~Endpoint() = default;

    Channel channel() const { return m_channel; }
    const Descriptor& socket() const { return m_socket; }
    /** The loop destroys an endpoint that has ended before it does anything else. */
    void end() { m_bEnded = true; }
    bool hasEnded() const { return m_bEnded; }

    virtual bool isConnection() const { return false; }
    virtual bool waitsToWrite() const { return false; }
    /** When it wants to be served although its socket is quiet. */
    virtual Clock::time_point due() const { return kNever; }
    virtual void serve() = 0;
    /** Forgets whoever it is sending to. */
    virtual void dropClients() {}

private:
    Channel m_channel;
    Descriptor m_socket;
    bool m_bEnded = false;
};

/**
 * The one thread of a camera. It serves the endpoints oldest first, so that commands on successive connections are
 * carried out in the order they were sent, and runs the calls of other threads in between.
 */
class Loop {
public:
    Loop();
    ~Loop();

    /** From another thread: runs the function on the loop's thread, waits for it and passes on its exception. */
    void call(const std::function<void()>& fnTask);

    // On the loop's thread.
    void add(std::unique_ptr<Endpoint> pEndpoint);
    void forEach(const std::function<void(Endpoint&)>& fnVisit);

private:
    void run();
    void runTask();
    void serveEndpoints();
    void removeEnded();

    Descriptor m_wake;
    std::vector<std::unique_ptr<Endpoint>> m_vecEndpoints;
    bool m_bStop = false;
    std::mutex m_oneCallAtATime;
    std::mutex m_taskMutex;
    std::condition_variable m_taskDone;
    const std::function<void()>* m_pTask = nullptr;
    std::exception_ptr m_pTaskError;
    std::thread m_thread;
};

}  // namespace sim
