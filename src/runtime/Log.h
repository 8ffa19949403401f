#pragma once

// The daily log, ./LogFile/20261226.txt. Any thread may write to it while holding any lock. A line that cannot
// be written is dropped. Texts may come from the network: their control characters are escaped, and a camera may
// provoke a line again and again, each time with other numbers. So lines are held back by their kind, the message
// that they carry whatever its numbers and texts: the format of `logPlain`, `logWarning` and `logError`, or the
// text of `writeLog`, with the level. Of one kind ten lines are written as they come, and then one a second, with
// the count of the copies left out since the last one written.

#include <exception>
#include <span>
#include <string>
#include <string_view>

enum class LogLevel { Plain = 0, Warning = 1, Error = 2, Debug = 3 };

/** The text is its own kind, so it must not carry what a camera sends: use `logPlain` and the others for that. */
void writeLog(LogLevel level, std::string_view text) noexcept;
/** `writeLog` of a text that a camera may vary, held back as `kind`: for a text that formatting would cut at a NUL. */
void writeLog(LogLevel level, std::string_view kind, std::string_view text) noexcept;

/**
 * `writeLog` for a line that the application's own call causes once, such as a line of a report that it asked for
 * (the allocation registry) or the trace of one of its requests by the request's id: it is written however often its
 * kind came lately, so that a report asked for twice in a second is whole both times.
 */
void writeReportLine(LogLevel level, std::string_view text) noexcept;

/**
 * Writes the lines together, as one copy of `kind`, held back as a line of that kind would be: each copy that is
 * written is whole, however many lines it has, and the first line carries the count of the copies left out before it.
 * For a report that the library writes of itself, such as a list of its cameras, whatever the application's
 * mistake that causes it.
 */
void writeReport(LogLevel level, std::string_view kind, std::span<const std::string> lines) noexcept;

/**
 * Writes the last copy held back of each kind, with the count of the others, and forgets the kinds, as the log does
 * with the old day's file at a new day. For the library's release; the process's end does it too.
 */
void writeHeldCounts() noexcept;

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
