#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "runtime/Tracked.h"

struct Datagram {
    std::span<const uint8_t> bytes;
    /** The system had no room for one or more datagrams between the previous one and this one. */
    bool bAfterLoss = false;
};

/** Takes the datagrams that wait at one socket with a single system call. */
class DatagramBatch {
public:
    DatagramBatch();
    DatagramBatch(const DatagramBatch&) = delete;
    DatagramBatch& operator=(const DatagramBatch&) = delete;

    /** Does not wait. Empty datagrams and those of other hosts are left out. Valid until the next call. */
    std::span<const Datagram> receive(int nFd, in_addr source);

private:
    static constexpr size_t kSlots = 32;
    /** Holds any datagram. Only the pages that datagrams reach cost memory. */
    static constexpr size_t kSlotSize = 65536;

    struct Slot {
        iovec data;
        sockaddr_in from;
        /** For the count of dropped datagrams and the size of joined ones. */
        alignas(cmsghdr) char aControl[2 * CMSG_SPACE(sizeof(uint32_t))];
    };

    void prepare(size_t nSlot);

    TrackedBuffer<uint8_t> m_storage = TrackedBuffer<uint8_t>::uninitialised(kSlots * kSlotSize);
    std::array<Slot, kSlots> m_slots{};
    std::array<mmsghdr, kSlots> m_headers{};
    std::vector<Datagram> m_datagrams;
    uint32_t m_nDropped = 0;
};
