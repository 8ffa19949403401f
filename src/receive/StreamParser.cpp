#include "receive/StreamParser.h"

StreamParser::StreamParser(const WireFormat& format, FrameCallback fnFrame,
                           std::shared_ptr<const CurveTable> pKnownCurves)
    : m_format(format),
      m_pKnownCurves(std::move(pKnownCurves)),
      m_frames(format.frame, [this, fnFrame = std::move(fnFrame)](std::span<const uint8_t> block) {
          fnFrame(m_format.cutFrame(block, m_pCurves));
      }) {
    if (format.curves == CurveBlock::WithHeader) {
        expect(Stage::Header, CurveTable::kHeaderSize);
    } else {
        expect(Stage::Curves, CurveTable::kFiveGearsSize);
    }
}

std::span<uint8_t> StreamParser::space() {
    return hasCurves() ? m_frames.space() : std::span(m_bytes).subspan(m_nFilled);
}

void StreamParser::commit(size_t nCount) {
    if (hasCurves()) {
        m_frames.commit(nCount);
        return;
    }
    m_nFilled += nCount;
    while (!hasCurves() && !isRefused() && m_nFilled == m_bytes.size()) {
        finishStage();
    }
}

void StreamParser::markLoss() {
    if (hasCurves()) {
        m_frames.markLoss();
    } else {
        expect(Stage::Refused, 0);
    }
}

void StreamParser::expect(Stage stage, size_t nTotalSize) {
    m_stage = stage;
    m_bytes.resize(nTotalSize);
    m_bytes.shrink_to_fit();
    m_nFilled = std::min(m_nFilled, nTotalSize);
}

void StreamParser::finishStage() {
    if (m_stage == Stage::Header) {
        const std::optional<size_t> nSize = CurveTable::parseCurveHeader(m_bytes);
        expect(nSize ? Stage::Curves : Stage::Refused, nSize.value_or(0));
    } else if (m_stage == Stage::Curves) {
        m_pCurves = makeTracked<CurveTable>(here(), m_format.curves, m_bytes);
        judgeCurves();
    } else if (m_format.frame.beginsWithMarker(m_bytes)) {
        m_frames.feed(m_bytes);
        expect(Stage::Frames, 0);
    } else {
        expect(Stage::Refused, 0);
    }
}

/**
 * Datagrams lost on the way shift the curves and would falsify every temperature of the connection. A shift always
 * makes some curve fall. Curves that fall are believed to be the camera's own when the first frame begins right where
 * they end, or when the camera sends the same again, which a loss would hardly bring about twice.
 */
void StreamParser::judgeCurves() {
    const auto checked = m_pCurves->curve(0).first(m_format.nCheckedEntries);
    if (!std::is_sorted(checked.begin(), checked.end())) {
        expect(Stage::Refused, 0);
    } else if (!m_format.bLossy || m_pCurves->checkCurves() || (m_pKnownCurves && *m_pKnownCurves == *m_pCurves)) {
        expect(Stage::Frames, 0);
    } else {
        m_nFilled = 0;
        expect(Stage::FirstMarker, m_format.frame.marker.size());
    }
}
