/*
 * Turns a scene of outline, crosses, labels and summary text into a short list of covered pixels,
 * and blends such a list into a picture. `drawOverlayLayer` makes sure of a graphics context, lets
 * `OverlayCanvas` draw into a transparent off-screen texture, and has `coveredPixels` read back
 * what is not fully transparent. `blendOverlayLayer` then needs memory only, so one layer can go
 * into many pictures without another drawing. The colours stay multiplied by their opacity from
 * the drawing to the blending, and both ends rely on that.
 */
#include "imaging/OverlayDrawing.h"

#include <SFML/Graphics.hpp>

#include "imaging/Palettes.h"
#include "platform/GlxDisplay.h"
#include "platform/GraphicsThread.h"
#include "runtime/Immortal.h"

namespace {

constexpr unsigned kCharacterSize = 25;
constexpr int kSummaryAboveBottom = 50;

/**
 * The context is kept for good. Drawing then needs no word with the X server, which may go away at any time, and
 * the driver is not loaded again for every login.
 */
bool ensureContext() {
    static Immortal<std::optional<sf::Context>> context;
    if (!context->has_value()) {
        // Stays open until SFML has connected: a server that loses its last client starts over and refuses new ones.
        const GlxDisplay display;
        // Leaving here keeps `context` empty, so the next call asks the display again; a failure
        // is not remembered.
        if (!display.offersOpenGl()) {
            return false;
        }
        context->emplace();
        GraphicsThread::noteDriverLoaded();
    }
    return true;
}

sf::Vector2f pointAt(int x, int y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

/** The shapes and texts of the overlays. */
class OverlayCanvas {
public:
    // Keeps references only, so the target and the font must outlive the canvas.
    OverlayCanvas(sf::RenderTarget& target, const sf::Font& font) : m_target(target), m_font(font) {}

    // Later shapes cover earlier ones: the outline lies lowest, each label lies over its own
    // cross, and the summary is on top.
    void drawRectCursor(const OverlayScene& scene) {
        if (scene.outline) {
            drawRect(*scene.outline);
        }
        for (const OverlayScene::Cursor& cursor : scene.vecCursors) {
            drawCursor(cursor.x, cursor.y);
            if (!cursor.strLabel.empty()) {
                drawTemperatureLabel(cursor);
            }
        }
        drawText(0, scene.nHeight - kSummaryAboveBottom, scene.strSummary);
    }

private:
    // SFML puts a positive outline thickness outside the shape. With x = 10 and a width of 100 the
    // line takes columns 9 and 110, and the pixels between stay transparent, so `coveredPixels`
    // drops them.
    void drawRect(const OverlayScene::Outline& outline) {
        sf::RectangleShape shape(pointAt(outline.nWidth, outline.nHeight));
        shape.setPosition(pointAt(outline.x, outline.y));
        shape.setFillColor(sf::Color::Transparent);
        shape.setOutlineColor(sf::Color::White);
        shape.setOutlineThickness(1);
        m_target.draw(shape);
    }

    void drawCursor(int x, int y) {
        // `sf::Lines` takes the vertices in pairs, one pair for each arm of length 15. The arms
        // stop short of the centre, which gets a single point of its own.
        const sf::Vertex aArms[] = {
            pointAt(x - 5, y),     pointAt(x - 20, y),      // left
            pointAt(x + 6, y),     pointAt(x + 21, y),      // right
            pointAt(x + 1, y - 5), pointAt(x + 1, y - 20),  // up
            pointAt(x + 1, y + 6), pointAt(x + 1, y + 21),  // down
        };
        m_target.draw(aArms, std::size(aArms), sf::Lines);
        const sf::Vertex centre(pointAt(x, y));
        m_target.draw(&centre, 1, sf::Points);
    }

    /** Right of the point and below it, or on the other side where it would leave the picture. */
    void drawTemperatureLabel(const OverlayScene::Cursor& cursor) {
        // For a point at 600, an extent of 60 and an edge at 640, 600 + 60 + 10 passes the edge,
        // so the label starts at 530 and ends 10 before the point. A point at 500 gives 510.
        const auto place = [](int nPoint, float fExtent, unsigned nEdge) {
            constexpr float kGap = 10;
            const auto fPoint = static_cast<float>(nPoint);
            return fPoint + fExtent + kGap > static_cast<float>(nEdge) ? fPoint - (fExtent + kGap) : fPoint + kGap;
        };
        // This text is only measured, at position 0, so just the width and height of its bounds
        // are of use.
        const sf::FloatRect bounds = sf::Text(cursor.strLabel, m_font, kCharacterSize).getGlobalBounds();
        const float x = place(cursor.x, bounds.width, m_target.getSize().x);
        const float y = place(cursor.y, bounds.height, m_target.getSize().y);
        // The glyphs begin about this far below the text's position.
        const float fDrop = 2 * m_font.getUnderlinePosition(kCharacterSize);
        // Only the background is moved down by `fDrop`. The text below gets the plain `y`, because
        // its glyphs have that distance built in.
        drawLabelBackground({x, y + fDrop, bounds.width, bounds.height}, sf::Color(cursor.nLabelColour));
        drawText(static_cast<int>(x), static_cast<int>(y), cursor.strLabel);
    }

    void drawLabelBackground(const sf::FloatRect& text, sf::Color colour) {
        constexpr float kMargin = 3;
        // The margin counts on both sides: a text 60 wide gets a background 66 wide that starts 3
        // to its left.
        sf::RectangleShape shape({text.width + 2 * kMargin, text.height + 2 * kMargin});
        shape.setPosition(text.left - kMargin, text.top - kMargin);
        shape.setFillColor(colour);
        m_target.draw(shape);
    }

    void drawText(int x, int y, const std::string& strText) {
        // Without a font SFML would leave a speck for each character.
        if (m_font.getLineSpacing(kCharacterSize) == 0) {
            return;
        }
        sf::Text text(strText, m_font, kCharacterSize);
        text.setFillColor(sf::Color::White);
        text.setPosition(pointAt(x, y));
        m_target.draw(text);
    }

    sf::RenderTarget& m_target;
    const sf::Font& m_font;
};

OverlayLayer coveredPixels(const sf::Image& image) {
    OverlayLayer layer;
    const uint32_t nPixels = image.getSize().x * image.getSize().y;
    const uint8_t* pRgba = image.getPixelsPtr();
    // Indices count row by row from the top left, as in the picture, and ascend in the layer.
    // SFML's bytes are red, green, blue, opacity, so the colours are turned round for the picture
    // here.
    for (uint32_t nIndex = 0; nIndex < nPixels; ++nIndex, pRgba += 4) {
        if (pRgba[3] != 0) {
            layer.push_back({nIndex, {pRgba[2], pRgba[1], pRgba[0]}, pRgba[3]});
        }
    }
    return layer;
}

}  // namespace

std::optional<OverlayLayer> drawOverlayLayer(const OverlayScene& scene, TrackedBuffer<uint8_t>& fontFile) {
    // Must come before any other SFML graphics object, since those need the context too.
    if (!ensureContext()) {
        return std::nullopt;
    }
    sf::RenderTexture texture;
    if (!texture.create(scene.nWidth, scene.nHeight)) {
        return std::nullopt;
    }
    sf::Font font;
    // SFML does not copy the font's bytes, so `fontFile` has to stay unchanged while `font` is in
    // use. Emptying it after a failure spares later drawings the same attempt.
    if (!fontFile.empty() && !font.loadFromMemory(fontFile.data(), fontFile.size())) {
        fontFile = {};
    }
    // Starting from black with opacity 0 is what leaves the colours multiplied: white drawn at
    // opacity 128 is stored as about 128, 128, 128.
    texture.clear(sf::Color::Transparent);
    OverlayCanvas(texture, font).drawRectCursor(scene);
    // The texture's content is complete only after this call, so it must precede the copy.
    texture.display();
    return coveredPixels(texture.getTexture().copyToImage());
}

void blendOverlayLayer(std::span<uint8_t> picture, const OverlayLayer& layer) {
    for (const OverlayPixel& pixel : layer) {
        for (size_t nChannel = 0; nChannel < kBytesPerPixel; ++nChannel) {
            uint8_t& nByte = picture[pixel.nIndex * kBytesPerPixel + nChannel];
            // Adding 127 rounds to the nearest. A byte of 200 under opacity 128 keeps (200 * 127 +
            // 127) / 255 = 100, and a layer colour of 128 makes it 228.
            const int nShiningThrough = (nByte * (255 - pixel.nOpacity) + 127) / 255;
            // Both parts are rounded, so their sum may come to 256; without the limit that would
            // wrap to 0 and leave a dark speck.
            nByte = static_cast<uint8_t>(std::min(pixel.aBgr[nChannel] + nShiningThrough, 255));
        }
    }
}
