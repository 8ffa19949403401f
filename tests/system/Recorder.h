#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "vantrel/vantrel.h"

/** The application's side of one stream: it notes what the callbacks bring. Open with its address as user data. */
class Recorder {
public:
    struct Seen {
        int nPictures = 0;
        int nPackets = 0;
        int nRawFrames = 0;
        std::vector<int> vecStatuses;

        // From the latest callback of each kind.
        int nWidth = 0;
        int nHeight = 0;
        std::vector<uint8_t> vecPicture;
        std::vector<int16_t> vecSamples;
        std::string strStatusIp;

        int callbacks() const { return nPictures + nPackets + nRawFrames + static_cast<int>(vecStatuses.size()); }
    };

    /** With all four callbacks. */
    static OpenStreamParam param(int nStreamType);

    Seen seen() const;
    /** These wait for callbacks that come after the call. */
    [[nodiscard]] bool awaitPictures(int nCount = 1) const { return await(&Seen::nPictures, nCount); }
    [[nodiscard]] bool awaitPackets(int nCount = 1) const { return await(&Seen::nPackets, nCount); }
    [[nodiscard]] bool awaitRawFrames(int nCount = 1) const { return await(&Seen::nRawFrames, nCount); }
    /** Waits until this is the latest status. */
    [[nodiscard]] bool awaitStatus(int nStatus) const;

    /** The function runs inside each such callback from now on, before the callback is noted. */
    void onRawFrame(std::function<void(const Y16FrameInfo&)> fnHook);
    void onStatus(std::function<void(const StreamStatusInfo&)> fnHook);
    /** Runs the function inside the next such callback and waits for it. */
    [[nodiscard]] bool inNextRawFrame(const std::function<void(const Y16FrameInfo&)>& fnOnce);
    [[nodiscard]] bool inNextStatus(const std::function<void(const StreamStatusInfo&)>& fnOnce);

private:
    template <class Info>
    using Hook = std::function<void(const Info&)>;

    static void takePicture(const RgbFrameInfo* pFrame, void* pRecorder);
    static void takePacket(const H264PacketInfo* pPacket, void* pRecorder);
    static void takeRawFrame(const Y16FrameInfo* pFrame, void* pRecorder);
    static void takeStatus(const StreamStatusInfo* pStatus, void* pRecorder);

    bool await(int Seen::*pCounter, int nCount) const;
    template <class Info>
    void setHook(Hook<Info>& hook, Hook<Info> fnHook);
    template <class Info>
    void runHook(const Hook<Info>& hook, const Info& info);
    template <class Info>
    bool runOnce(Hook<Info>& hook, const Hook<Info>& fnOnce);

    mutable std::mutex m_mtxSeen;
    Seen m_seen;
    Hook<Y16FrameInfo> m_fnRawFrame;
    Hook<StreamStatusInfo> m_fnStatus;
};
