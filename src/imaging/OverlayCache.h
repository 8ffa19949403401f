#pragma once

#include <future>
#include <memory>

#include "imaging/OverlayDrawing.h"
#include "runtime/Clock.h"

/**
 * One camera's overlay layer. The markers change only every 20th frame, so the layer is drawn, on the graphics
 * thread, only when the scene has changed. It holds no graphics object, so any thread may destroy it.
 */
class OverlayCache {
public:
    /** Reads "arial.ttf" in the current directory. */
    OverlayCache();

    /** Null while the scene cannot be drawn; an earlier scene's temperatures are never shown in its place. */
    const OverlayLayer* layerFor(const OverlayScene& scene);

private:
    void startDrawing(const OverlayScene& scene);
    void collectDrawing();
    void noteFailure();

    /** Shared with a drawing that outlasts this object. */
    std::shared_ptr<TrackedBuffer<uint8_t>> m_pFontFile;
    /** What `m_drawing` or `m_layer` shows. */
    OverlayScene m_scene;
    std::future<std::optional<OverlayLayer>> m_drawing;
    std::optional<OverlayLayer> m_layer;
    Clock::time_point m_tNextAttempt;
    Clock::time_point m_tNextFailureReport;
    Clock::time_point m_tNextDelayReport;
};
