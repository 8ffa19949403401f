#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "runtime/Msg.h"
#include "runtime/WaitEvent.h"

/**
 * The callers that wait for one camera's answers, known by the serial numbers of their requests. As a rule there is
 * at most one; a callback that goes out of turn (see `CameraList`) adds a second. Any thread may use it.
 */
class WaitingCallers {
public:
    enum class Answer { Success, Failure, TimedOut };

    /** One caller's wait. It is made before the request is posted, so that no answer comes too early. */
    class Caller {
    public:
        /**
         * `bOwnCallback`: the caller is a callback of this camera. A close waits for those, so they must not wait
         * for the camera in turn: their requests fail as soon as, and for as long as, a close is awaited.
         */
        Caller(WaitingCallers& callers, const mu::Msg& request, bool bOwnCallback);
        Caller(const Caller&) = delete;
        Caller& operator=(const Caller&) = delete;
        ~Caller();

        /** Afterwards nothing is written to the caller's variables. */
        Answer wait(int nTimeoutMs);

    private:
        friend class WaitingCallers;

        WaitingCallers& m_callers;
        const int m_nMsgId;
        const bool m_bClosesStream;
        const bool m_bOwnCallback;
        Answer m_answer = Answer::TimedOut;
        WaitEvent m_answered;
    };

    bool isAwaited(int nMsgId) const;

    /**
     * If the request's caller still waits, runs `fnCopyOut`, wakes the caller and returns true. The caller learns of
     * a success only when `fnCopyOut`, if given, returns true.
     */
    bool complete(int nMsgId, bool bSuccess, const std::function<bool()>& fnCopyOut = {});

private:
    Caller* find(int nMsgId) const;
    void wake(Caller& caller, Answer answer);
    void failCallbacksIfClosing();

    mutable std::mutex m_mtxWait;
    std::vector<Caller*> m_vecWaiting;
};
