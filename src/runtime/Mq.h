#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>

#include "runtime/Msg.h"
#include "runtime/Thread.h"

namespace mu {

/** A first-in-first-out message queue. Any thread may push; one thread drains it. */
class Mq {
public:
    explicit Mq(MsgHandler& handler) : m_handler(handler) {}

    void push(OwnedMsg pMsg);
    /** Null when the queue is empty. */
    OwnedMsg pop();

    /** Hands the oldest message to the handler; false when there is none. */
    bool processOne();
    bool idle() { return m_handler.onIdle(); }

    /** Blocks until there is a message or the queue is closed. */
    void waitForMsg();
    /** Tells the draining thread to end. Messages still queued, or pushed later, are deleted with the queue. */
    void close();
    bool isClosed() const;

private:
    MsgHandler& m_handler;
    mutable std::mutex m_mtxQueue;
    std::condition_variable m_changed;
    std::deque<OwnedMsg> m_queue;
    bool m_bClosed = false;
};

/** The thread that drains one queue. */
class ThreadMq {
public:
    ThreadMq(Mq& mq, const char* szName);
    ThreadMq(const ThreadMq&) = delete;
    ThreadMq& operator=(const ThreadMq&) = delete;
    ~ThreadMq();

    /** The thread ends after the message that it is handling. */
    void quit() { m_mq.close(); }
    void join();

private:
    void run();

    Mq& m_mq;
    bool m_bJoined = false;
    Tracked<Thread> m_pThread;
};

}  // namespace mu
