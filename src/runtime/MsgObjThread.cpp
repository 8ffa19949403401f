#include "runtime/MsgObjThread.h"

#include "runtime/Log.h"

void MsgObj::start(const char* szThreadName) {
    m_bStarted = true;
    m_pMqThread = makeTracked<mu::ThreadMq>(here(), m_mq, szThreadName);
}

void MsgObj::postMsg(mu::OwnedMsg pMsg) {
    if (!m_bStarted) {
        logError("m_pMq is NULL");
        return;
    }
    m_mq.push(std::move(pMsg));
}

void MsgObj::stop() {
    logPlain("Before MsgObj::stop()");
    if (m_pMqThread) {
        m_pMqThread->quit();
        logPlain("Before m_pMqThread->join();");
        m_pMqThread->join();
        logPlain("After m_pMqThread->join();");
    }
    logPlain("After MsgObj::stop()");
}

void mu::MsgObjThread::stop() {
    logPlain("Before MsgObjThread::stop()");
    m_pMsgObj->stop();
    logPlain("After MsgObjThread::stop()");
}
