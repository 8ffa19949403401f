/*
 * Keeps the drawn overlay of one scene and has another drawn on the graphics thread when the scene
 * changes. A request first collects a finished drawing, then starts one if none is pending and the
 * pause after a failure is over. It gets a layer only if that was drawn for the very scene it asks
 * for, so a late drawing of an older scene is not shown.
 */
#include "imaging/OverlayCache.h"

#include <filesystem>
#include <fstream>

#include "platform/GraphicsThread.h"
#include "runtime/Log.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kFontFile = "arial.ttf";
/** Long enough to load the graphics driver, and shorter than the time limit of a request. */
constexpr Milliseconds kDrawingLimit = 2s;
constexpr Milliseconds kRetryInterval = 2s;
constexpr Milliseconds kReportInterval = 60s;

TrackedBuffer<uint8_t> readFontFile() {
    std::error_code error;
    const uintmax_t nSize = std::filesystem::file_size(kFontFile, error);
    if (error) {
        return {};
    }
    auto bytes = TrackedBuffer<uint8_t>::uninitialised(nSize);
    if (!std::ifstream(kFontFile, std::ios::binary).read(reinterpret_cast<char*>(bytes.data()), std::ssize(bytes))) {
        return {};
    }
    return bytes;
}

// A true result uses up the turn for the next 60 seconds, so this is to be asked only when the
// message is due.
bool takeReportTurn(Clock::time_point& tNextReport) {
    const Clock::time_point now = Clock::now();
    if (now < tNextReport) {
        return false;
    }
    tNextReport = now + kReportInterval;
    return true;
}

}  // namespace

OverlayCache::OverlayCache() : m_pFontFile(std::make_shared<TrackedBuffer<uint8_t>>(readFontFile())) {}

const OverlayLayer* OverlayCache::layerFor(const OverlayScene& scene) {
    collectDrawing();
    const bool bUpToDate = m_layer && m_scene == scene;
    if (!bUpToDate && !m_drawing.valid() && Clock::now() >= m_tNextAttempt) {
        startDrawing(scene);
        collectDrawing();
    }
    return m_layer && m_scene == scene ? &*m_layer : nullptr;
}

/** Waits for the drawing this once. If it takes longer, the frames go on without overlays until it is there. */
void OverlayCache::startDrawing(const OverlayScene& scene) {
    // The old layer must go: once the new scene is stored, it would pass for that scene's.
    m_layer.reset();
    m_scene = scene;
    // The task may outlast the wait below, so it shares the promise and the font and holds its own
    // copy of the scene.
    auto pResult = std::make_shared<std::promise<std::optional<OverlayLayer>>>();
    auto drawing = pResult->get_future();
    const bool bPosted = GraphicsThread::post([pResult, scene, pFontFile = m_pFontFile]() mutable {
        std::optional<OverlayLayer> layer;
        runGuarded("drawOverlayLayer", [&] { layer = drawOverlayLayer(scene, *pFontFile); });
        // Before the answer, so that the font has left the allocation registry when a logout returns.
        pFontFile.reset();
        pResult->set_value(std::move(layer));
    });
    if (!bPosted) {
        noteFailure();
        return;
    }
    m_drawing = std::move(drawing);
    // The outcome is not looked at here, because `layerFor` collects the drawing right after.
    m_drawing.wait_for(kDrawingLimit);
}

void OverlayCache::collectDrawing() {
    if (!m_drawing.valid()) {
        return;
    }
    if (m_drawing.wait_for(0s) == std::future_status::ready) {
        // `get` leaves the future invalid, which is what allows the next drawing to start.
        m_layer = m_drawing.get();
        if (!m_layer) {
            noteFailure();
        }
    } else if (takeReportTurn(m_tNextDelayReport)) {
        logWarning("The display does not answer, overlays are left out");
    }
}

void OverlayCache::noteFailure() {
    m_tNextAttempt = Clock::now() + kRetryInterval;
    if (takeReportTurn(m_tNextFailureReport)) {
        logError("sf::RenderTexture create failed.");
    }
}
