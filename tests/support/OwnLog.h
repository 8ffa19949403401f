#pragma once

// For the tests that link the library's parts: they write to its log themselves.

#include <string>

#include "runtime/Log.h"
#include "support/Support.h"

namespace support {

inline void writeToOwnLog(const std::string& strLine) {
    writeLog(LogLevel::Plain, strLine);
}

/** A program that includes this has its log closed between its tests. */
inline const bool kOwnLogNamed = (setLogWriter(writeToOwnLog, writeHeldCounts), true);

[[nodiscard]] inline bool settleOwnLog() {
    return settleLog(writeToOwnLog);
}

[[nodiscard]] inline bool awaitCopiesInOwnLog(std::string_view text, int nCopies) {
    return awaitCopiesInLog(text, nCopies, writeToOwnLog);
}

}  // namespace support
