#include "support/Support.h"

#include <sys/wait.h>
#include <algorithm>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <thread>

namespace support {

namespace fs = std::filesystem;

namespace {

int countEntries(const fs::path& folder) {
    return static_cast<int>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

}  // namespace

bool waitUntil(const std::function<bool()>& fnCondition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!fnCondition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::string readFile(const fs::path& path) {
    std::ostringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
}

void writeFile(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> filesUnder(const std::filesystem::path& folder) {
    std::vector<std::string> vecFiles;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (entry.is_regular_file(error)) {
            vecFiles.push_back(entry.path());
        }
    }
    std::sort(vecFiles.begin(), vecFiles.end());
    return vecFiles;
}

std::string logText() {
    std::error_code error;
    // A test that runs across midnight has two files.
    const std::set<fs::path> files(fs::directory_iterator("LogFile", error), fs::directory_iterator{});
    std::string strText;
    for (const fs::path& file : files) {
        strText += readFile(file);
    }
    return strText;
}

int countInLog(std::string_view text) {
    const std::string strLog = logText();
    int nCount = 0;
    for (size_t nAt = strLog.find(text); nAt != std::string::npos; nAt = strLog.find(text, nAt + text.size())) {
        ++nCount;
    }
    return nCount;
}

CommandResult runCommand(const std::string& strCommand) {
    CommandResult result;
    FILE* pPipe = popen(strCommand.c_str(), "re");
    if (pPipe == nullptr) {
        return result;
    }
    std::array<char, 4096> chunk{};
    while (const size_t nRead = std::fread(chunk.data(), 1, chunk.size(), pPipe)) {
        result.strOutput.append(chunk.data(), nRead);
    }
    const int nStatus = pclose(pPipe);
    result.nExitCode = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    return result;
}

void setCameraCredentials(const std::string& strUser, const std::string& strPassword) {
    setenv("VANTREL_CAMERA_USER", strUser.c_str(), 1);
    setenv("VANTREL_CAMERA_PASSWORD", strPassword.c_str(), 1);
}

int threadCount() {
    return countEntries("/proc/self/task");
}

int descriptorCount() {
    return countEntries("/proc/self/fd");
}

double memoryMegabytes(const std::string& strField) {
    const std::string strStatus = readFile("/proc/self/status");
    return std::stod(strStatus.substr(strStatus.find(strField + ":") + strField.size() + 1)) / 1024;
}

}  // namespace support
