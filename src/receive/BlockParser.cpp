#include "receive/BlockParser.h"

#include <cstring>

#include "runtime/Log.h"

namespace {

/** The first place of the pattern other than 0. */
std::optional<size_t> findLater(std::span<const uint8_t> bytes, std::span<const uint8_t> pattern) {
    const void* pFound =
        pattern.empty() ? nullptr : memmem(bytes.data() + 1, bytes.size() - 1, pattern.data(), pattern.size());
    if (pFound == nullptr) {
        return std::nullopt;
    }
    return static_cast<const uint8_t*>(pFound) - bytes.data();
}

}  // namespace

BlockParser::BlockParser(const BlockFormat& format, BlockCallback fnBlock)
    : m_format(format),
      m_fnBlock(std::move(fnBlock)),
      m_buffer(TrackedBuffer<uint8_t>::uninitialised(2 * windowSize())) {}

std::span<uint8_t> BlockParser::space() {
    return {m_buffer.data() + m_nEnd, m_nBegin + windowSize() - m_nEnd};
}

void BlockParser::commit(size_t nCount) {
    m_nEnd += nCount;
    if (m_nEnd - m_nBegin == windowSize()) {
        examine({m_buffer.data() + m_nBegin, windowSize()});
    }
}

void BlockParser::markLoss() {
    discard(m_nEnd - m_nBegin);
}

void BlockParser::examine(std::span<const uint8_t> window) {
    if (!m_format.beginsWithMarker(window)) {
        resynchronise(window);
        return;
    }
    noteMarker(m_nWindowPosition);
    if (!m_format.beginsWithMarker(window.subspan(m_format.nSize))) {
        resynchronise(window);
        return;
    }
    const auto block = window.first(m_format.nSize);
    // Datagrams are of one size, so what two neighbours lost can add up to exactly one block.
    if (const auto nSecondStart = findLater(block, m_format.signature)) {
        discard(*nSecondStart);
        return;
    }
    m_fnBlock(block);
    discard(m_format.nSize);
    m_nLastMarker = m_nWindowPosition;
}

void BlockParser::resynchronise(std::span<const uint8_t> window) {
    if (const auto nNext = findLater(window, m_format.marker)) {
        noteMarker(m_nWindowPosition + *nNext);
        discard(*nNext);
        return;
    }
    // A block that has gained bytes is followed by its marker in the next window.
    if (m_nLastMarker != m_nWindowPosition) {
        if (mayComplain()) {
            logError(m_nLastMarker ? "Cannot find second frame." : "Cannot find first frame.");
        }
        m_nLastMarker.reset();
    }
    // The end may be the beginning of a marker.
    discard(window.size() - m_format.marker.size() + 1);
}

void BlockParser::noteMarker(uint64_t nPosition) {
    if (!m_nLastMarker) {
        if (m_format.szFoundText != nullptr) {
            writeLog(LogLevel::Plain, m_format.szFoundText);
        }
    } else if (*m_nLastMarker != nPosition && mayComplain()) {
        logError("Length betweent 2 frames is %d, is NOT %s[%d]", static_cast<int>(nPosition - *m_nLastMarker),
                 m_format.szSizeName, static_cast<int>(m_format.nSize));
    }
    m_nLastMarker = nPosition;
}

/** At most two lines for each block's worth of bytes. */
bool BlockParser::mayComplain() {
    if (m_format.szSizeName == nullptr || m_nWindowPosition < m_nQuietUntil) {
        return false;
    }
    m_nQuietUntil = m_nWindowPosition + m_format.nSize / 2;
    return true;
}

void BlockParser::discard(size_t nCount) {
    m_nBegin += nCount;
    m_nWindowPosition += nCount;
    if (m_nBegin >= m_format.nSize) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_nBegin, m_nEnd - m_nBegin);
        m_nEnd -= std::exchange(m_nBegin, 0);
    }
}
