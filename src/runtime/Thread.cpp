#include "runtime/Thread.h"

#include <pthread.h>
#include <unistd.h>

#include <utility>

#include "runtime/Log.h"

namespace {

thread_local bool t_bLibraryThread = false;
thread_local int t_nOwner = Thread::kNoOwner;

}  // namespace

Thread::Thread(const char* szName, std::function<void()> fnBody)
    : m_thread([szName, nOwner = t_nOwner, fnBody = std::move(fnBody)] {
          t_bLibraryThread = true;
          t_nOwner = nOwner;
          pthread_setname_np(pthread_self(), szName);
          runGuarded(szName, fnBody);
      }) {}

bool Thread::join() {
    if (!m_thread.joinable()) {
        return false;
    }
    if (m_thread.get_id() == std::this_thread::get_id()) {
        m_thread.detach();
        return false;
    }
    m_thread.join();
    return true;
}

bool Thread::isLibraryThread() {
    return t_bLibraryThread;
}

int Thread::currentOwner() {
    return t_nOwner;
}

Thread::OwnerScope::OwnerScope(int nOwner) : m_nPrevious(std::exchange(t_nOwner, nOwner)) {}

Thread::OwnerScope::~OwnerScope() {
    t_nOwner = m_nPrevious;
}

uint64_t ft::currentThreadId() {
    return static_cast<uint64_t>(gettid());
}
