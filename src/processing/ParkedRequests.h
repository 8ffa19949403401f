#pragma once

#include <deque>

#include "model/Pipeline.h"

/**
 * The requests that wait for the next raw frame, oldest first. One whose caller has given up is forgotten, so they
 * do not pile up while no frame comes, and no snapshot is written long after it was reported as failed.
 */
class ParkedRequests {
public:
    explicit ParkedRequests(const basic::DataCore& dataCore) : m_dataCore(dataCore) {}

    void add(mu::OwnedMsg pMsg) {
        forgetAbandoned();
        m_pendingMsgs.push_back(std::move(pMsg));
    }

    bool empty() {
        forgetAbandoned();
        return m_pendingMsgs.empty();
    }

    /** Null when there is none. */
    mu::OwnedMsg takeOldest() {
        if (empty()) {
            return nullptr;
        }
        mu::OwnedMsg pMsg = std::move(m_pendingMsgs.front());
        m_pendingMsgs.pop_front();
        return pMsg;
    }

private:
    void forgetAbandoned() {
        std::erase_if(m_pendingMsgs, [this](const mu::OwnedMsg& pMsg) { return !m_dataCore.isAwaited(pMsg->nMsgId); });
    }

    const basic::DataCore& m_dataCore;
    std::deque<mu::OwnedMsg> m_pendingMsgs;
};
