#pragma once

// The analyser overlays as a transparent layer, drawn with SFML apart from any picture.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "runtime/Tracked.h"

/** All that decides how the overlays look. */
struct OverlayScene {
    struct Outline {
        int x;
        int y;
        int nWidth;
        int nHeight;

        bool operator==(const Outline&) const = default;
    };

    struct Cursor {
        int x;
        int y;
        /** Empty for a cross without a label. */
        std::string strLabel;
        /** 0xRRGGBBAA */
        uint32_t nLabelColour;

        bool operator==(const Cursor&) const = default;
    };

    int nWidth = 0;
    int nHeight = 0;
    std::optional<Outline> outline{};
    std::vector<Cursor> vecCursors{};
    std::string strSummary{};

    bool empty() const { return !outline && vecCursors.empty() && strSummary.empty(); }
    bool operator==(const OverlayScene&) const = default;
};

/** A pixel that the overlays cover. Its colour is already multiplied by its opacity. */
struct OverlayPixel {
    uint32_t nIndex;
    uint8_t aBgr[3];
    uint8_t nOpacity;
};

using OverlayLayer = std::vector<OverlayPixel>;

/**
 * Only on the `GraphicsThread`. Nothing when no render texture can be had, as without a display. `fontFile` is
 * emptied when it holds no font; texts then have no glyphs.
 */
std::optional<OverlayLayer> drawOverlayLayer(const OverlayScene& scene, TrackedBuffer<uint8_t>& fontFile);

/** `picture` has the size of the layer's scene. */
void blendOverlayLayer(std::span<uint8_t> picture, const OverlayLayer& layer);
