#pragma once

#include <cstdint>
#include <mutex>
#include <span>

#include "runtime/Tracked.h"

/** The byte ring between a receive thread, which appends, and a parse thread, which looks and discards. */
class ThreadSafeDataBuffer {
public:
    static constexpr size_t kCapacity = 10 * 1024 * 1024;

    /** Appends all of the bytes, or none when they do not fit. */
    bool push(std::span<const uint8_t> bytes);
    /** Fills `destination` with the oldest bytes and keeps them; false when fewer are held. */
    bool copy(std::span<uint8_t> destination) const;
    /** Discards the oldest bytes; false when fewer are held. */
    bool pop(size_t nLength);

    size_t used() const;

private:
    mutable std::mutex m_mtxRing;
    size_t m_nUsed = 0;
    size_t m_nReadPos = 0;
    TrackedBuffer<uint8_t> m_storage = TrackedBuffer<uint8_t>::uninitialised(kCapacity);
};
