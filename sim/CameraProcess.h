#pragma once

#include <cstdint>

#include "sim/ChildProcess.h"

namespace sim {

/**
 * Runs the program vantrel-sim, whose cameras cost the caller's process no time or memory and can really be killed.
 * It ends at the latest with the thread that started it. Used by one thread at a time.
 */
class CameraProcess : private ChildProcess {
public:
    /** Takes the program's options. Returns when its cameras are listening; throws when they could not start. */
    explicit CameraProcess(const std::vector<std::string>& vecOptions);

    /** Has all its cameras carry out a command such as "lose-bytes 7", and throws when they do not. */
    std::string tell(const std::string& strCommand) const;
    /** For each camera, which is also the number of its next frame. */
    std::vector<uint32_t> framesSent() const;

    using ChildProcess::setFrozen;
};

}  // namespace sim
