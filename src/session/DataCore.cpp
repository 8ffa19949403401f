#include "session/DataCore.h"

#include "runtime/Log.h"
#include "session/IdCounter.h"

namespace {

IdCounter g_sessionIds;

bool isOpen(int nMsgType) {
    return nMsgType == MSG_TYPE_OPEN_STREAM || nMsgType == MSG_TYPE_OPEN_STREAM_EXPERT;
}

}  // namespace

DataCore::DataCore(const basic::DataCfg& cfg, const DeviceInfo& deviceInfo, int nLoginId)
    : MsgObjThread(static_cast<MsgHandler&>(*this)),
      m_nLoginId(nLoginId),
      m_nDefaultWaitMs(cfg.nDefaultWaitMs),
      m_bKeepsB2PerGear(device_class::keepsB2PerGear(cfg.strDeviceClass)),
      m_pDataCfg(makeTracked<basic::DataCfg>(here(), cfg)) {
    m_pDataCfg->deviceInfo = deviceInfo;
}

void DataCore::run(Tracked<basic::DataPull> pDataPull, Tracked<basic::DataDeal> pDataDeal) {
    m_pDataPull = std::move(pDataPull);
    m_pDataDeal = std::move(pDataDeal);
    postDataCfg();
    start("vantrel-core");
}

void DataCore::shutDown() {
    stop();
    logPlain("Before delete m_pDataCfg");
    m_pDataCfg.reset();
    logPlain("After delete m_pDataCfg");
    deleteWorker(m_pDataPull, "m_pDataPull");
    deleteWorker(m_pDataDeal, "m_pDataDeal");
}

template <class Worker>
void DataCore::deleteWorker(Tracked<Worker>& pMember, const char* szMember) {
    std::unique_lock lock(m_mtxWorkers);
    Tracked<Worker> pWorker = std::move(pMember);
    // The threads that are joined now may be on their way to one of the forwarders.
    lock.unlock();
    pWorker->stop();
    logPlain("Before delete %s", szMember);
    pWorker.reset();
    logPlain("After delete %s", szMember);
}

void DataCore::sendToDataPull(mu::OwnedMsg pMsg) {
    const std::lock_guard lock(m_mtxWorkers);
    if (m_pDataPull) {
        m_pDataPull->postMsg(std::move(pMsg));
    }
}

void DataCore::sendToDataDeal(mu::OwnedMsg pMsg) {
    const std::lock_guard lock(m_mtxWorkers);
    if (m_pDataDeal) {
        m_pDataDeal->postMsg(std::move(pMsg));
    } else {
        logError("m_pDataDeal is NULL");
    }
}

int DataCore::failureCode(int nMsgType) {
    switch (nMsgType) {
        case MSG_TYPE_OPEN_STREAM:
        case MSG_TYPE_OPEN_STREAM_EXPERT:
            return ZV_KTR_ERROR_OPEN_STREAM;
        case MSG_TYPE_CLOSE_STREAM:
            return ZV_KTR_ERROR_CLOSE_STREAM;
        case MSG_TYPE_START_RECORD:
            return ZV_KTR_ERROR_START_RECORD;
        case MSG_TYPE_STOP_RECORD:
            return ZV_KTR_ERROR_STOP_RECORD;
        case MSG_TYPE_SET_PALETTE:
            return ZV_KTR_ERROR_SET_PALETTE;
        case MSG_TYPE_SET_Y16_FRAME_RATE:
            return ZV_KTR_ERROR_SET_FRAME_RATE;
        default:
            return ZV_KTR_ERROR_REQUEST;
    }
}

Route::Worker DataCore::workerOf(mu::Msg& request, const Route& route) const {
    // Only the processing object knows the detector gear.
    if (request.nMsgType == MSG_TYPE_SET_CALC_PARM && m_bKeepsB2PerGear &&
        dataOf<MSG_TYPE_SET_CALC_PARM>(request).params.contains(parm_name::kWriteB2)) {
        return Route::Processing;
    }
    return route.worker;
}

