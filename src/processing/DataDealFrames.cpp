// The ways of a raw frame and of a video packet to the application.

#include "processing/DataDeal.h"
#include "runtime/Log.h"

namespace {

constexpr Milliseconds kMinFrameGap{2};
constexpr Milliseconds kWarningInterval{60000};
constexpr Milliseconds kMaxVideoLag{1000};

thread_local DataDeal* t_pProcessingFrame = nullptr;

/** A callback that throws costs neither the other callbacks nor the recordings their frame. */
template <class Record>
void callApplication(void (*fnCallback)(const Record*, void*), const Record& record, void* pUserData) {
    if (fnCallback != nullptr) {
        runGuarded("a stream callback", [&] { fnCallback(&record, pUserData); });
    }
}

void callExpertCallback(const Y16FrameDesc& frame) {
    if (frame.cfg.pExpertFrameCallback != nullptr) {
        // The record's arrays are writable, and snapshots of this frame are still to come.
        const FramePack copy = frame.pack;
        callApplication(frame.cfg.pExpertFrameCallback, copy.records(), nullptr);
    }
}

}  // namespace

/** While it lives the frame is current, and the frame handle works on this thread. */
class DataDeal::CurrentFrameScope {
public:
    CurrentFrameScope(DataDeal& deal, const Y16FrameDesc& frame) : m_deal(deal) {
        m_deal.m_pCurY16Frame = &frame;
        t_pProcessingFrame = &deal;
    }
    CurrentFrameScope(const CurrentFrameScope&) = delete;
    CurrentFrameScope& operator=(const CurrentFrameScope&) = delete;
    ~CurrentFrameScope() {
        t_pProcessingFrame = nullptr;
        m_deal.m_pCurY16Frame = nullptr;
        m_deal.m_tLastY16Frame = Clock::now();
    }

private:
    DataDeal& m_deal;
};

DataDeal* DataDeal::ofFrameHandle(const void* pHandle) {
    return pHandle == t_pProcessingFrame ? t_pProcessingFrame : nullptr;
}

void DataDeal::onY16ParmPack(FramePack& pack) {
    if (pack.samples().size() != cfg().pixelCount()) {
        logError("A raw frame of %zu samples is ignored", pack.samples().size());
        return;
    }
    if (!passesRateLimit()) {
        return;
    }
    const Y16FrameDesc frame{cfg(), pack};
    const CurrentFrameScope current(*this, frame);
    m_frameValues = FrameValues(frame.records());
    m_nFocusing = frame.records().measureData.nFocusing;
    m_nShuttering = frame.records().measureData.nShuttering;

    m_zoom.apply(frame);
    m_temperatures.measureRealTime(frame);
    processFrameOutputs(frame);
    callExpertCallback(frame);
    finishPendingMsgs();
}

/** The gap counts from the end of the previous frame's processing, so frames that had to queue are skipped. */
bool DataDeal::passesRateLimit() {
    const Clock::time_point now = Clock::now();
    // A frame that was fetched for a request is the only one that will come.
    if (isTimeElapsed(now, m_tLastY16Frame, kMinFrameGap) ||
        (cfg().streamType() == ZV_KTR_STREAM_H264 && !m_parked.empty())) {
        return true;
    }
    if (isTimeElapsed(now, m_tLastTooManyWarn, kWarningInterval)) {
        logWarning("Too many Y16 data in %d ms, new data ignored", static_cast<int>(kMinFrameGap.count()));
        m_tLastTooManyWarn = now;
    }
    return false;
}

void DataDeal::processFrameOutputs(const Y16FrameDesc& frame) {
    m_analyser.takeFrame(frame, m_temperatures);
    if (cfg().streamType() == ZV_KTR_STREAM_RAW) {
        onY16ToRgb(frame);
    }
    callY16Callback(frame);
    m_irzvRecording.irzvRecordOneFrame(frame);
}

void DataDeal::onY16ToRgb(const Y16FrameDesc& frame) {
    if (cfg().streamParam.fnRgbFrame == nullptr) {
        m_colouring.pass(frame);
    } else if (m_colouring.colour(frame, pictureIn(m_callbackPicture))) {
        callRgbCallback(m_callbackPicture);
    }
}

void DataDeal::callY16Callback(const Y16FrameDesc& frame) {
    const std::span<int16_t> samples = frame.pack.samples();
    const int nStateWord = frame.records().paramMeasure.nStateWord;
    const Y16FrameInfo info{.data = reinterpret_cast<uint16_t*>(samples.data()),
                            .count = static_cast<int32_t>(samples.size()),
                            .width = cfg().nWidth,
                            .height = cfg().nHeight,
                            .handle = this,
                            .flagA = nStateWord == 1 || nStateWord == 3,
                            .flagB = nStateWord == 2 || nStateWord == 3,
                            .spanMin = m_colouring.settings().fSpanMin,
                            .spanMax = m_colouring.settings().fSpanMax,
                            .focusing = frame.records().measureData.nFocusing,
                            .reserved = frame.records().measureData.fReserved};
    callApplication(cfg().streamParam.fnY16Frame, info, cfg().pUserData);
}

void DataDeal::onH264Packet(payload::H264Packet& packet) {
    const std::span<uint8_t> bytes = packet.bytes;
    m_aviRecording.writePacket(bytes, cfg());
    const H264PacketInfo info{bytes.data(), static_cast<int32_t>(bytes.size()), cfg().nWidth, cfg().nHeight};
    callApplication(cfg().streamParam.fnH264Packet, info, cfg().pUserData);

    if (!decodeH264(m_decoderState, bytes, cfg().nWidth, cfg().nHeight) || cfg().streamParam.fnRgbFrame == nullptr ||
        !isWorthShowing(packet)) {
        return;
    }
    if (const auto picture = latestBgrPicture(m_decoderState, cfg().nWidth, cfg().nHeight); !picture.empty()) {
        callRgbCallback(picture);
        m_tLastVideoPicture = Clock::now();
    }
}

/**
 * An image callback that is slower than the camera misses pictures. Otherwise the queue would grow until every
 * request timed out in it and the recording lost packets.
 */
bool DataDeal::isWorthShowing(const payload::H264Packet& packet) const {
    const Clock::time_point now = Clock::now();
    return !isTimeElapsed(now, packet.tReceived, kMaxVideoLag) || isTimeElapsed(now, m_tLastVideoPicture, kMaxVideoLag);
}

void DataDeal::callRgbCallback(std::span<uint8_t> picture) {
    decorateRgb(picture);
    callApplication(cfg().streamParam.fnRgbFrame, describe(picture), cfg().pUserData);
}

void DataDeal::decorateRgb(std::span<uint8_t> picture) {
    m_decorator.setStreamType(cfg().streamType());
    m_decorator.setPaletteIndex(cfg().nPaletteIndex);
    m_decorator.setRectAnalyserInfo(m_analyser.info());
    m_decorator.setMarkers(m_analyser.markers());
    m_decorator.drawRectAnalyser(picture, cfg().nWidth, cfg().nHeight);
}

/** An empty buffer first becomes a black picture. */
std::span<uint8_t> DataDeal::pictureIn(TrackedBuffer<uint8_t>& buffer) const {
    if (buffer.empty()) {
        buffer = TrackedBuffer<uint8_t>(cfg().pixelCount() * kBytesPerPixel);
    }
    return buffer;
}

RgbFrameInfo DataDeal::describe(std::span<uint8_t> picture) const {
    return {picture.data(), static_cast<int32_t>(picture.size()), cfg().nWidth, cfg().nHeight};
}
