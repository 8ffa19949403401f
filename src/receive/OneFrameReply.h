#pragma once

#include "receive/ByteSink.h"
#include "receive/WireFormat.h"

/** Collects the reply to a request for a single frame: a curve block and one frame. */
class OneFrameReply final : public ByteSink {
public:
    explicit OneFrameReply(const WireFormat& format);

    std::span<uint8_t> space() override { return std::span(m_bytes).subspan(m_nFilled); }
    void commit(size_t nCount) override;

    size_t size() const { return m_nFilled; }
    /** Its header was impossible; that has been logged. */
    bool isRefused() const { return m_bRefused; }
    bool isComplete() const { return m_nTotalCurveLen && m_nFilled == m_bytes.size(); }

    /** The frame of a complete reply; nothing when it does not begin right after the curves. */
    std::optional<ReceivedFrame> frame() const;

private:
    void expectCurves(size_t nSize);

    WireFormat m_format;
    std::vector<uint8_t> m_bytes;
    size_t m_nFilled = 0;
    std::optional<size_t> m_nTotalCurveLen;
    bool m_bRefused = false;
};

void logOneFrameTimeOut(size_t nReceived);
