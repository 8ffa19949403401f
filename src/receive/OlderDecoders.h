#pragma once

// The decoders of the older families, whose cameras have one curve and one pair of coefficients for each of five gears.

#include "receive/FrameDecoder.h"

class JxDecoder : public FrameDecoder {
public:
    using FrameDecoder::FrameDecoder;

protected:
    bool logsBadLines() const override { return false; }
    void decodeLine(const ParmLine& line) override;
};

/** Reads more of the line than `JxDecoder` does, and tells its format. */
class Jx2Decoder final : public JxDecoder {
public:
    using JxDecoder::JxDecoder;

private:
    bool logsBadLines() const override { return true; }
    void decodeLine(const ParmLine& line) override;
};

/** These cameras do not report their temperature at the last shutter, so the decoder remembers it. */
class Net640x480Decoder final : public FrameDecoder {
public:
    using FrameDecoder::FrameDecoder;

    void restart() override { m_fReferenceTemp.reset(); }

private:
    void decodeLine(const ParmLine& line) override;

    std::optional<float> m_fReferenceTemp;
};

/** Leaves the corrections to the temperature model and reports focusing. */
class Kt12bDecoder final : public FrameDecoder {
public:
    using FrameDecoder::FrameDecoder;

private:
    bool logsBadLines() const override { return false; }
    void decodeLine(const ParmLine& line) override;
};

class Net800x600Decoder final : public FrameDecoder {
public:
    using FrameDecoder::FrameDecoder;

private:
    bool logsBadLines() const override { return false; }
    void decodeLine(const ParmLine& line) override;
};
