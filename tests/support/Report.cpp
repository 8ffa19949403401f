/*
 * Prints reports to the original standard output, even after the console has been diverted to a
 * file.
 */
#include "support/Report.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>

namespace support {

namespace {

int g_nReportFd = STDOUT_FILENO;

}  // namespace

void divertConsole() {
    // Duplicated first, because `freopen` closes the original descriptor.
    g_nReportFd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    if (std::freopen("console.txt", "a", stdout) != nullptr) {
        dup2(STDOUT_FILENO, STDERR_FILENO);
    }
}

void report(const char* szFormat, ...) {
    va_list args;
    va_start(args, szFormat);
    vdprintf(g_nReportFd, szFormat, args);
    va_end(args);
}

}  // namespace support
