/*
 * Decides after a recording's file is closed whether it is worth keeping, and deletes it if not.
 */
#include "processing/RecordingLimits.h"

#include "runtime/Log.h"
#include "runtime/Paths.h"

void RecordingLimits::removeIfTooShort(const char* szKind, const std::string& strPath, Clock::time_point tStart,
                                       bool bHoldsFrames) const {
    // Both conditions must hold: a long recording without frames is deleted, and so is a brief one
    // with frames.
    if (bHoldsFrames && isTimeElapsed(Clock::now(), tStart, tooShort)) {
        return;
    }
    if (removeFile(strPath)) {
        logPlain("Remove %s [%s] , video too short.", szKind, strPath.c_str());
    } else {
        logError("Remove %s [%s] failed.", szKind, strPath.c_str());
    }
}
