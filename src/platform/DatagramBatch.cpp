/*
 * Reads up to 32 waiting datagrams at once into fixed slots, and hands out views of those from the
 * wanted host. Loss is found by comparing the socket's running drop count with the one last seen.
 */
#include "platform/DatagramBatch.h"

#include <cstring>

namespace {

/** How many datagrams the socket had dropped when this one arrived. The count is left out while it is 0. */
uint32_t droppedBefore(msghdr header) {
    uint32_t nDropped = 0;
    for (cmsghdr* pControl = CMSG_FIRSTHDR(&header); pControl != nullptr; pControl = CMSG_NXTHDR(&header, pControl)) {
        if (pControl->cmsg_level == SOL_SOCKET && pControl->cmsg_type == SO_RXQ_OVFL) {
            std::memcpy(&nDropped, CMSG_DATA(pControl), sizeof nDropped);
        }
    }
    return nDropped;
}

}  // namespace

DatagramBatch::DatagramBatch() {
    for (size_t nSlot = 0; nSlot < kSlots; ++nSlot) {
        prepare(nSlot);
    }
}

std::span<const Datagram> DatagramBatch::receive(int nFd, in_addr source) {
    m_datagrams.clear();
    // An error or an empty socket gives -1, so the loop is skipped and the result is empty.
    const int nCount = recvmmsg(nFd, m_headers.data(), kSlots, MSG_DONTWAIT, nullptr);
    for (int nSlot = 0; nSlot < nCount; ++nSlot) {
        const mmsghdr& header = m_headers[nSlot];
        if (header.msg_len > 0 && m_slots[nSlot].from.sin_addr.s_addr == source.s_addr) {
            const uint32_t nDropped = droppedBefore(header.msg_hdr);
            // Counts of 0, 3 and 3 give false, true and false. A skipped datagram leaves
            // `m_nDropped` alone, so its loss shows at the next one kept.
            m_datagrams.push_back({{&m_storage[nSlot * kSlotSize], header.msg_len}, nDropped != m_nDropped});
            m_nDropped = nDropped;
        }
        // The system overwrote the name and control lengths; the received bytes stay untouched.
        prepare(nSlot);
    }
    return m_datagrams;
}

void DatagramBatch::prepare(size_t nSlot) {
    Slot& slot = m_slots[nSlot];
    slot.data = {&m_storage[nSlot * kSlotSize], kSlotSize};
    msghdr& header = m_headers[nSlot].msg_hdr;
    header.msg_name = &slot.from;
    header.msg_namelen = sizeof slot.from;
    header.msg_iov = &slot.data;
    header.msg_iovlen = 1;
    header.msg_control = slot.aControl;
    header.msg_controllen = sizeof slot.aControl;
}
