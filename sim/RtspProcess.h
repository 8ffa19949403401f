#pragma once

#include "sim/ChildProcess.h"
#include "sim/Options.h"

namespace sim {

/**
 * The RTSP server of one camera. It is a child process, which keeps GStreamer's threads and allocations out of the
 * sanitizers' reports and the tests' counts, and which can be frozen or killed as abruptly as a real camera. It ends
 * at the latest with the thread that started it.
 */
class RtspProcess : private ChildProcess {
public:
    /** Returns when the server is listening; throws when it could not start. */
    RtspProcess(const Options& options, Scene scene);

    using ChildProcess::setFrozen;
};

}  // namespace sim
