/*
 * Handles a worker's messages: a configuration snapshot replaces the private copy, anything else
 * goes to `onRequest`, and an answer travels back in the request's own message through the device
 * core.
 */
#include "model/Pipeline.h"

#include <utility>

namespace basic {

namespace {

thread_local const Worker* t_pHandling = nullptr;

}  // namespace

Worker::Worker(DataCore& dataCore, const DeviceVariant& variant)
    : MsgObjThread(static_cast<MsgHandler&>(*this)),
      m_dataCore(dataCore),
      m_pDataCfg(makeTracked<DataCfg>(here(), variant)) {}

bool Worker::isOwnThread() const {
    return t_pHandling == this;
}

void Worker::onMsg(mu::Msg& msg) {
    // The outer value is put back rather than null, so nested handling on one thread stays
    // correct, also after an exception.
    const Worker* const pOuter = std::exchange(t_pHandling, this);
    struct Restore {
        const Worker* pOuter;
        ~Restore() { t_pHandling = pOuter; }
    } restore{pOuter};
    if (msg.nMsgType != MSG_TYPE_DATA_CFG(cfg())) {
        onRequest(msg);
        return;
    }
    // Keeps the old configuration alive until `onDataCfg` has compared it with the new one.
    const Tracked<DataCfg> pPrevious =
        std::exchange(m_pDataCfg, makeTracked<DataCfg>(here(), std::move(fieldsOf<DataCfg>(msg))));
    onDataCfg(*pPrevious);
}

void Worker::reply(mu::Msg& msg, bool bSuccess) {
    msg.outcome() = {mu::kPhaseResult, bSuccess ? mu::kResultSuccess : mu::kResultFailure};
    m_dataCore.sendToDataCore(msg.release());
}

void Worker::replyToDataDeal(mu::Msg& msg, bool bSuccess) {
    msg.outcome() = {mu::kPhaseResult, bSuccess ? mu::kResultSuccess : mu::kResultFailure};
    m_dataCore.sendToDataDeal(msg.release());
}

}  // namespace basic
