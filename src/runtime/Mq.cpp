#include "runtime/Mq.h"

#include <atomic>
#include <cinttypes>

#include "runtime/Log.h"

namespace mu {

void Mq::push(OwnedMsg pMsg) {
    const std::lock_guard lock(m_mtxQueue);
    m_queue.push_back(std::move(pMsg));
    m_changed.notify_one();
}

OwnedMsg Mq::pop() {
    const std::lock_guard lock(m_mtxQueue);
    if (m_queue.empty()) {
        return nullptr;
    }
    OwnedMsg pMsg = std::move(m_queue.front());
    m_queue.pop_front();
    return pMsg;
}

bool Mq::processOne() {
    const OwnedMsg pMsg = pop();
    if (!pMsg) {
        return false;
    }
    runGuarded("MsgHandler::onMsg", [&] { m_handler.onMsg(*pMsg); });
    return true;
}

void Mq::waitForMsg() {
    std::unique_lock lock(m_mtxQueue);
    m_changed.wait(lock, [this] { return m_bClosed || !m_queue.empty(); });
}

void Mq::close() {
    const std::lock_guard lock(m_mtxQueue);
    m_bClosed = true;
    m_changed.notify_one();
}

bool Mq::isClosed() const {
    const std::lock_guard lock(m_mtxQueue);
    return m_bClosed;
}

ThreadMq::ThreadMq(Mq& mq, const char* szName)
    : m_mq(mq), m_pThread(makeTracked<Thread>(here(), szName, [this] { run(); })) {
    static std::atomic<int> s_nStarted = 0;
    printLine(std::to_string(s_nStarted++));
}

ThreadMq::~ThreadMq() {
    logPlain("Before this->quit() in ThreadMq::~ThreadMq");
    quit();
    logPlain("After this->quit() in ThreadMq::~ThreadMq");
    logPlain("Before this->join() in ThreadMq::~ThreadMq");
    join();
    logPlain("After this->join() in ThreadMq::~ThreadMq");
}

void ThreadMq::join() {
    if (std::exchange(m_bJoined, true)) {
        return;
    }
    logPlain("Before m_pThread->join(); in ThreadMq::join, m_pThread=%" PRIdPTR,
             reinterpret_cast<intptr_t>(m_pThread.get()));
    if (!m_pThread->join()) {
        logError("m_pThread is not joinable");
    }
    logPlain("After m_pThread->join(); in ThreadMq::join");
}

void ThreadMq::run() {
    const int nThreadId = static_cast<int>(ft::currentThreadId());
    logPlain("Thread start. id=%d", nThreadId);
    while (!m_mq.isClosed()) {
        if (!m_mq.processOne() && !m_mq.idle()) {
            m_mq.waitForMsg();
        }
    }
    logPlain("Thread exit. id=%d", nThreadId);
}

}  // namespace mu
