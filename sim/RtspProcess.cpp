/*
 * Starts the RTSP server as a child process with its settings as text arguments and waits for its
 * first line.
 */
#include "sim/RtspProcess.h"

#include <unistd.h>

#include <stdexcept>
#include <string>

namespace sim {

RtspProcess::RtspProcess(const Options& options, Scene scene)
    : ChildProcess({VANTREL_SIM_RTSP, std::to_string(options.nType), options.strAddress,
                    std::to_string(static_cast<int>(scene)), std::to_string(getpid()),
                    std::to_string(options.nVideoWidth), std::to_string(options.nVideoHeight)}) {
    // Without that line the object is not made.
    if (!readLine()) {
        throw std::runtime_error("the RTSP server did not start on " + options.strAddress);
    }
}

}  // namespace sim
