#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace support {

/** Whether the condition came true. The limit is generous because it only matters when a test fails. */
[[nodiscard]] bool waitUntil(const std::function<bool()>& fnCondition,
                             std::chrono::milliseconds limit = std::chrono::seconds(30));

/** The whole file; empty when it cannot be read. */
std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, std::string_view bytes);
/** The files anywhere under the folder, hidden ones included, in the order of their names. */
std::vector<std::string> filesUnder(const std::filesystem::path& folder);

/** All that the library has logged in this test's working folder. */
std::string logText();
int countInLog(std::string_view text);

/**
 * The copies of a line that the library has logged: one for each line that holds `text` and, where such a line ends
 * with " (N more left out)", the N copies that the log left out before it. `text` is matched without that ending.
 * The log counts the copies of a kind of line, the same message whatever numbers and texts it carries, so count only
 * a text that every line of its kind holds in the test. The log holds a count back until the kind may be written
 * again, a second later: see `settleLog`.
 */
int copiesInLog(std::string_view text);

/** Makes the library write a plain line with the given text, which is a kind of its own. */
using LogWriter = std::function<void(const std::string&)>;

/**
 * Waits until the log has written the count of every copy that it held back before the call, so that `copiesInLog`
 * is the number of copies logged so far. This takes a second and more: it has a line of its own held back, and
 * waits for the log to write that. It leaves nothing of its own held back.
 */
[[nodiscard]] bool settleLog(const LogWriter& fnLog);

/**
 * Names how the program's tests have the library log, and how they have it close the log, which writes every count
 * held back and forgets what came before. A program run whole closes the log between its tests, or settles it where
 * it cannot be closed, so that no count held back in one test is written in the next.
 */
void setLogWriter(LogWriter fnLog, std::function<void()> fnClose = {});
const LogWriter& logWriter();
const std::function<void()>& logCloser();

/** Waits until `copiesInLog(text)` has reached `nCopies`, having the library log so that it writes its counts. */
[[nodiscard]] bool awaitCopiesInLog(std::string_view text, int nCopies, const LogWriter& fnLog);

struct CommandResult {
    int nExitCode = -1;
    std::string strOutput;
};

/** Runs a shell command and collects its standard output. */
CommandResult runCommand(const std::string& strCommand);

/** For the command senders made from now on. Call it while no other thread reads the environment. */
void setCameraCredentials(const std::string& strUser, const std::string& strPassword);

int threadCount();
int descriptorCount();
/** A line of /proc/self/status, such as "VmRSS" or "VmHWM", in units of 2^20 bytes. */
double memoryMegabytes(const std::string& strField);

}  // namespace support
