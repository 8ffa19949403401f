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
