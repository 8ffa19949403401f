// Opening and closing. The functions given to the receivers run on those receivers' threads, while the message
// thread may be replacing the configuration, so each carries its own copy of what it needs, or borrows a member that
// outlives the receivers.

#include "acquisition/DataPull.h"
#include "runtime/Log.h"
#include "runtime/Text.h"

namespace {

/** Tells the application whether data flows. Empty when it does not want to know. */
std::function<void(bool)> makeStatusNotifier(const basic::DataCfg& cfg) {
    const StreamStatusCallback fnStatus = cfg.streamParam.fnStreamStatus;
    if (fnStatus == nullptr) {
        return {};
    }
    StreamStatusInfo stream{};
    setFieldText(stream.ip, cfg.cameraAddress());
    stream.userData = cfg.pUserData;
    // The structure is copied for each call, so whatever the callback writes through its pointer
    // does not reach the next call.
    return [fnStatus, stream](bool bOnline) {
        StreamStatusInfo info = stream;
        info.status = bOnline ? ZV_KTR_STATUS_ONLINE : ZV_KTR_STATUS_OFFLINE;
        runGuarded("notifyDeviceStatus", [&] { fnStatus(&info, stream.userData); });
    };
}

}  // namespace

// The new sender must exist before the range query and the raw puller use it. An expert open skips
// the range report and the failure log lines but computes its result in the same way.
bool DataPull::openStream(bool bExpert) {
    deleteReceiversAndSender();
    m_pCmdSender = makeCmdSender();
    if (!bExpert) {
        logPlain("DataPull:: recv MSG_TYPE_OPEN_STREAM msg");
        reportMeasureRanges();
    }

    const int nStreamType = cfg().streamType();
    // carryOut reaches askCamera only while a raw puller exists, and single frames are requested
    // from it, so a video-only stream gets one too. Its outcome does not affect the result.
    if (nStreamType == ZV_KTR_STREAM_H264) {
        openY16ForH264Only();
    }
    // A kind that the stream type leaves out counts as fine. With both wanted, the raw stream is
    // still tried after the video failed, because the two results are joined only at the return.
    const bool bVideoOk = nStreamType == ZV_KTR_STREAM_RAW || onOpenStreamH264Only();
    const bool bRawOk = nStreamType == ZV_KTR_STREAM_H264 || onOpenStreamY16Only();
    if (!bExpert && !bVideoOk) {
        logError("onOpenStreamH264Only failed.");
    }
    if (!bExpert && !bRawOk) {
        logError("onOpenStreamY16Only failed.");
    }
    return bVideoOk && bRawOk;
}

bool DataPull::closeStream() {
    deleteReceiversAndSender();
    // Deleting a receiver stops it, and that cannot fail.
    if (cfg().streamType() != ZV_KTR_STREAM_RAW) {
        logPlain("onCloseStreamH264Only return 1");
    }
    if (cfg().streamType() != ZV_KTR_STREAM_H264) {
        logPlain("onCloseStreamY16Only return 1");
    }
    return true;
}

void DataPull::deleteReceiversAndSender() {
    // The receivers go first, since the raw puller was given a plain pointer to the sender.
    m_pH264Puller.reset();
    m_pY16Puller.reset();
    m_pCmdSender.reset();
}

void DataPull::reportMeasureRanges() {
    DeviceCfg ranges;
    // Without an answer nothing is sent, and the open goes on.
    if (isDone(m_pCmdSender->getCurseInfo(cfg().cameraAddress(), ranges))) {
        m_dataCore.sendToDataCore(createMsg<MSG_TYPE_UPDATE_DEVICE_CFG>({std::move(ranges)}));
    }
}

bool DataPull::onOpenStreamH264Only() {
    const auto fnOnH264Data = [&dataCore = m_dataCore, nSerial = cfg().nStreamSerial](std::span<const uint8_t> packet) {
        dataCore.sendToDataDeal(createMsg<MSG_TYPE_H264_DATA>({TrackedBuffer<uint8_t>(packet), nSerial}));
    };
    // With both streams open only the video puller gets a notifier, because onOpenStreamY16Only
    // sets one for a raw stream alone. The application thus hears of each stream from a single
    // source.
    const bool bReportsStatus = cfg().streamType() == ZV_KTR_STREAM_H264 || cfg().streamType() == ZV_KTR_STREAM_BOTH;
    m_pH264Puller = makeTracked<basic::H264Puller>(here(), cfg().cameraAddress(), cfg().strRtspUrlFormat, fnOnH264Data,
                                                   bReportsStatus ? makeStatusNotifier(cfg()) : nullptr);
    if (!m_pH264Puller->openStream()) {
        return false;
    }
    m_pH264Puller->startRecvStream();
    return true;
}

bool DataPull::onOpenStreamY16Only() {
    createY16Puller();
    if (cfg().streamType() == ZV_KTR_STREAM_RAW) {
        m_pY16Puller->setConnectStatusCallback(makeStatusNotifier(cfg()));
    }
    if (!m_pY16Puller->prepareStreamMode()) {
        return false;
    }
    m_pY16Puller->startStreamThreads();
    return true;
}

void DataPull::openY16ForH264Only() {
    createY16Puller();
    // When preparing fails the puller stays in place without its threads, so requests to the
    // camera still pass the check in carryOut.
    if (m_pY16Puller->prepareOneFrameMode()) {
        m_pY16Puller->startOneFrameThreads();
    }
}

void DataPull::createY16Puller() {
    // The last puller's threads are over before the reports of the new stream begin.
    m_pY16Puller.reset();
    m_stateReports.restart();
    basic::DataCore& dataCore = m_dataCore;
    StateReports& reports = m_stateReports;
    const int nSerial = cfg().nStreamSerial;
    // Frames go through the reports object as well, because each frame makes it forget the last
    // state. If state (1, 0) is reported, a frame follows and (1, 0) comes again at once, both
    // reports are sent; without the frame the second is dropped.
    const auto fnOnY16ParmPack = [&dataCore, &reports, nSerial](FramePack&& pack) {
        reports.frame([&] { dataCore.sendToDataDeal(createMsg<MSG_TYPE_Y16PARM_PACK>({std::move(pack), nSerial})); });
    };
    const auto fnOnFocusShutterState = [&dataCore, &reports, nSerial](int nFocusing, int nShuttering) {
        reports.report(nFocusing, nShuttering, Clock::now(), [&] {
            dataCore.sendToDataDeal(createMsg<MSG_TYPE_FOCUS_SHUTTER_STATE>({nFocusing, nShuttering, nSerial}));
        });
    };
    m_pY16Puller = makeY16Puller(fnOnY16ParmPack, fnOnFocusShutterState);
    // Both callers prepare the puller and start its threads only after this method, so sender and
    // address are in place by then.
    m_pY16Puller->setCmdSender(m_pCmdSender.get());
    m_pY16Puller->setDeviceIp(cfg().cameraAddress());
}
