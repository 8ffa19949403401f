#pragma once

#include <atomic>

#include "runtime/Mq.h"

/** The queue and the thread of one object. */
class MsgObj {
public:
    explicit MsgObj(mu::MsgHandler& handler) : m_mq(handler) {}

    void start(const char* szThreadName);
    void postMsg(mu::OwnedMsg pMsg);
    void stop();

private:
    mu::Mq m_mq;  // declared before the thread, which drains it
    std::atomic<bool> m_bStarted = false;
    Tracked<mu::ThreadMq> m_pMqThread;
};

namespace mu {

/**
 * The base of an object that runs on a thread of its own and is driven by messages. The most derived class
 * calls `start` last in its constructor and `stop` first in its destructor, so that the thread never sees a
 * partly built object.
 */
class MsgObjThread {
public:
    explicit MsgObjThread(MsgHandler& handler) : m_pMsgObj(makeTracked<MsgObj>(here(), handler)) {}
    virtual ~MsgObjThread() = default;

    /** Any thread may post. Before `start` the message is dropped; after `stop` it is never handled. */
    virtual void postMsg(OwnedMsg pMsg) { m_pMsgObj->postMsg(std::move(pMsg)); }

    /** Waits for the message being handled and ends the thread. Not to be called by that thread. */
    void stop();

protected:
    void start(const char* szThreadName) { m_pMsgObj->start(szThreadName); }

private:
    Tracked<MsgObj> m_pMsgObj;
};

}  // namespace mu
