/*
 * Runs the threads of one puller, in one mode at a time, and carries frames from the transport to
 * the callback. The transport's exchange calls back into this object: stream frames go through a
 * queue to a parse thread, single ones are decoded on the thread that fetched them, and both end
 * in `ProcessMeasureParam`. A start goes through `enterMode`, which first stops whatever runs.
 */
#include "receive/Y16PullerBase.h"

#include "command/CmdSender.h"
#include "runtime/Log.h"

namespace {

constexpr Milliseconds kPauseAfterException{1000};
constexpr int kConfirmLimitMs = 4000;

}  // namespace

Y16PullerBase::Y16PullerBase(PullerKind kind, std::string_view strDeviceClass, int nWidth, int nHeight,
                             ParmPackCallback fnParmPack, FocusShutterCallback fnFocusShutter)
    : m_traits(traitsOf(kind)),
      m_fnParmPack(std::move(fnParmPack)),
      m_fnFocusShutter(std::move(fnFocusShutter)),
      m_calibration([this](CalcParmInfo& record) { return readCalibration(record); }, m_traits.settleTime),
      m_pDecoder(m_traits.fnMakeDecoder(strDeviceClass, nWidth, nHeight)),
      m_link{{}, nWidth, nHeight, m_stop, m_commands, *this} {}

Y16Puller::ConnectStatusCallback Y16PullerBase::setConnectStatusCallback(ConnectStatusCallback fnConnectStatus) {
    return std::exchange(m_fnConnectStatus, std::move(fnConnectStatus));
}

void Y16PullerBase::startStreamThreads() {
    enterMode(Mode::Stream);
    // A reconnection inside the stream is no new start: the camera has kept its state.
    m_pDecoder->restart();
    // The queue and the reporter must exist before the threads start, since `threadFunParseData`,
    // `onStreamFrame` and `onStreamData` use them without a lock.
    m_pFrames = makeTracked<FrameQueue>(here());
    if (m_fnConnectStatus) {
        m_pStatus = makeTracked<StatusReporter>(here(), m_fnConnectStatus);
    }
    m_threads.push_back(makeTracked<Thread>(here(), "vantrel-parse", [this] { threadFunParseData(); }));
    startExchange("vantrel-raw", m_traits.protocol.fnStream, m_traits.protocol.szStreamEndText);
}

bool Y16PullerBase::stopStreamThreads() {
    if (m_mode == Mode::Stream) {
        stopThreads();
    }
    return true;
}

void Y16PullerBase::startOneFrameThreads() {
    enterMode(Mode::OneFrame);
    startExchange("vantrel-single", m_traits.protocol.fnOneFrames, "RecvOneFrameThread thread exit");
    if (m_traits.protocol.fnParmLines != nullptr) {
        startExchange("vantrel-lines", m_traits.protocol.fnParmLines, nullptr);
    }
}

bool Y16PullerBase::stopOneFrameThreads() {
    if (m_mode == Mode::OneFrame) {
        stopThreads();
    }
    return true;
}

void Y16PullerBase::requestOneFrame() {
    const std::lock_guard lock(m_mtxRequests);
    // Requests are counted, not merged: three calls ask for three exchanges. A stop leaves the
    // count alone, so open requests are served after the next single-frame start.
    ++m_nReqOneFrameCount;
    m_requested.notify_one();
}

void Y16PullerBase::queueCommand(std::span<const uint8_t> packet, int nFlag) {
    if (nFlag == 0) {
        m_commands.push(packet);
    }
}

bool Y16PullerBase::confirmDeviceType(uint8_t* pType) {
    stopThreads();
    m_nLineFormat.reset();
    m_pDecoder->setOneFrameDone(false);
    m_oneFrameDone.reset();
    startOneFrameThreads();
    requestOneFrame();
    if (!m_oneFrameDone.wait(kConfirmLimitMs)) {
        logPlain("Confirm Device Type time out.");
    }
    stopThreads();
    // `m_nLineFormat` decides, not the timeout. It is read after `stopThreads`, when no decoding
    // thread can still write it; on failure `*pType` stays untouched.
    if (!m_nLineFormat) {
        logPlain("Confirm Device Type failed.");
        return false;
    }
    *pType = *m_nLineFormat;
    return true;
}

void Y16PullerBase::enterMode(Mode mode) {
    stopThreads();
    // Room for all threads now: one that could not be stored would be waited for without having been told to stop.
    m_threads.reserve(2);
    m_link.strIp = m_strIp;
    m_pActiveSender = m_pCmdSender;
    m_stop.reset();
    m_mode = mode;
}

