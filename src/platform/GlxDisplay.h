#pragma once

#include <memory>

/**
 * A connection to the X display that DISPLAY names, for finding out whether SFML can use it: SFML aborts the
 * process when there is no display and crashes on one without OpenGL. Only for the `GraphicsThread`.
 */
class GlxDisplay {
public:
    GlxDisplay();

    /** Makes a context to find out, since a server may announce GLX where no driver is installed. */
    bool offersOpenGl() const;

private:
    /** Xlib's `Display`, whose header defines too many macros to be included here. */
    std::unique_ptr<void, void (*)(void*)> m_pDisplay;
};
