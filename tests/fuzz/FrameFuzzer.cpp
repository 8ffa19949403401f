// Curves, calibrations, parameter lines and samples through every decoder and on the way that the processing thread
// takes them: zoom, temperatures, analyser, every mapper and the records of a snapshot.
//
// Input: the variant, the decoder, the mapper, the frame size, a curve block, then for each frame what the application
// has set, the calibration, the parameter line and the samples.

#include <cmath>

#include "fuzz/Decoding.h"
#include "imaging/MapperVariants.h"
#include "processing/Analyser.h"
#include "processing/ElectronicZoom.h"
#include "processing/FrameColouring.h"
#include "processing/FrameValues.h"
#include "processing/SnapMeasureInfo.h"

namespace {

constexpr int kMaxFrames = 3;
constexpr int kMaxSmallSide = 40;
/** Sums over a camera's real number of pixels may overflow where small ones do not, but are too slow to be the rule. */
constexpr uint8_t kRealSize = 255;
constexpr size_t kLineSize = 128;
/** More frames than any mapper remembers. */
constexpr int kLongRun = 17;

template <class Mapper>
Tracked<Y16ToY8Mapper> makeMapper() {
    return makeTracked<Mapper>(here());
}

constexpr Tracked<Y16ToY8Mapper> (*kMappers[])() = {
    makeMapper<Y16ToY8Mapper>,           makeMapper<Y16ToY8MapperNet>,
    makeMapper<Y16ToY8MapperKT12A>,      makeMapper<Y16ToY8MapperNET384x288NOCLIPHS>,
    makeMapper<Y16ToY8MapperNet800x600>, makeMapper<Y16ToY8MapperNet800x600HS>};

struct Setup {
    uint8_t nVariant;
    uint8_t nDecoder;
    uint8_t nMapper;
    uint8_t nMapMode;
    uint8_t nWidth;
    uint8_t nHeight;
};

/** What comes with a frame besides its line and samples. */
struct Circumstances {
    ImageSettings image;
    int32_t nExLevel;
    int32_t nCenterX;
    int32_t nCenterY;
    TempRectInfo rect;
    CalcParmInfo calibration;
    uint8_t nNoCalibration;
    uint8_t nNewConnection;
    uint8_t nLongRun;
};

basic::DataCfg configurationOf(const Setup& setup) {
    basic::DataCfg cfg(variant_table::kVariants[setup.nVariant % std::size(variant_table::kVariants)]);
    cfg.deviceInfo.DevType = static_cast<int>(cfg.type);
    cfg.nMapMode = setup.nMapMode % 4;
    if (setup.nWidth != kRealSize || setup.nHeight != kRealSize) {
        cfg.nWidth = setup.nWidth % kMaxSmallSide + 1;
        cfg.nHeight = setup.nHeight % kMaxSmallSide + 1;
    }
    return cfg;
}

/** Null unless the input goes on with a whole block. */
std::shared_ptr<const CurveTable> takeCurves(Input& input) {
    const auto header = Input(input).takeBytes(CurveTable::kHeaderSize);
    const auto nSize = header.size() == CurveTable::kHeaderSize ? CurveTable::parseCurveHeader(header) : std::nullopt;
    const auto block = input.takeBytes(nSize.value_or(0));
    return block.size() == nSize ? std::make_shared<CurveTable>(CurveBlock::WithHeader, block) : nullptr;
}

/** A short pattern, repeated over the frame and lifted by a step each time. */
TrackedBuffer<int16_t> takeSamples(Input& input, size_t nCount) {
    const auto nStep = input.take<int16_t>();
    const size_t nPatternSize = size_t{input.take()} + 1;
    TrackedBuffer<int16_t> samples(nCount);
    for (size_t i = 0; i < nCount; ++i) {
        samples[i] = i < nPatternSize ? input.take<int16_t>() : static_cast<int16_t>(samples[i - nPatternSize] + nStep);
    }
    return samples;
}

/** The part of a camera's processing object that raw frames pass through. */
class Processing {
public:
    Processing(const basic::DataCfg& cfg, Tracked<Y16ToY8Mapper> pMapper)
        : m_cfg(cfg), m_temperatures(cfg.strDeviceClass), m_colouring(std::move(pMapper), m_temperatures.measure()) {}

    /** Whether the frame had temperatures. */
    bool process(FramePack& pack, const Circumstances& circumstances) {
        const Y16FrameDesc frame{m_cfg, pack};
        const FrameValues values(frame.records());
        values.firmwareDateText();
        values.b2(m_cfg.strDeviceClass);

        const payload::ExLevel zoomRequest{circumstances.nExLevel, circumstances.nCenterX, circumstances.nCenterY};
        if (ElectronicZoom::accepts(zoomRequest, m_cfg)) {
            m_zoom.set(zoomRequest);
        }
        zoom(frame);
        m_temperatures.measureRealTime(frame);
        m_analyser.takeFrame(frame, m_temperatures);

        m_colouring.settings() = circumstances.image;
        const bool bLongRun = circumstances.nLongRun == 1 && m_cfg.nWidth <= kMaxSmallSide;
        for (int nRun = 0; bLongRun && nRun < kLongRun; ++nRun) {
            m_colouring.pass(frame);
        }
        std::vector<uint8_t> vecPicture(m_cfg.pixelCount() * kBytesPerPixel);
        m_colouring.colour(frame, vecPicture);
        return measure(frame, circumstances.rect);
    }

private:
    void zoom(const Y16FrameDesc& frame) {
        const auto range = [samples = frame.pack.samples()] {
            const auto [itLowest, itHighest] = std::minmax_element(samples.begin(), samples.end());
            return std::pair(*itLowest, *itHighest);
        };
        const auto before = range();
        m_zoom.apply(frame);
        const auto after = range();
        require(after.first >= before.first && after.second <= before.second, "zoom makes nothing hotter or colder");
    }

