#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

/** A parser that offers its own memory, so that a socket can receive straight into it. */
class ByteSink {
public:
    virtual ~ByteSink() = default;

    /** Where the next bytes belong. Empty when the parser wants no more. */
    virtual std::span<uint8_t> space() = 0;
    /** The first `nCount` bytes of `space` have been filled. */
    virtual void commit(size_t nCount) = 0;

    /** For bytes that are already in memory. Those that are not wanted are dropped. */
    void feed(std::span<const uint8_t> bytes) {
        for (std::span<uint8_t> room = space(); !bytes.empty() && !room.empty(); room = space()) {
            const size_t nCount = std::min(room.size(), bytes.size());
            std::copy_n(bytes.data(), nCount, room.data());
            bytes = bytes.subspan(nCount);
            commit(nCount);
        }
    }
};
