#pragma once

#include <cstdint>
#include <string>

#include "runtime/Clock.h"

/** How long and how short a recording's file may be. */
struct RecordingLimits {
    /** Beyond these a recording goes on in a new file, so that none reaches the 4 GiB that FAT32 cannot hold. */
    uint64_t nMaxIrzvBytes = 0xFF400000;
    int64_t nMaxAviBytes = 0xF0000000;
    Milliseconds tooShort{1000};

    /**
     * Deletes a file that has just been closed unless it was recorded for longer than `tooShort` and holds a frame:
     * a file without one could not be read back.
     */
    void removeIfTooShort(const char* szKind, const std::string& strPath, Clock::time_point tStart,
                          bool bHoldsFrames) const;
};
