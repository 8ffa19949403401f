/*
 * Finds out by trial whether the X display gives a direct, double-buffered RGBA context.
 */
#include "platform/GlxDisplay.h"

#include <GL/glx.h>

#include "platform/GraphicsThread.h"

GlxDisplay::GlxDisplay()
    : m_pDisplay(XOpenDisplay(nullptr), [](void* pDisplay) { XCloseDisplay(static_cast<Display*>(pDisplay)); }) {}

bool GlxDisplay::offersOpenGl() const {
    auto* pDisplay = static_cast<Display*>(m_pDisplay.get());
    // The order matters: a null display must not reach GLX, and `mayLoadDriver` has to come before
    // the first GLX call, as it marks the driver as in use, which makes `exit` wait longer, and
    // refuses once the thread is closed.
    if (pDisplay == nullptr || !GraphicsThread::mayLoadDriver() ||
        glXQueryExtension(pDisplay, nullptr, nullptr) == False) {
        return false;
    }
    int aWanted[] = {GLX_RGBA, GLX_DOUBLEBUFFER, None};
    const std::unique_ptr<XVisualInfo, int (*)(void*)> pVisual(
        glXChooseVisual(pDisplay, DefaultScreen(pDisplay), aWanted), XFree);
    if (!pVisual) {
        return false;
    }
    GLXContext pContext = glXCreateContext(pDisplay, pVisual.get(), nullptr, True);
    if (pContext == nullptr) {
        return false;
    }
    // An indirect context is drawn by the server, which usually refuses to, and says so only later.
    const bool bDirect = glXIsDirect(pDisplay, pContext) == True;
    glXDestroyContext(pDisplay, pContext);
    return bDirect;
}