/**
 * The camera's callbacks must not wait for what waits for them: an open or a close waits for every callback, and the
 * processing thread serves its requests only after its callback has returned. Such a request could only time out
 * and would hold up the camera's frames meanwhile, so it fails at once. This runs before the request's turn, so it
 * reads nothing that the device core's thread changes.
 */
bool DataCore::refusesOwnCallback(mu::Msg& request) {
    if (!isOwnCallback()) {
        return false;
    }
    if (isOpen(request.nMsgType) || request.nMsgType == MSG_TYPE_CLOSE_STREAM) {
        logError("The stream cannot be opened or closed from this callback. [nMsgType=%d]", request.nMsgType);
        return true;
    }
    const Route* pRoute = findRoute(request.nMsgType);
    if (pRoute == nullptr || workerOf(request, *pRoute) != Route::Processing || !isProcessingThread()) {
        return false;
    }
    logError("The request cannot be served from this callback. [nMsgType=%d]", request.nMsgType);
    return true;
}

int DataCore::msgToDataCoreAndWaitForResult(mu::OwnedMsg pMsg, int nTimeoutMs) {
    logPlain("Before DataCore::msgToDataCoreAndWaitForResult");
    const int nMsgType = pMsg->nMsgType;
    const Clock::time_point deadline = Clock::now() + Milliseconds(nTimeoutMs < 0 ? m_nDefaultWaitMs : nTimeoutMs);
    const bool bSuccess = isOpen(nMsgType) || nMsgType == MSG_TYPE_CLOSE_STREAM
                              ? changeStream(std::move(pMsg), deadline)
                              : waitMsgResult(std::move(pMsg), deadline);
    logPlain("After DataCore::msgToDataCoreAndWaitForResult");
    if (!bSuccess) {
        return failureCode(nMsgType);
    }
    return isOpen(nMsgType) ? sessionId() : ZV_KTR_OK;
}

bool DataCore::isOwnCallback() const {
    return Thread::currentOwner() == m_nLoginId;
}

bool DataCore::isProcessingThread() {
    const std::lock_guard lock(m_mtxWorkers);
    return m_pDataDeal && m_pDataDeal->isOwnThread();
}

bool DataCore::changeStream(mu::OwnedMsg pMsg, Clock::time_point deadline) {
    // Only a callback that went out of turn can find the lock held, and it must not wait for the request it overtook.
    const std::unique_lock lock(m_mtxStreamChange, std::try_to_lock);
    if (!lock.owns_lock()) {
        logError("The stream cannot be opened or closed from this callback. [nMsgType=%d]", pMsg->nMsgType);
        return false;
    }
    if (pMsg->nMsgType == MSG_TYPE_CLOSE_STREAM) {
        return closeStream(std::move(pMsg), deadline);
    }
    // A close also passes the processing thread: the old recordings and callbacks have ended when it is answered.
    if (m_bStreamOpen && !closeStream(createMsg<MSG_TYPE_CLOSE_STREAM>(), deadline)) {
        return false;
    }
    m_bStreamOpen = true;
    if (!waitMsgResult(std::move(pMsg), deadline)) {
        return false;
    }
    m_nSessionId = g_sessionIds.next();
    return true;
}

bool DataCore::closeStream(mu::OwnedMsg pMsg, Clock::time_point deadline) {
    // An open must not overtake a close that timed out on the processing thread, so it then closes once more.
    m_bStreamOpen = !waitMsgResult(std::move(pMsg), deadline);
    return !m_bStreamOpen;
}

bool DataCore::waitMsgResult(mu::OwnedMsg pMsg, Clock::time_point deadline) {
    const int nMsgType = pMsg->nMsgType;
    WaitingCallers::Caller caller(m_callers, *pMsg, isOwnCallback());
    sendToDataCore(std::move(pMsg));
    const auto answer = caller.wait(static_cast<int>(std::chrono::ceil<Milliseconds>(deadline - Clock::now()).count()));
    if (answer == WaitingCallers::Answer::TimedOut) {
        logPlain("wait msg result time out. [nMsgType=%d]", nMsgType);
    } else {
        logPlain("wait msg result in time. [nMsgType=%d]", nMsgType);
    }
    return answer == WaitingCallers::Answer::Success;
}
