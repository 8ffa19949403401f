/*
 * Sorts the messages of the processing thread and ties recordings, parked requests and decoder
 * state to the life of one stream. Frames, packets and shutter states count only while their
 * stream is open. Other messages are either answers coming back or new requests, which are offered
 * to one handler after another until one takes them. A close message or a configuration with a new
 * serial ends the stream, and the latter opens the next.
 */
#include "processing/DataDeal.h"

#include "runtime/Log.h"

DataDeal::DataDeal(basic::DataCore& dataCore, const DeviceVariant& variant, Tracked<Y16ToY8Mapper> pMapper,
                   const RecordingLimits& limits)
    : basic::DataDeal(dataCore, variant),
      m_nVariantNumber(variant.nNumber),
      m_parked(dataCore),
      m_temperatures(variant.strDeviceClass),
      m_colouring(std::move(pMapper), m_temperatures.measure()),
      m_irzvRecording(limits),
      m_aviRecording(limits) {}

DataDeal::~DataDeal() {
    logPlain("Before ~DataDealTpBase");
    // An exception that left a destructor would end the process.
    runGuarded(__func__, [this] { stopRecordings(); });
    logPlain("After ~DataDealTpBase");
}

// The thread has to stop while the most derived object is still whole, since it calls virtual
// functions and uses the members. `~DataDeal` closes the recordings only after this.
void DataDeal::stopProcessing() {
    logPlain("Before ~d%dh264f1::DataDeal", m_nVariantNumber);
    stop();
    logPlain("After ~d%dh264f1::DataDeal", m_nVariantNumber);
}

void DataDeal::postMsg(mu::OwnedMsg pMsg) {
    // A message that is not admitted is destroyed here with its owner.
    if (m_backlog.admit(*pMsg)) {
        basic::DataDeal::postMsg(std::move(pMsg));
    }
}

void DataDeal::onRequest(mu::Msg& msg) {
    // This is the counterpart of `admit` and comes before every check, so messages of a closed
    // stream are accounted for too.
    m_backlog.release(msg);
    switch (msg.nMsgType) {
        case MSG_TYPE_Y16PARM_PACK:
            if (auto& frame = dataOf<MSG_TYPE_Y16PARM_PACK>(msg); isOfOpenStream(frame.nStreamSerial)) {
                onY16ParmPack(frame.pack);
            }
            break;
        case MSG_TYPE_H264_DATA:
            if (auto& packet = dataOf<MSG_TYPE_H264_DATA>(msg); isOfOpenStream(packet.nStreamSerial)) {
                onH264Packet(packet);
            }
            break;
        case MSG_TYPE_FOCUS_SHUTTER_STATE:
            if (const auto& state = dataOf<MSG_TYPE_FOCUS_SHUTTER_STATE>(msg); isOfOpenStream(state.nStreamSerial)) {
                m_nFocusing = state.nFocusing;
                m_nShuttering = state.nShuttering;
            }
            break;
        case MSG_TYPE_CLOSE_STREAM:
            logPlain("MSG_TYPE_CLOSE_STREAM msg in DataDeal");
            // Files are closed and parked requests answered before the close message moves on.
            // `passOn` gives the message away, so it comes last.
            endStream();
            passOn(msg);
            break;
        default:
            // An answer has the same type as its request. Without this test a returning palette
            // setting would be passed on again as a new request.
            if (msg.outcome().nPhase == mu::kPhaseResult) {
                takeSetting(msg);
                break;
            }
            // A caller that has given up was told of a failure, so its request must not take effect now.
            if (m_dataCore.isAwaited(msg.nMsgId) && !parkIfFrameNeeded(msg) && !handleRecordingRequest(msg) &&
                !handleImageRequest(msg)) {
                handleCameraRequest(msg);
            }
    }
}

void DataDeal::onDataCfg(const basic::DataCfg& previous) {
    // A change of settings within a stream keeps the serial and so leaves its recordings running.
    if (cfg().nStreamSerial != previous.nStreamSerial) {
        endStream();
        m_bStreamOpen = true;
    }
}

/** The receivers stop only after a close has passed this thread, and the application may be gone by then. */
bool DataDeal::isOfOpenStream(int nStreamSerial) const {
    // The serial alone is not enough: after a close it still matches until the next configuration
    // arrives.
    return m_bStreamOpen && nStreamSerial == cfg().nStreamSerial;
}

void DataDeal::endStream() {
    m_bStreamOpen = false;
    stopRecordings();
    // No frame of this stream will be processed any more, so these callers would otherwise wait in
    // vain.
    while (const mu::OwnedMsg pParked = m_parked.takeOldest()) {
        replyFailed(*pParked);
    }
    m_nFocusing = 0;
    m_nShuttering = 0;
    m_analyser.forgetStream();
    m_aviRecording.forgetStream();
    // The next stream must not be decoded against pictures of this one.
    m_decoderState = {};
}

void DataDeal::stopRecordings() {
    if (m_irzvRecording.isRunning()) {
        logPlain("irzvStopRecord in DetaDeal");
        m_irzvRecording.irzvStopRecord();
    }
    // Stopping without a running recording would log a failure at every close.
    if (m_aviRecording.isRunning()) {
        logPlain("stopRecordAvi in DetaDeal");
        m_aviRecording.stopRecordAvi();
    }
}
