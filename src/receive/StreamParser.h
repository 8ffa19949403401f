#pragma once

#include "receive/BlockParser.h"

/** Parses what a camera sends on one connection: a curve block, then frames. Used by one thread. */
class StreamParser final : public ByteSink {
public:
    using FrameCallback = std::function<void(ReceivedFrame&& frame)>;

    /** Curves that equal `pKnownCurves` are taken as the camera's own. */
    StreamParser(const WireFormat& format, FrameCallback fnFrame,
                 std::shared_ptr<const CurveTable> pKnownCurves = nullptr);
    StreamParser(const StreamParser&) = delete;
    StreamParser& operator=(const StreamParser&) = delete;

    std::span<uint8_t> space() override;
    void commit(size_t nCount) override;
    /** Bytes are known to be missing here. */
    void markLoss();

    bool hasCurves() const { return m_stage == Stage::Frames; }
    /** The curves are damaged; only a new connection brings others. */
    bool isRefused() const { return m_stage == Stage::Refused; }
    /** Those of the connection, once they are complete. */
    const std::shared_ptr<const CurveTable>& curves() const { return m_pCurves; }

private:
    enum class Stage { Header, Curves, FirstMarker, Frames, Refused };

    void expect(Stage stage, size_t nTotalSize);
    void finishStage();
    void judgeCurves();

    WireFormat m_format;
    Stage m_stage = Stage::Header;
    /** The bytes of the stages before the frames. */
    std::vector<uint8_t> m_bytes;
    size_t m_nFilled = 0;
    std::shared_ptr<const CurveTable> m_pCurves;
    const std::shared_ptr<const CurveTable> m_pKnownCurves;
    BlockParser m_frames;
};
