#include "api/compact/DeviceMedia.h"

void DeviceMedia::onRgbFrame(const RgbFrameInfo& frame) {
    if (m_receivers.fnFrame != nullptr) {
        const LiveStreamFrameInfo info{frame.data, frame.width, frame.height};
        m_receivers.fnFrame(&info);
    }
    if (m_receivers.hWindow != nullptr) {
        if (!m_pPainter) {
            m_pPainter = makeTracked<HwndShowerMin>(here(), frame.width, frame.height, m_receivers.hWindow);
        }
        m_pPainter->setImage({frame.data, static_cast<size_t>(frame.size)});
        m_pPainter->draw();
    }
}

void DeviceMedia::onH264Packet(const H264PacketInfo& packet) const {
    if (m_receivers.fnPacket != nullptr) {
        const LiveStreamPacket info{packet.data, packet.size};
        m_receivers.fnPacket(&info);
    }
}

void DeviceMedia::onStatus(const StreamStatusInfo& info) const {
    if (m_receivers.fnStatus != nullptr) {
        m_receivers.fnStatus(info.status >= ZV_KTR_STATUS_ONLINE ? LIVE_STREAM_ONLINE : LIVE_STREAM_OFFLINE);
    }
}

bool DeviceMedia::decodeH264(std::span<const uint8_t> packet, WindowHandle hWindow) {
    const std::lock_guard lock(m_mtxDecoder);
    if (!m_pDecoder) {
        m_pDecoder = makeTracked<DecodeH264Shower>(here(), m_deviceInfo.Width, m_deviceInfo.Height, hWindow);
    }
    return m_pDecoder->show(packet);
}

void DeviceMedia::stopDecodeH264() {
    const std::lock_guard lock(m_mtxDecoder);
    m_pDecoder.reset();
}
