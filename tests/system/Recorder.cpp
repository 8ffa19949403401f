#include "system/Recorder.h"

#include <atomic>
#include <memory>

#include "support/Support.h"

OpenStreamParam Recorder::param(int nStreamType) {
    return {nStreamType, 0, takePicture, takePacket, takeRawFrame, takeStatus, {}};
}

Recorder::Seen Recorder::seen() const {
    const std::lock_guard lock(m_mtxSeen);
    return m_seen;
}

bool Recorder::await(int Seen::*pCounter, int nCount) const {
    const auto fnCounted = [&] {
        const std::lock_guard lock(m_mtxSeen);
        return m_seen.*pCounter;
    };
    const int nWanted = fnCounted() + nCount;
    return support::waitUntil([&] { return fnCounted() >= nWanted; });
}

bool Recorder::awaitStatus(int nStatus) const {
    return support::waitUntil([&] {
        const std::lock_guard lock(m_mtxSeen);
        return !m_seen.vecStatuses.empty() && m_seen.vecStatuses.back() == nStatus;
    });
}

template <class Info>
void Recorder::setHook(Hook<Info>& hook, Hook<Info> fnHook) {
    const std::lock_guard lock(m_mtxSeen);
    hook = std::move(fnHook);
}

template <class Info>
void Recorder::runHook(const Hook<Info>& hook, const Info& info) {
    std::unique_lock lock(m_mtxSeen);
    const Hook<Info> fnHook = hook;
    lock.unlock();
    if (fnHook) {
        fnHook(info);
    }
}

template <class Info>
bool Recorder::runOnce(Hook<Info>& hook, const Hook<Info>& fnOnce) {
    const auto pDone = std::make_shared<std::atomic<bool>>(false);
    setHook<Info>(hook, [pDone, fnOnce](const Info& info) {
        if (!*pDone) {
            fnOnce(info);
            *pDone = true;
        }
    });
    const bool bDone = support::waitUntil([&] { return pDone->load(); });
    setHook<Info>(hook, {});
    return bDone;
}

void Recorder::onRawFrame(Hook<Y16FrameInfo> fnHook) {
    setHook(m_fnRawFrame, std::move(fnHook));
}

void Recorder::onStatus(Hook<StreamStatusInfo> fnHook) {
    setHook(m_fnStatus, std::move(fnHook));
}

bool Recorder::inNextRawFrame(const Hook<Y16FrameInfo>& fnOnce) {
    return runOnce(m_fnRawFrame, fnOnce);
}

bool Recorder::inNextStatus(const Hook<StreamStatusInfo>& fnOnce) {
    return runOnce(m_fnStatus, fnOnce);
}

void Recorder::takePicture(const RgbFrameInfo* pFrame, void* pRecorder) {
    auto& self = *static_cast<Recorder*>(pRecorder);
    const std::lock_guard lock(self.m_mtxSeen);
    ++self.m_seen.nPictures;
    self.m_seen.nWidth = pFrame->width;
    self.m_seen.nHeight = pFrame->height;
    self.m_seen.vecPicture.assign(pFrame->data, pFrame->data + pFrame->size);
}

void Recorder::takePacket(const H264PacketInfo* /*pPacket*/, void* pRecorder) {
    auto& self = *static_cast<Recorder*>(pRecorder);
    const std::lock_guard lock(self.m_mtxSeen);
    ++self.m_seen.nPackets;
}

void Recorder::takeRawFrame(const Y16FrameInfo* pFrame, void* pRecorder) {
    auto& self = *static_cast<Recorder*>(pRecorder);
    self.runHook(self.m_fnRawFrame, *pFrame);
    const auto* pSamples = reinterpret_cast<const int16_t*>(pFrame->data);
    const std::lock_guard lock(self.m_mtxSeen);
    ++self.m_seen.nRawFrames;
    self.m_seen.nWidth = pFrame->width;
    self.m_seen.nHeight = pFrame->height;
    self.m_seen.vecSamples.assign(pSamples, pSamples + pFrame->count);
}

void Recorder::takeStatus(const StreamStatusInfo* pStatus, void* pRecorder) {
    auto& self = *static_cast<Recorder*>(pRecorder);
    self.runHook(self.m_fnStatus, *pStatus);
    const std::lock_guard lock(self.m_mtxSeen);
    self.m_seen.vecStatuses.push_back(pStatus->status);
    self.m_seen.strStatusIp = pStatus->ip;
}
