#pragma once

#include <atomic>
#include <mutex>

#include "model/Pipeline.h"
#include "runtime/Clock.h"
#include "session/Routes.h"
#include "session/WaitingCallers.h"

/**
 * The hub of one logged-in camera. It owns the master configuration and the two workers. Callers wait in it on
 * their own threads (DataCore.cpp); its thread checks each request, sends it to a worker and hands the answer back
 * (DataCoreRouting.cpp).
 */
class DataCore : public basic::DataCore, public mu::MsgHandler, public mu::MsgObjThread {
public:
    static constexpr int kNoSessionId = -1;
    /** The time limit of the camera's family. */
    static constexpr int kDefaultTimeout = -1;

    /** Returns `ZV_KTR_OK`, the new session id for an open, or the request's failure code. */
    int msgToDataCoreAndWaitForResult(mu::OwnedMsg pMsg, int nTimeoutMs);
    /** What a request of this type returns when it fails. */
    static int failureCode(int nMsgType);
    /**
     * Whether the request fails at once because one of the camera's own callbacks makes it and it would have to wait
     * for that callback. Logs why. On the caller's thread, before `msgToDataCoreAndWaitForResult` and its turn.
     */
    bool refusesOwnCallback(mu::Msg& request);

    int loginId() const { return m_nLoginId; }
    /** That of the last successful open, also after the stream was closed. */
    int sessionId() const { return m_nSessionId; }

    void sendToDataPull(mu::OwnedMsg pMsg) override;
    void sendToDataDeal(mu::OwnedMsg pMsg) override;
    void sendToDataCore(mu::OwnedMsg pMsg) override { postMsg(std::move(pMsg)); }
    bool isAwaited(int nMsgId) const override { return m_callers.isAwaited(nMsgId); }

protected:
    DataCore(const basic::DataCfg& cfg, const DeviceInfo& deviceInfo, int nLoginId);

    /** Takes the running workers, gives them the configuration and starts the thread. */
    void run(Tracked<basic::DataPull> pDataPull, Tracked<basic::DataDeal> pDataDeal);
    /** Ends all of the camera's threads. They call this object, so they must not see its destruction begin. */
    void shutDown();

private:
    /** On any thread. */
    Route::Worker workerOf(mu::Msg& request, const Route& route) const;

    // On the caller's thread.
    bool isOwnCallback() const;
    bool isProcessingThread();
    bool changeStream(mu::OwnedMsg pMsg, Clock::time_point deadline);
    bool closeStream(mu::OwnedMsg pMsg, Clock::time_point deadline);
    bool waitMsgResult(mu::OwnedMsg pMsg, Clock::time_point deadline);
    template <class Worker>
    void deleteWorker(Tracked<Worker>& pMember, const char* szMember);

    // On the device core's thread.
    void onMsg(mu::Msg& msg) override;
    void onRequest(mu::Msg& request, const Route& route);
    void onAnswer(mu::Msg& answer, const Route& route);
    bool checkFunctionSupport(mu::Msg& request);
    void takeStreamParam(mu::Msg& request);
    void clampFrameRate(int& nFps) const;
    void prepareParmWrite(ParamMap& params) const;
    int mapMeasureRange(int nGear) const;
    void postDataCfg();

    const int m_nLoginId;
    const int m_nDefaultWaitMs;
    const bool m_bKeepsB2PerGear;
    std::atomic<int> m_nSessionId = kNoSessionId;
    WaitingCallers m_callers;
    Tracked<basic::DataCfg> m_pDataCfg;

    std::mutex m_mtxStreamChange;
    /** An open was tried, and no close has succeeded since. Guarded by `m_mtxStreamChange`. */
    bool m_bStreamOpen = false;

    std::mutex m_mtxWorkers;
    Tracked<basic::DataPull> m_pDataPull;
    Tracked<basic::DataDeal> m_pDataDeal;
};

namespace d1h264f1 {

/** The device core with the configuration and the workers of one variant. */
template <class Cfg, class Pull, class Deal>
class DataCoreTpBase final : public ::DataCore {
public:
    DataCoreTpBase(const DeviceInfo& deviceInfo, int nLoginId) : ::DataCore(Cfg(), deviceInfo, nLoginId) {
        const Thread::OwnerScope owner(nLoginId);
        Tracked<basic::DataPull> pDataPull = makeTracked<Pull>(here(), *this);
        run(std::move(pDataPull), makeTracked<Deal>(here(), *this));
    }
    ~DataCoreTpBase() override { shutDown(); }
};

}  // namespace d1h264f1
