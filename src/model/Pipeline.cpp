#include "model/Pipeline.h"

namespace basic {

Worker::Worker(DataCore& dataCore, const DeviceVariant& variant)
    : MsgObjThread(static_cast<MsgHandler&>(*this)),
      m_dataCore(dataCore),
      m_pDataCfg(makeTracked<DataCfg>(here(), variant)) {}

void Worker::onMsg(mu::Msg& msg) {
    if (msg.nMsgType != MSG_TYPE_DATA_CFG(cfg())) {
        onRequest(msg);
        return;
    }
    const Tracked<DataCfg> pPrevious =
        std::exchange(m_pDataCfg, makeTracked<DataCfg>(here(), std::move(fieldsOf<DataCfg>(msg))));
    onDataCfg(*pPrevious);
}

void Worker::reply(mu::Msg& msg, bool bSuccess) {
    msg.outcome() = {mu::kPhaseResult, bSuccess ? mu::kResultSuccess : mu::kResultFailure};
    m_dataCore.sendToDataCore(msg.release());
}

}  // namespace basic