void Y16PullerBase::startExchange(const char* szThreadName, RawProtocol::Exchange fnExchange, const char* szEndText) {
    m_threads.push_back(makeTracked<Thread>(here(), szThreadName, [this, szThreadName, fnExchange, szEndText] {
        while (!m_stop.isSet()) {
            // An exchange that returns is begun again until the stop. The pause keeps a fault that
            // recurs at once from spinning the thread.
            if (!runGuarded(szThreadName, [&] { fnExchange(m_link); })) {
                m_stop.sleepFor(kPauseAfterException);
            }
        }
        if (szEndText != nullptr) {
            writeLog(LogLevel::Plain, szEndText);
        }
    }));
}

void Y16PullerBase::stopThreads() {
    if (m_mode == Mode::OneFrame) {
        logPlain("set m_bExitThreadRecvOneFrame to true in Y16PullerJX2");
    }
    {
        // The signal is set under the lock that `takeRequest` waits with. Otherwise it could fall
        // between that method's test and its sleep, the wake-up would be lost, and the wait for
        // the thread below would not end.
        const std::lock_guard lock(m_mtxRequests);
        m_stop.set();
        m_requested.notify_one();
    }
    // `threadFunParseData` does not look at `m_stop`; the closed queue is what ends its loop.
    if (m_pFrames) {
        m_pFrames->close();
    }
    // The threads go first, because until they have ended they may use the reporter and the queue.
    m_threads.clear();
    m_pStatus.reset();
    m_pFrames.reset();
    m_mode = Mode::Idle;
}

void Y16PullerBase::beginConnection() {
    // Frames of the last connection are old by now, and the calibration about to be read may not be theirs.
    if (m_pFrames) {
        m_pFrames->clear();
    }
    m_calibration.refresh();
}

void Y16PullerBase::onStreamData() {
    if (m_pStatus) {
        m_pStatus->noteData();
    }
}

void Y16PullerBase::onParmLine(const ParmLine& line) {
    if (m_fnFocusShutter) {
        m_fnFocusShutter(line.bits(ParmLine::kFocusing), m_pDecoder->shuttering(line));
    }
}

bool Y16PullerBase::takeRequest() {
    std::unique_lock lock(m_mtxRequests);
    m_requested.wait(lock, [this] { return m_nReqOneFrameCount > 0 || m_stop.isSet(); });
    if (m_stop.isSet()) {
        return false;
    }
    --m_nReqOneFrameCount;
    // Unlocked before the wait, so that `requestOneFrame` does not block its caller meanwhile.
    lock.unlock();
    // No later frame will make up for this one, so it must already be measured with what was last written.
    m_calibration.waitUntilSettled(m_stop);
    return !m_stop.isSet();
}

void Y16PullerBase::onOneFrame(ReceivedFrame&& frame) {
    if (!ProcessMeasureParam(std::move(frame))) {
        logError("Invalid parmline header!");
    }
}

void Y16PullerBase::endOneFrame(bool bMarkRecord) {
    if (bMarkRecord) {
        m_pDecoder->setOneFrameDone(true);
    }
    // Set whatever `bMarkRecord` says, so that `confirmDeviceType` need not wait out its limit.
    m_oneFrameDone.set();
}

void Y16PullerBase::threadFunParseData() {
    while (std::optional<ReceivedFrame> frame = m_pFrames->pop()) {
        // Each frame is guarded by itself: one that throws is lost, and the loop goes on with the
        // next.
        runGuarded("the raw frame decoder", [&] { ProcessMeasureParam(std::move(*frame)); });
    }
}

/** False for a frame without a parameter line. */
bool Y16PullerBase::ProcessMeasureParam(ReceivedFrame&& frame) {
    if (!m_pDecoder->accepts(frame.line)) {
        return false;
    }
    // The curve is chosen before `current()` is called: a change marks the calibration stale, and
    // this very frame must not be decoded with the old one.
    if (m_pDecoder->selectCurve(frame)) {
        m_calibration.markStale();
    }
    FramePack pack = m_pDecoder->decode(std::move(frame), m_calibration.current());
    if (const RgbAndMeasureData& record = pack.records().measureData; record.bTypeKnown != 0) {
        m_nLineFormat = record.bJX2Line;
    }
    // A stop may have cut the reading of the calibration short.
    if (m_fnParmPack && !m_stop.isSet()) {
        m_fnParmPack(std::move(pack));
    }
    return true;
}

bool Y16PullerBase::readCalibration(CalcParmInfo& record) const {
    // Without a sender this counts as success, and `record` stays as it was passed in.
    return m_pActiveSender == nullptr || isDone(m_pActiveSender->getAllCalcParm(m_link.strIp, record, &m_stop));
}