    bool measure(const Y16FrameDesc& frame, const TempRectInfo& rect) {
        std::vector<float> vecMatrix(m_cfg.pixelCount());
        const bool bMeasured = m_temperatures.getImageTemperature(vecMatrix.data());
        require(bMeasured == ZFileAnalysis::isUsableCurve(frame.pack.curve()), "temperatures need a usable curve");
        if (!bMeasured) {
            return false;
        }

        SnapMeasureInfo snapshot{frame};
        PointTempInfo point{rect.x, rect.y, 0};
        RectTempInfoE1 info{};
        require(m_temperatures.getHighTemperature(snapshot.high) && m_temperatures.getLowTemperature(snapshot.low) &&
                    m_temperatures.getPointTemperature(point) && m_temperatures.getRectHighTemperature(rect, point) &&
                    m_temperatures.getRectTemperatureInfoE1(rect.x, rect.height, rect.width, rect.y, info),
                "every query is answered");
        snapshot.fillMeasureInfo();
        snapshot.fillMeasureParam();

        // The model itself, without the jitter that some device classes add.
        const ZFileAnalysis::RealTimeMeasure& model = m_temperatures.measure();
        const float fLow = model.getRealTimePointTemperature(snapshot.low.x, snapshot.low.y).value();
        const float fHigh = model.getRealTimePointTemperature(snapshot.high.x, snapshot.high.y).value();
        model.getRealTimeImageTemperature(vecMatrix);
        const auto [itLowest, itHighest] = std::minmax_element(vecMatrix.begin(), vecMatrix.end());
        require(std::isfinite(fLow) && std::isfinite(fHigh) && fLow == *itLowest && fHigh == *itHighest,
                "the coldest and the hottest point are those of the matrix");
        return true;
    }

    const basic::DataCfg& m_cfg;
    ElectronicZoom m_zoom;
    TemperatureQueries m_temperatures;
    Analyser m_analyser;
    FrameColouring m_colouring;
};

/** Returns the number of frames that had temperatures. */
int processFrames(Input input) {
    const auto setup = input.take<Setup>();
    const basic::DataCfg cfg = configurationOf(setup);
    const std::shared_ptr<const CurveTable> pCurves = takeCurves(input);
    if (!pCurves) {
        return 0;
    }
    const Tracked<FrameDecoder> pDecoder = traitsOf(kPullerKinds[setup.nDecoder % std::size(kPullerKinds)])
                                               .fnMakeDecoder(cfg.strDeviceClass, cfg.nWidth, cfg.nHeight);
    Processing processing(cfg, kMappers[setup.nMapper % std::size(kMappers)]());

    int nMeasured = 0;
    for (int nFrame = 0; nFrame < kMaxFrames && !input.empty(); ++nFrame) {
        const auto circumstances = input.take<Circumstances>();
        if (circumstances.nNewConnection == 1) {
            pDecoder->restart();
        }
        auto pack = decodeFrame(
            *pDecoder, {ParmLine(input.takeBytes(kLineSize)), takeSamples(input, cfg.pixelCount()), pCurves},
            circumstances.nNoCalibration == 1 ? std::nullopt : std::optional(circumstances.calibration));
        nMeasured += pack && processing.process(*pack, circumstances) ? 1 : 0;
    }
    return nMeasured;
}

/** The two frames differ in colouring, zoom and the format of their lines. */
Bytes goodFrame(bool bSecond) {
    Circumstances circumstances{};
    circumstances.rect = {1, 1, 4, 4};
    circumstances.calibration.recvEmiss = 98;
    Bytes line = goodLine(kLineSize);
    if (bSecond) {
        circumstances.image.nAdjustLightMode = ImageSettings::kModeAutoSpan;
        circumstances.nExLevel = 1;
        circumstances.nCenterX = circumstances.nCenterY = 1;
        line[ParmLine::kJxFormat.nOffset] = 1 << ParmLine::kJxFormat.nFirst;
    } else {
        circumstances.nLongRun = 1;
    }
    const auto* pBytes = reinterpret_cast<const uint8_t*>(&circumstances);
    return Bytes(pBytes, pBytes + sizeof circumstances) + line + Bytes{5, 0, 3} + wordBytes({-200, 0, 0, 300});
}

}  // namespace

void writeSeeds(Seeds& seeds) {
    // Each byte names its row by its remainder, so these seeds have every decoder with every variant, and every mapper
    // in every mode.
    constexpr uint8_t kRows{std::size(variant_table::kVariants) * std::size(kPullerKinds)};
    for (uint8_t nRow = 0; nRow < kRows; ++nRow) {
        const auto nMapMode = static_cast<uint8_t>(nRow / std::size(kMappers));
        const Bytes seed =
            Bytes{nRow, nRow, nRow, nMapMode, 7, 6} + goodHeadedCurves() + goodFrame(false) + goodFrame(true);
        require(processFrames(Input(seed)) == 2, "good frames have temperatures");
        seeds.add(seed);
    }
    for (uint8_t nMapper = 0; nMapper < uint8_t{std::size(kMappers)}; ++nMapper) {
        constexpr uint8_t kLargestVariant = 4;
        seeds.add(Bytes{kLargestVariant, 0, nMapper, 1, kRealSize, kRealSize} + goodHeadedCurves() + goodFrame(false));
    }
}

void runInput(Input input) {
    processFrames(input);
}
