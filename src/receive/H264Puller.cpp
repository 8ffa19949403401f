#include "receive/H264Puller.h"

#include <algorithm>
#include <cstdio>

#include "runtime/Log.h"

namespace basic {

namespace {

constexpr Milliseconds kOpenTimeout{3000};
constexpr Milliseconds kReadTimeout{2000};
constexpr Milliseconds kStatusInterval{1000};
// The pause between two attempts to reconnect is taken in steps, so that the status stays on time.
constexpr Milliseconds kPauseStep{50};
constexpr int kPauseSteps = 40;

std::string makeUrl(std::string strFormat, const std::string& strIp) {
    constexpr std::string_view kPlaceholder = "%s";
    if (const size_t nAt = strFormat.find(kPlaceholder); nAt != std::string::npos) {
        strFormat.replace(nAt, kPlaceholder.size(), strIp);
    }
    return strFormat;
}

bool hasVideoStream(const AVFormatContext& input) {
    return std::any_of(input.streams, input.streams + input.nb_streams,
                       [](const AVStream* pStream) { return pStream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO; });
}

}  // namespace

H264Puller::H264Puller(const std::string& strIp, std::string strUrlFormat, DataFunction fnData, StatusFunction fnStatus)
    : m_strUrl(makeUrl(std::move(strUrlFormat), strIp)),
      m_dataBinder(std::move(fnData)),
      m_fnStatusCb(std::move(fnStatus)) {}

H264Puller::~H264Puller() {
    m_stop.set();
    m_pRecvThread.reset();
}

int H264Puller::interruptCb(void* pObj) {
    H264Puller& self = *static_cast<H264Puller*>(pObj);
    if (!self.m_bOpeningRtsp) {
        // Closing is not interrupted, not even by a stop: without its TEARDOWN the camera would go on sending.
        logPlain("pObj->m_bOpeningRtsp == false");
        return 0;
    }
    if (!self.m_bTimedOut && isTimeElapsed(Clock::now(), self.m_tOpStart, self.m_timeout)) {
        self.m_bTimedOut = true;
        logPlain("H264Puller operation abort for %dms time out.", static_cast<int>(self.m_timeout.count()));
    }
    return self.m_bTimedOut || self.m_stop.isSet() ? 1 : 0;
}

template <class Operation>
bool H264Puller::runWithin(Milliseconds limit, Operation fnOperation) {
    m_timeout = limit;
    m_tOpStart = Clock::now();
    m_bTimedOut = false;
    m_bOpeningRtsp = true;
    const int nResult = fnOperation();
    m_bOpeningRtsp = false;
    // An aborted read still succeeds once, with whatever part of a picture FFmpeg had collected.
    return nResult >= 0 && !m_bTimedOut && !m_stop.isSet();
}

bool H264Puller::openInput() {
    m_pFormatCtx.reset();
    logPlain("avformat_alloc_context");
    m_pFormatCtx.reset(avformat_alloc_context());
    if (!m_pFormatCtx) {
        return false;
    }
    logPlain("set interruptCb in H264Puller");
    m_pFormatCtx->interrupt_callback = {&H264Puller::interruptCb, this};

    logPlain("avformat_open_input");
    return runWithin(kOpenTimeout, [this] {
        AVFormatContext* pInput = m_pFormatCtx.release();  // FFmpeg frees it when the open fails
        const int nResult = avformat_open_input(&pInput, m_strUrl.c_str(), nullptr, nullptr);
        m_pFormatCtx.reset(pInput);
        return nResult;
    });
}

bool H264Puller::openStream() {
    logPlain("H264Pull::openStream");
    // FFmpeg does these three by itself.
    for (const char* szStep : {"avcodec_register_all", "av_register_all", "avformat_network_init"}) {
        writeLog(LogLevel::Plain, szStep);
    }
    if (!openInput()) {
        m_pFormatCtx.reset();
        if (!m_stop.isSet()) {
            std::fputs("could not open input file\n", stderr);
            logWarning("could not open input file [%s]", m_strUrl.c_str());
        }
        return false;
    }
    // The session description names the streams. Probing them would only delay the first picture.
    logPlain("avformat_find_stream_info");
    if (!hasVideoStream(*m_pFormatCtx)) {
        std::fputs("didn't find any video stream\n", stderr);
        logWarning("didn't find any video stream");
        m_pFormatCtx.reset();
        return false;
    }
    logPlain("After open h264 stream");
    return true;
}

void H264Puller::startRecvStream() {
    logPlain("H264Pull::startRecvStream");
    m_pRecvThread = makeTracked<Thread>(here(), "vantrel-rtsp", [this] { recvThread(); });
}

void H264Puller::recvThread() {
    logPlain("H264Puller start recv data.");
    while (!m_stop.isSet()) {
        if (!readPacket() && !m_stop.isSet()) {
            logWarning("No h264 data.");
            notifyStatus(false);
            reconnect();
        }
    }
    m_pFormatCtx.reset();
    logPlain("H264Puller thread exit");
}

bool H264Puller::readPacket() {
    const ffmpeg::PacketPtr pPacket(av_packet_alloc());
    if (!pPacket || !m_pFormatCtx ||
        !runWithin(kReadTimeout, [&] { return av_read_frame(m_pFormatCtx.get(), pPacket.get()); })) {
        return false;
    }
    notifyStatus(true);
    if (pPacket->size > 0) {
        runGuarded(__func__, [&] { m_dataBinder({pPacket->data, static_cast<size_t>(pPacket->size)}); });
    }
    return true;
}

void H264Puller::reconnect() {
    m_pFormatCtx.reset();
    while (!m_stop.isSet() && !openStream()) {
        for (int nStep = 0; nStep < kPauseSteps && m_stop.sleepFor(kPauseStep); ++nStep) {
            notifyStatus(false);
        }
    }
}

void H264Puller::notifyStatus(bool bOnline) {
    const Clock::time_point now = Clock::now();
    if (m_fnStatusCb && isTimeElapsed(now, m_tLastStatus, kStatusInterval)) {
        m_tLastStatus = now;
        runGuarded(__func__, [&] { m_fnStatusCb(bOnline); });
    }
}

}  // namespace basic
