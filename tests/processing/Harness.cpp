/*
 * Drives a DataDeal object from a test: messages, frames and packets go in through post(), and
 * what the object sends out is kept in m_vecSent, where tests look up fates, counts and payloads.
 * That list and the abandoned ids share one mutex. A posted message may still be unhandled when
 * post() returns, so results are read after settle().
 */
#include "processing/Harness.h"

#include <thread>

namespace {

/** For a variant that is chosen at run time. */
class AnyDataDeal final : public DataDeal {
public:
    AnyDataDeal(basic::DataCore& dataCore, const DeviceVariant& variant, Tracked<Y16ToY8Mapper> pMapper,
                const RecordingLimits& limits)
        : DataDeal(dataCore, variant, std::move(pMapper), limits) {
        // Begun here and not in the base, so the DataDeal part is complete before processing
        // starts; the destructor likewise stops it before that part goes.
        start("test-deal");
    }
    ~AnyDataDeal() override { stopProcessing(); }
};

// Having the member pointer as a template argument makes each hook a plain function that fits a
// callback field. An unset hook is skipped.
template <auto pHook, class Record>
void callHook(const Record* pRecord, void* pHarness) {
    if (const auto& fnHook = static_cast<Harness*>(pHarness)->*pHook) {
        fnHook(*pRecord);
    }
}

}  // namespace

TestFrame::TestFrame(const DeviceVariant& variant)
    : nWidth(variant.nWidth), vecSamples(static_cast<size_t>(variant.nWidth * variant.nHeight), 200) {
    // Entry n holds the sample for n - 400 tenths of a degree: 20 degrees is entry 600, and 2 *
    // 600 - 1000 = 200.
    for (int nEntry = 0; nEntry < 4000; ++nEntry) {
        vecCurve.push_back(static_cast<int16_t>(2 * nEntry - 1000));
    }
}

FramePack TestFrame::pack() const {
    return {records, TrackedBuffer<int16_t>(vecSamples), TrackedBuffer<int16_t>(vecCurve)};
}

// Member order matters: cfg is ready before the object that takes it, and m_pDeal, declared last,
// finds the mutex and lists already built.
Harness::Harness(DeviceType type, int nStreamType, const RecordingLimits& limits, Tracked<Y16ToY8Mapper> pMapper)
    : cfg(variantOf(type)), m_pDeal(makeTracked<AnyDataDeal>(here(), *this, cfg, std::move(pMapper), limits)) {
    std::string_view("10.0.0.7").copy(cfg.deviceInfo.Ip, sizeof cfg.deviceInfo.Ip);
    cfg.deviceInfo.DevType = static_cast<int>(type);
    cfg.streamParam.nPullDataType = nStreamType;
    cfg.streamParam.fnRgbFrame = callHook<&Harness::fnPicture>;
    cfg.streamParam.fnH264Packet = callHook<&Harness::fnPacket>;
    cfg.streamParam.fnY16Frame = callHook<&Harness::fnRawFrame>;
    cfg.pUserData = this;
    open();
}

void Harness::open() {
    ++cfg.nStreamSerial;
    post(makeDataCfgMsg(cfg));
}

int Harness::post(mu::OwnedMsg pMsg) {
    // Read first, because the message is given away on the next line.
    const int nMsgId = pMsg->nMsgId;
    m_pDeal->postMsg(std::move(pMsg));
    return nMsgId;
}

void Harness::postFrame(const TestFrame& frame) {
    post(createMsg<MSG_TYPE_Y16PARM_PACK>({frame.pack(), cfg.nStreamSerial}));
}

void Harness::postPacket(std::span<const uint8_t> packet) {
    post(createMsg<MSG_TYPE_H264_DATA>({TrackedBuffer<uint8_t>(packet), cfg.nStreamSerial}));
}

// Messages are handled in order, so once this harmless query is answered, everything posted before
// it has been handled too.
void Harness::settle() {
    const int nMsgId = post(createMsg<MSG_TYPE_GET_PALETTE_DATA_SIZE>());
    ASSERT_TRUE(support::waitUntil([&] { return lookUp(nMsgId) == Fate::Done; }));
}

Fate Harness::fateOf(int nMsgId) {
    settle();
    return lookUp(nMsgId);
}

void Harness::abandon(int nMsgId) {
    const std::lock_guard lock(m_mtxSent);
    m_abandoned.insert(nMsgId);
}

void Harness::feed(const TestFrame& frame) {
    settle();
    std::this_thread::sleep_for(Milliseconds(3));
    postFrame(frame);
    settle();
}

int Harness::countSent(int nMsgType) {
    const std::lock_guard lock(m_mtxSent);
    return static_cast<int>(std::count_if(m_vecSent.begin(), m_vecSent.end(),
                                          [=](const Sent& sent) { return sent.pMsg->nMsgType == nMsgType; }));
}

void Harness::sendToDataPull(mu::OwnedMsg pMsg) {
    // With an answer configured, the setting goes straight back as a result and is not recorded
    // here.
    if (basic::isAnsweredThroughDataDeal(pMsg->nMsgType) && cameraTakesSettings) {
        pMsg->outcome() = {mu::kPhaseResult, *cameraTakesSettings ? mu::kResultSuccess : mu::kResultFailure};
        post(std::move(pMsg));
        return;
    }
    const std::lock_guard lock(m_mtxSent);
    m_vecSent.push_back({std::move(pMsg), true});
}

void Harness::sendToDataCore(mu::OwnedMsg pMsg) {
    const std::lock_guard lock(m_mtxSent);
    m_vecSent.push_back({std::move(pMsg), false});
}

bool Harness::isAwaited(int nMsgId) const {
    const std::lock_guard lock(m_mtxSent);
    return !m_abandoned.contains(nMsgId);
}

Fate Harness::lookUp(int nMsgId) {
    const std::lock_guard lock(m_mtxSent);
    for (const Sent& sent : m_vecSent) {
        if (sent.pMsg->nMsgId == nMsgId) {
            const bool bDone = sent.pMsg->outcome().nResult == mu::kResultSuccess;
            return sent.bToDataPull ? Fate::PassedOn : bDone ? Fate::Done : Fate::Failed;
        }
    }
    return Fate::Waiting;
}

// The reference outlives the lock because entries are only appended, and growth moves the owning
// pointers, not the messages.
mu::Msg& Harness::latestOfType(int nMsgType) {
    const std::lock_guard lock(m_mtxSent);
    for (auto it = m_vecSent.rbegin(); it != m_vecSent.rend(); ++it) {
        if (it->pMsg->nMsgType == nMsgType) {
            return *it->pMsg;
        }
    }
    throw std::runtime_error("no such message came out");
}
