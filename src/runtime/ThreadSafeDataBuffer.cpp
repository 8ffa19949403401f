#include "runtime/ThreadSafeDataBuffer.h"

#include <algorithm>

#include "runtime/Log.h"

bool ThreadSafeDataBuffer::push(std::span<const uint8_t> bytes) {
    const std::lock_guard lock(m_mtxRing);
    if (kCapacity - m_nUsed < bytes.size()) {
        logWarning("Push data failed in ThreadSafeDataBuffer");
        return false;
    }
    const size_t nWritePos = (m_nReadPos + m_nUsed) % kCapacity;
    const size_t nBeforeWrap = std::min(bytes.size(), kCapacity - nWritePos);
    std::copy_n(bytes.data(), nBeforeWrap, m_storage.data() + nWritePos);
    std::copy_n(bytes.data() + nBeforeWrap, bytes.size() - nBeforeWrap, m_storage.data());
    m_nUsed += bytes.size();
    return true;
}

bool ThreadSafeDataBuffer::copy(std::span<uint8_t> destination) const {
    const std::lock_guard lock(m_mtxRing);
    if (m_nUsed < destination.size()) {
        logError("Copy data failed in ThreadSafeDataBuffer");
        return false;
    }
    const size_t nBeforeWrap = std::min(destination.size(), kCapacity - m_nReadPos);
    std::copy_n(m_storage.data() + m_nReadPos, nBeforeWrap, destination.data());
    std::copy_n(m_storage.data(), destination.size() - nBeforeWrap, destination.data() + nBeforeWrap);
    return true;
}

bool ThreadSafeDataBuffer::pop(size_t nLength) {
    const std::lock_guard lock(m_mtxRing);
    if (m_nUsed < nLength) {
        logError("Pop data failed in ThreadSafeDataBuffer");
        return false;
    }
    m_nUsed -= nLength;
    // An empty ring starts over, so a parser that keeps up touches only the first frame's worth of memory.
    m_nReadPos = m_nUsed == 0 ? 0 : (m_nReadPos + nLength) % kCapacity;
    return true;
}

size_t ThreadSafeDataBuffer::used() const {
    const std::lock_guard lock(m_mtxRing);
    return m_nUsed;
}
