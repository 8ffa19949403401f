#pragma once

#include <functional>

#include "receive/ByteSink.h"
#include "receive/WireFormat.h"

/**
 * Finds frames or parameter lines in a stream of bytes. A block is handed on only when the next marker stands exactly
 * one block after its own, so one that lost or gained bytes is passed over.
 */
class BlockParser final : public ByteSink {
public:
    /** The bytes are valid during the call. */
    using BlockCallback = std::function<void(std::span<const uint8_t> block)>;

    BlockParser(const BlockFormat& format, BlockCallback fnBlock);

    std::span<uint8_t> space() override;
    void commit(size_t nCount) override;
    /** Bytes are known to be missing here: the block in progress is given up. */
    void markLoss();

private:
    size_t windowSize() const { return m_format.nSize + m_format.marker.size(); }
    void examine(std::span<const uint8_t> window);
    void resynchronise(std::span<const uint8_t> window);
    void noteMarker(uint64_t nPosition);
    bool mayComplain();
    void discard(size_t nCount);

    BlockFormat m_format;
    BlockCallback m_fnBlock;
    /** Twice the window, which slides along it: a stream full of false markers costs no more than any other. */
    TrackedBuffer<uint8_t> m_buffer;
    size_t m_nBegin = 0;
    size_t m_nEnd = 0;

    // For the log alone, as positions in the stream.
    uint64_t m_nWindowPosition = 0;
    std::optional<uint64_t> m_nLastMarker;
    uint64_t m_nQuietUntil = 0;
};
