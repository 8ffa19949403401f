#pragma once

// The decoders of the newer families, whose cameras have a curve for each measure range and gear, and whose calibration
// is that of the range in use.

#include <string>

#include "receive/FrameDecoder.h"

class HsDecoder : public FrameDecoder {
public:
    HsDecoder(std::string_view strDeviceClass, int nWidth, int nHeight)
        : FrameDecoder(nWidth, nHeight), m_strDeviceClass(strDeviceClass) {}

protected:
    struct CurveKey {
        int nRange;
        int nGear;

        bool operator==(const CurveKey&) const = default;
    };

    virtual CurveKey curveKey(const ParmLine& line) const;
    /** What both decoders take from the calibration alone. */
    void takeFirstGear();
    void fillNewerCoefficients();

private:
    bool chooseCurve(const ParmLine& line, const CurveTable& curves) override;
    void decodeLine(const ParmLine& line) override;
    void takeMeasureParams(const ParmLine& line);
    void takeCameraState(const ParmLine& line);
    void fillJx2Format(const ParmLine& line);
    void fillNoClip(const ParmLine& line);

    std::string m_strDeviceClass;
    std::optional<CurveKey> m_key;
};

/** The KT17A has a parameter line of its own. */
class Kt17aDecoder final : public HsDecoder {
public:
    using HsDecoder::HsDecoder;

    int shuttering(const ParmLine& line) const override { return line.bits(ParmLine::kShuttering); }

private:
    CurveKey curveKey(const ParmLine& line) const override;
    void decodeLine(const ParmLine& line) override;
};
