#pragma once

#include <cstdint>
#include <functional>
#include <thread>

/**
 * A thread of the library. An exception ends the thread, not the host process. The destructor waits for the
 * thread, so its owner tells it to stop first.
 */
class Thread {
public:
    /** `szName` is a literal of at most 15 characters; it shows in debuggers and in `top`. */
    Thread(const char* szName, std::function<void()> fnBody);
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    ~Thread() { join(); }

    /** False when there is nothing to wait for: the thread was joined before, or it is the calling thread. */
    bool join();

    /** Whether the calling thread is one of the library's, as it is in the application's stream callbacks. */
    static bool isLibraryThread();

    static constexpr int kNoOwner = 0;

    /** Whom the calling thread works for: the login id of its camera. A thread takes it over from its starter. */
    static int currentOwner();

    /** While it lives, the calling thread, and with it every thread that it starts, works for `nOwner`. */
    class OwnerScope {
    public:
        explicit OwnerScope(int nOwner);
        OwnerScope(const OwnerScope&) = delete;
        OwnerScope& operator=(const OwnerScope&) = delete;
        ~OwnerScope();

    private:
        int m_nPrevious;
    };

private:
    std::thread m_thread;
};

namespace ft {

/** The number by which the system knows the calling thread. */
uint64_t currentThreadId();

}  // namespace ft
