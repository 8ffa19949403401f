#pragma once

#include <pthread.h>

#include <csignal>
#include <ctime>

/**
 * While it lives, a write of the calling thread to a closed pipe or socket fails instead of ending the host
 * process. For writes that another library makes for us; our own sockets never raise the signal.
 */
class SigPipeGuard {
public:
    SigPipeGuard() {
        sigemptyset(&m_sigPipe);
        sigaddset(&m_sigPipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &m_sigPipe, &m_previous);
    }
    SigPipeGuard(const SigPipeGuard&) = delete;
    SigPipeGuard& operator=(const SigPipeGuard&) = delete;
    ~SigPipeGuard() {
        if (sigismember(&m_previous, SIGPIPE) == 0) {
            const timespec noWait{};
            sigtimedwait(&m_sigPipe, nullptr, &noWait);
            pthread_sigmask(SIG_UNBLOCK, &m_sigPipe, nullptr);
        }
    }

private:
    sigset_t m_sigPipe{};
    sigset_t m_previous{};
};
