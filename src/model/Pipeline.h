#pragma once

// How a camera's three threads know each other: the two workers talk only through the device core.

#include "model/Messages.h"
#include "runtime/MsgObjThread.h"

namespace basic {

/** The device core as its workers see it. Any thread may call these. */
class DataCore {
public:
    virtual ~DataCore() = default;

    virtual void sendToDataPull(mu::OwnedMsg pMsg) = 0;
    virtual void sendToDataDeal(mu::OwnedMsg pMsg) = 0;
    virtual void sendToDataCore(mu::OwnedMsg pMsg) = 0;

    /** Whether a caller still waits for the request with this serial number. */
    virtual bool isAwaited(int nMsgId) const = 0;
};

/** What the two workers share: a message thread, a private copy of the configuration and the way to answer. */
class Worker : public mu::MsgHandler, public mu::MsgObjThread {
public:
    /** Whether the calling thread is this worker's, handling a message; the application's callbacks run there. */
    bool isOwnThread() const;

protected:
    Worker(DataCore& dataCore, const DeviceVariant& variant);

    /** Takes in configuration snapshots and hands every other message to `onRequest`. */
    void onMsg(mu::Msg& msg) final;
    virtual void onRequest(mu::Msg& msg) = 0;
    /** The configuration has been replaced. */
    virtual void onDataCfg(const DataCfg& /*previous*/) {}

    /** For the worker's own thread only, and valid until its next message. */
    const DataCfg& cfg() const { return *m_pDataCfg; }

    /** Sends the request back to the device core as its result. `msg` is left empty. */
    void reply(mu::Msg& msg, bool bSuccess);
    /** The same to the processing object. */
    void replyToDataDeal(mu::Msg& msg, bool bSuccess);

    DataCore& m_dataCore;

private:
    Tracked<DataCfg> m_pDataCfg;
};

/**
 * The picture settings that the processing object keeps and the camera receives as well. The acquisition object
 * answers them through the processing object, which takes a setting only once the camera has had its say.
 */
constexpr bool isAnsweredThroughDataDeal(int nMsgType) {
    return nMsgType == MSG_TYPE_SET_PALETTE || nMsgType == MSG_TYPE_SET_SHOW_PALETTE_INFO ||
           nMsgType == MSG_TYPE_SET_EX_LEVEL;
}

/** The acquisition object: opens the camera's streams and carries out its commands. */
class DataPull : public Worker {
    using Worker::Worker;
};

/** The processing object: turns frames into pictures, temperatures and files. */
class DataDeal : public Worker {
    using Worker::Worker;
};

}  // namespace basic
