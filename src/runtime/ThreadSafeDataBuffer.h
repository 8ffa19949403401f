#pragma once

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

#include "runtime/Log.h"

/**
 * Carries whole blocks from a receive thread, which never waits, to a parse thread. When the parse thread falls
 * behind by more than the capacity the oldest blocks are dropped, so an overrun never cuts a block.
 */
template <class Block>
class ThreadSafeDataBuffer {
public:
    static constexpr size_t kCapacity = 10 * 1024 * 1024;

    explicit ThreadSafeDataBuffer(size_t nBlockBytes) : m_nMaxBlocks(std::max<size_t>(kCapacity / nBlockBytes, 1)) {}

    void push(Block&& block) {
        {
            const std::lock_guard lock(m_mtxBlocks);
            if (m_blocks.size() == m_nMaxBlocks) {
                m_blocks.pop_front();
                if (!std::exchange(m_bOverrun, true)) {
                    logWarning("Push data failed in ThreadSafeDataBuffer");
                }
            }
            m_blocks.push_back(std::move(block));
        }
        m_changed.notify_one();
    }

    /** Waits for the oldest block; nothing once the buffer is closed. */
    std::optional<Block> pop() {
        std::unique_lock lock(m_mtxBlocks);
        m_changed.wait(lock, [this] { return m_bClosed || !m_blocks.empty(); });
        if (m_bClosed) {
            return std::nullopt;
        }
        std::optional<Block> block(std::move(m_blocks.front()));
        m_blocks.pop_front();
        m_bOverrun = m_bOverrun && !m_blocks.empty();
        return block;
    }

    void clear() {
        const std::lock_guard lock(m_mtxBlocks);
        m_blocks.clear();
    }

    void close() {
        const std::lock_guard lock(m_mtxBlocks);
        m_bClosed = true;
        m_changed.notify_all();
    }

private:
    const size_t m_nMaxBlocks;
    std::mutex m_mtxBlocks;
    std::condition_variable m_changed;
    std::deque<Block> m_blocks;
    /** An overrun is logged once and lasts until the parse thread has caught up. */
    bool m_bOverrun = false;
    bool m_bClosed = false;
};
