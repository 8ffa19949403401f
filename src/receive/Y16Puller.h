#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "model/FramePack.h"

class CmdSender;

/**
 * Receives the raw frames of one camera, either as a stream or one at a time on request. One thread drives a
 * puller; the callbacks run on the puller's own threads, under none of its locks, and never after a stop has returned.
 * A puller outlasts every fault of the camera or the network: they show as missing frames and in the status.
 */
class Y16Puller {
public:
    /** Each decoded frame. Calls never overlap. */
    using ParmPackCallback = std::function<void(FramePack&& pack)>;
    /** The camera's state while only single frames are fetched; the newer families alone report it. */
    using FocusShutterCallback = std::function<void(int nFocusing, int nShuttering)>;
    /** At most once a second, in stream mode only. It has a thread to itself, so frames go on while it blocks. */
    using ConnectStatusCallback = std::function<void(bool bOnline)>;

    Y16Puller() = default;
    Y16Puller(const Y16Puller&) = delete;
    Y16Puller& operator=(const Y16Puller&) = delete;
    /** Stops the threads. */
    virtual ~Y16Puller() = default;

    // These three take effect at the next start.
    virtual void setDeviceIp(const std::string& strIp) = 0;
    /** The puller reads the calibration through the sender, which must outlive its threads. May be null. */
    virtual void setCmdSender(CmdSender* pCmdSender) = 0;
    /** Returns the previous callback. Without one no status thread is started. */
    virtual ConnectStatusCallback setConnectStatusCallback(ConnectStatusCallback fnConnectStatus) = 0;

    // A prepare stops the other mode. A start throws `std::system_error` when the process has no thread or
    // descriptor left. A stop interrupts every wait for the camera, but waits for a running callback.
    virtual bool prepareStreamMode() = 0;
    virtual void startStreamThreads() = 0;
    virtual bool stopStreamThreads() = 0;

    virtual bool prepareOneFrameMode() = 0;
    virtual void startOneFrameThreads() = 0;
    virtual bool stopOneFrameThreads() = 0;
    /** Each request makes one exchange with the camera; one that fails yields no frame. */
    virtual void requestOneFrame() = 0;

    /** Sends the packet over the UDP socket. Without one the latest few wait. Dropped unless `nFlag` is 0. */
    virtual void queueCommand(std::span<const uint8_t> packet, int nFlag) = 0;
    /** Fetches one frame and stores 1 for a JX2-format line, 0 for a JX-format line; only `Y16PullerJX2` can tell. */
    virtual bool confirmDeviceType(uint8_t* pType) = 0;
    /** True has the calibration read again before the next frame is decoded. */
    virtual void setNeedCalcParam(bool bNeed) = 0;
};
