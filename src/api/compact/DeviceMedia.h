#pragma once

#include <mutex>

#include "imaging/DecodeH264Shower.h"
#include "vantrel/live_stream.h"

/** The camera that the compact interface has open: its ids, and the ways from its stream to the application. */
class DeviceMedia {
public:
    /** Where the application wants the stream. Each may be null. */
    struct Receivers {
        WindowHandle hWindow = nullptr;
        LiveStreamPacketCallback fnPacket = nullptr;
        LiveStreamFrameCallback fnFrame = nullptr;
        LiveStreamStatusCallback fnStatus = nullptr;
    };

    DeviceMedia(int nLoginHandle, int nStreamHandle, const DeviceInfo& deviceInfo, const Receivers& receivers)
        : m_nLoginHandle(nLoginHandle),
          m_nStreamHandle(nStreamHandle),
          m_deviceInfo(deviceInfo),
          m_receivers(receivers) {}

    int loginHandle() const { return m_nLoginHandle; }
    int streamHandle() const { return m_nStreamHandle; }
    const DeviceInfo& deviceInfo() const { return m_deviceInfo; }

    // The first two run on the camera's processing thread, the third on its receive thread.
    void onRgbFrame(const RgbFrameInfo& frame);
    void onH264Packet(const H264PacketInfo& packet) const;
    void onStatus(const StreamStatusInfo& info) const;

    /** Whether a picture was painted. The window counts only on the first call after a stop. Any thread may call. */
    bool decodeH264(std::span<const uint8_t> packet, WindowHandle hWindow);
    void stopDecodeH264();

private:
    const int m_nLoginHandle;
    const int m_nStreamHandle;
    const DeviceInfo m_deviceInfo;
    const Receivers m_receivers;

    Tracked<HwndShowerMin> m_pPainter;

    // Applications decode in the packet callback and stop from another thread.
    std::mutex m_mtxDecoder;
    Tracked<DecodeH264Shower> m_pDecoder;
};
