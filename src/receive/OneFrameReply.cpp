#include "receive/OneFrameReply.h"

#include "runtime/Log.h"

namespace {

constexpr size_t kMaxReplyFrames = 10;

}  // namespace

OneFrameReply::OneFrameReply(const WireFormat& format) : m_format(format), m_bytes(CurveTable::kHeaderSize) {
    if (format.curves == CurveBlock::FiveGears) {
        expectCurves(CurveTable::kFiveGearsSize);
    }
}

void OneFrameReply::commit(size_t nCount) {
    m_nFilled += nCount;
    if (m_nTotalCurveLen || m_bRefused || m_nFilled < CurveTable::kHeaderSize) {
        return;
    }
    const std::optional<size_t> nSize = CurveTable::parseCurveHeader(m_bytes);
    if (!nSize) {
        m_bRefused = true;
    } else if (*nSize + m_format.frame.nSize > kMaxReplyFrames * m_format.frame.nSize) {
        logError("One frame reply is too long, m_nTotalCurveLen=%zu", *nSize);
        m_bRefused = true;
    } else {
        expectCurves(*nSize);
    }
}

void OneFrameReply::expectCurves(size_t nSize) {
    m_nTotalCurveLen = nSize;
    m_bytes.resize(nSize + m_format.frame.nSize);
}

std::optional<ReceivedFrame> OneFrameReply::frame() const {
    const auto frameBytes = std::span(m_bytes).last(m_format.frame.nSize);
    const auto curveBytes = std::span(m_bytes).first(m_bytes.size() - frameBytes.size());
    if (!m_format.frame.beginsWithMarker(frameBytes)) {
        logError("Invalid frame header!");
        return std::nullopt;
    }
    return m_format.cutFrame(frameBytes, makeTracked<CurveTable>(here(), m_format.curves, curveBytes));
}

void logOneFrameTimeOut(size_t nReceived) {
    logPlain("ERROR Recv one frame data time out nRecvDataLen=%zu", nReceived);
}
