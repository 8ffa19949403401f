#pragma once

// The daily log, ./LogFile/20261226.txt. Any thread may write to it while holding any lock. A line that cannot
// be written is dropped. Texts may come from the network: their control characters are escaped, and a line that
// comes again and again is written at most once a second, the next copy written with the count of those left out.

#include <exception>
#include <string>
#include <string_view>

enum class LogLevel { Plain = 0, Warning = 1, Error = 2, Debug = 3 };

void writeLog(LogLevel level, std::string_view text) noexcept;

/**
 * `writeLog` for a line of a report that the application asked for, such as the allocation registry: it is written
 * however often it came lately, so that a report asked for twice in a second is whole both times.
 */
void writeReportLine(LogLevel level, std::string_view text) noexcept;

/** `writeLog` with a text made by `formatString`. */
[[gnu::format(printf, 1, 2)]] void logPlain(const char* szFormat, ...) noexcept;
[[gnu::format(printf, 1, 2)]] void logWarning(const char* szFormat, ...) noexcept;
[[gnu::format(printf, 1, 2)]] void logError(const char* szFormat, ...) noexcept;

std::string getLogDir();

/** Writes one line to the process's standard output. */
void printLine(std::string_view text) noexcept;

/** Runs `fnWork`; an exception is logged, with `szWhere`, and goes no further. False after an exception. */
template <class Work>
bool runGuarded(const char* szWhere, Work&& fnWork) noexcept {
    try {
        fnWork();
        return true;
    } catch (const std::exception& error) {
        logError("Exception in %s: %s", szWhere, error.what());
    } catch (...) {
        logError("Exception in %s", szWhere);
    }
    return false;
}
