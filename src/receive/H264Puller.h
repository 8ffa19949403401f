#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/Ffmpeg.h"
#include "runtime/StopSignal.h"
#include "runtime/Thread.h"
#include "runtime/Tracked.h"

namespace basic {

/**
 * The RTSP client of one open stream. Its thread hands on every packet undecoded and reopens a stream that
 * fails, until the object is destroyed. The owner calls `openStream` and, when that succeeds, `startRecvStream`.
 */
class H264Puller {
public:
    /** The bytes are valid during the call only, and never empty. */
    using DataFunction = std::function<void(std::span<const uint8_t> packet)>;
    /** Called at most once a second. */
    using StatusFunction = std::function<void(bool bOnline)>;

    /** `strUrlFormat` has a "%s" for `strIp`. Both functions run on the receive thread; `fnStatus` may be empty. */
    H264Puller(const std::string& strIp, std::string strUrlFormat, DataFunction fnData, StatusFunction fnStatus);
    H264Puller(const H264Puller&) = delete;
    H264Puller& operator=(const H264Puller&) = delete;
    /** Interrupts whatever the thread waits for. Neither function runs afterwards. */
    ~H264Puller();

    /** Whether the camera offered a video stream within 3 s. */
    bool openStream();
    void startRecvStream();

private:
    static int interruptCb(void* pObj);
    template <class Operation>
    bool runWithin(Milliseconds limit, Operation fnOperation);
    bool openInput();

    void recvThread();
    bool readPacket();
    void reconnect();
    void notifyStatus(bool bOnline);

    std::string m_strUrl;
    DataFunction m_dataBinder;
    StatusFunction m_fnStatusCb;
    Clock::time_point m_tLastStatus = Clock::now();

    // The blocking FFmpeg operation under way.
    bool m_bOpeningRtsp = false;
    bool m_bTimedOut = false;
    Clock::time_point m_tOpStart;
    Milliseconds m_timeout{};

    StopSignal m_stop;
    ffmpeg::InputPtr m_pFormatCtx;  // declared after all that `interruptCb` reads, for closing calls it
    Tracked<Thread> m_pRecvThread;
};

}  // namespace basic
