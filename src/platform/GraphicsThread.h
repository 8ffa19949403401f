#pragma once

#include <functional>

/**
 * The one thread on which the library uses Xlib and OpenGL. It starts with its first job and then stays. Keeping
 * them here is what protects the host process:
 * - a server that does not answer holds up no other thread;
 * - Xlib, which by default ends the process at any error, is kept from it for the errors of this thread;
 * - `exit` waits for the running job before it destroys the graphics libraries' static objects.
 *
 * Two gaps remain, both in the moment, once in a process, in which the driver loads: it crashes when the server dies
 * just then, or when a thread other than the main one calls `exit`. A host that later replaces Xlib's error handlers
 * gets this thread's errors too.
 */
class GraphicsThread {
public:
    /**
     * Queues a job, which may take any time or never be run. False when it certainly would not be: DISPLAY is not
     * set, the connection to the server has broken, or the process is exiting.
     */
    static bool post(std::function<void()> fnJob);

    /** For a job whose server has answered, before it touches OpenGL. False when the process is exiting. */
    static bool mayLoadDriver();

    /** For the job that has loaded the graphics driver, whose exit handlers have to run after ours. */
    static void noteDriverLoaded();
};
