/*
 * Draws the palette bar and the analyser's results into a picture in place. The setters only store
 * values, and `drawRectAnalyser` reads them all on its next call. It writes the bar straight into
 * the bytes, then describes the analyser as an `OverlayScene` and blends whatever layer
 * `m_overlays` has for it. The overlays thus lie over the bar, and a missing layer leaves the bar
 * in place.
 */
#include "imaging/RgbDataDecorator.h"

#include "imaging/Palettes.h"
#include "runtime/Text.h"

namespace {

// As 0xRRGGBBAA, the form in which the scene keeps label colours; the last byte makes them opaque.
constexpr uint32_t kOrangeRed = 0xFF4500FF;
constexpr uint32_t kGreen = 0x008000FF;

struct Shown {
    bool bMaximum = false;
    bool bMinimum = false;
    bool bAverage = false;
};

// Indexed by `showType`, so the order matters: 4, for example, shows the maximum and the average.
constexpr Shown kShownByShowType[] = {
    {.bMaximum = true},
    {.bMinimum = true},
    {.bAverage = true},
    {.bMaximum = true, .bMinimum = true},
    {.bMaximum = true, .bAverage = true},
    {.bMinimum = true, .bAverage = true},
    {.bMaximum = true, .bMinimum = true, .bAverage = true},
};

Shown shownValues(const RectAnalyserInfo& analyser) {
    // The default, the average alone of the whole picture, stands for no analyser.
    const bool bOff = analyser.kind == kDefaultRectAnalyserInfo.kind &&  //
                      analyser.showType == kDefaultRectAnalyserInfo.showType;
    const bool bKnownKind =
        analyser.kind == ZV_KTR_ANALYSER_WHOLE_PICTURE || analyser.kind == ZV_KTR_ANALYSER_RECTANGLE;
    const bool bKnownType = analyser.showType >= 0 && analyser.showType < std::ssize(kShownByShowType);
    // An unknown kind or type shows no values, and the range check has to hold before the table is
    // read.
    return bKnownKind && bKnownType && !bOff ? kShownByShowType[analyser.showType] : Shown{};
}

/** The bar's first column; nothing unless the bar lies wholly inside the picture. */
std::optional<size_t> barColumn(const ShowPaletteInfo& bar, int nWidth) {
    // In 64 bits, so that a huge width or offset cannot overflow. For a picture 640 wide, a bar of
    // 20 and an offset of 10 this gives 610: the bar's first column at the right, with 10 columns
    // left free after it.
    const int64_t nOtherSide = int64_t{nWidth} - bar.barWidth - bar.offset;
    if (bar.barWidth < 1 || bar.offset < 0 || nOtherSide < 0) {
        return std::nullopt;
    }
    switch (bar.position) {
        case ZV_KTR_BAR_LEFT:
            return bar.offset;
        case ZV_KTR_BAR_RIGHT:
            return nOtherSide;
        default:
            return std::nullopt;
    }
}

}  // namespace

void RgbDataDecorator::drawRectAnalyser(std::span<uint8_t> picture, int nWidth, int nHeight) {
    if (nWidth < 1 || nHeight < 1 || picture.size() < kBytesPerPixel * nWidth * nHeight) {
        return;
    }
    pastePaletteBar(picture, nWidth, nHeight);

    const OverlayScene scene = analyserScene(nWidth, nHeight);
    // With nothing to draw the cache is not asked, so no graphics work is started for it.
    if (scene.empty()) {
        return;
    }
    if (const OverlayLayer* pLayer = m_overlays.layerFor(scene)) {
        blendOverlayLayer(picture, *pLayer);
    }
}

/** One row for each colour, the hottest on top. */
void RgbDataDecorator::pastePaletteBar(std::span<uint8_t> picture, int nWidth, int nHeight) const {
    const Palette* pPalette = findPalette(m_nPaletteIndex);
    const std::optional<size_t> nLeft = barColumn(m_showPaletteInfo, nWidth);
    if (m_showPaletteInfo.show != 1 || pPalette == nullptr || !nLeft || nHeight < kColoursPerPalette) {
        return;
    }
    // Centres the 256 rows: a height of 480 gives rows 112 to 367. A lower picture than 256 gets
    // no bar, as this would turn negative.
    size_t y = (nHeight - kColoursPerPalette) / 2;
    for (auto itColour = pPalette->rbegin(); itColour != pPalette->rend(); ++itColour, ++y) {
        for (size_t x = *nLeft; x < *nLeft + m_showPaletteInfo.barWidth; ++x) {
            // Copies the first three bytes of the colour, blue, green and red, which is the order
            // in the picture; the fourth is left out.
            std::memcpy(&picture[(y * nWidth + x) * kBytesPerPixel], &*itColour, kBytesPerPixel);
        }
    }
}

OverlayScene RgbDataDecorator::analyserScene(int nWidth, int nHeight) const {
    OverlayScene scene{.nWidth = nWidth, .nHeight = nHeight};
    const RectAnalyserInfo& analyser = m_rectAnalyserInfo;
    if (m_nPullDataType != ZV_KTR_STREAM_RAW) {
        return scene;
    }
    if (analyser.kind == ZV_KTR_ANALYSER_RECTANGLE) {
        scene.outline = {analyser.x, analyser.y, analyser.width, analyser.height};
    }
    // The outline is already in the scene here, so it is drawn even without measurements.
    if (!m_markers) {
        return scene;
    }

    // Temperatures enter the scene as text with one decimal. 36.61 and 36.64 both become 36.6, so
    // such a change leaves the scene equal and its layer usable.
    const auto addCursor = [&](const PointTempInfo& point, uint32_t nLabelColour) {
        scene.vecCursors.push_back(
            {point.x, point.y, analyser.labelFlag != 0 ? formatString("%.1f", point.temp) : "", nLabelColour});
    };
    const Shown shown = shownValues(analyser);
    if (shown.bMaximum) {
        addCursor(m_markers->maximum, kOrangeRed);
        scene.strSummary += formatString("MAX: %.1f ", m_markers->maximum.temp);
    }
    if (shown.bMinimum) {
        addCursor(m_markers->minimum, kGreen);
        scene.strSummary += formatString("MIN: %.1f ", m_markers->minimum.temp);
    }
    // An average has no position, so it gets a place in the summary but no cross.
    if (shown.bAverage) {
        scene.strSummary += formatString("AVG: %.1f ", m_markers->fAverage);
    }
    return scene;
}
