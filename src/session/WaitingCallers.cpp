/*
 * Matches a camera's answers to the callers that wait for them. A caller enlists itself in its
 * constructor, before its request is posted, and leaves the list when it is woken, when its wait
 * ends or when it is destroyed. One mutex guards both the list and the callers' answers.
 */
#include "session/WaitingCallers.h"

#include <algorithm>

#include "model/MsgType.h"

WaitingCallers::Caller::Caller(WaitingCallers& callers, const mu::Msg& request, bool bOwnCallback)
    : m_callers(callers),
      m_nMsgId(request.nMsgId),
      m_bClosesStream(request.nMsgType == MSG_TYPE_CLOSE_STREAM),
      m_bOwnCallback(bOwnCallback) {
    const std::lock_guard lock(m_callers.m_mtxWait);
    m_callers.m_vecWaiting.push_back(this);
    m_callers.failCallbacksIfClosing();
}

WaitingCallers::Caller::~Caller() {
    const std::lock_guard lock(m_callers.m_mtxWait);
    std::erase(m_callers.m_vecWaiting, this);
}

WaitingCallers::Answer WaitingCallers::Caller::wait(int nTimeoutMs) {
    m_answered.wait(nTimeoutMs);
    // An answer that slips in between the timeout and this lock still counts. As complete() holds
    // the lock while it copies, this cannot return halfway through a copy.
    const std::lock_guard lock(m_callers.m_mtxWait);
    std::erase(m_callers.m_vecWaiting, this);
    return m_answer;
}

bool WaitingCallers::isAwaited(int nMsgId) const {
    const std::lock_guard lock(m_mtxWait);
    return find(nMsgId) != nullptr;
}

bool WaitingCallers::complete(int nMsgId, bool bSuccess, const std::function<bool()>& fnCopyOut) {
    const std::lock_guard lock(m_mtxWait);
    Caller* pCaller = find(nMsgId);
    if (pCaller == nullptr) {
        return false;
    }
    // The copying runs under the lock, so fnCopyOut must not call back into this object: the mutex
    // is not recursive.
    const bool bHandedOn = !fnCopyOut || fnCopyOut();
    wake(*pCaller, bSuccess && bHandedOn ? Answer::Success : Answer::Failure);
    return true;
}

WaitingCallers::Caller* WaitingCallers::find(int nMsgId) const {
    const auto it = std::find_if(m_vecWaiting.begin(), m_vecWaiting.end(),
                                 [&](const Caller* pCaller) { return pCaller->m_nMsgId == nMsgId; });
    return it == m_vecWaiting.end() ? nullptr : *it;
}

void WaitingCallers::wake(Caller& caller, Answer answer) {
    std::erase(m_vecWaiting, &caller);
    caller.m_answer = answer;
    caller.m_answered.set();
}

// Needs m_mtxWait held. It runs at each enlisting, so a callback that arrives during a close fails
// in its own constructor.
void WaitingCallers::failCallbacksIfClosing() {
    if (std::none_of(m_vecWaiting.begin(), m_vecWaiting.end(),
                     [](const Caller* pCaller) { return pCaller->m_bClosesStream; })) {
        return;
    }
    // From the back, because waking takes a caller off the list.
    for (size_t nIndex = m_vecWaiting.size(); nIndex-- > 0;) {
        if (m_vecWaiting[nIndex]->m_bOwnCallback) {
            wake(*m_vecWaiting[nIndex], Answer::Failure);
        }
    }
}
