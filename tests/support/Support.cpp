/*
 * Gives tests their helpers for waiting, files, commands, process figures and the library's log.
 * The log helpers read the files under "LogFile" afresh at each call, relative to the working
 * folder. Because the log may hold repeated lines back and write only their number later,
 * `countInLog` counts what is written and `copiesInLog` adds what was left out. `settleLog` and
 * `awaitCopiesInLog` keep writing lines of their own while they poll, since a held count comes out
 * only with a later line.
 */
#include "support/Support.h"

#include <sys/wait.h>
#include <algorithm>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <thread>
#include <utility>

namespace support {

namespace fs = std::filesystem;

namespace {

int countEntries(const fs::path& folder) {
    return static_cast<int>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

}  // namespace

// The condition is tested at least once, even with a limit of zero. The limit is looked at only
// between tests, so a slow condition can outlast it.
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
    // A file that is missing or cannot be opened reads as empty text.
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
    // Folders are listed in no particular order, so sorting makes results comparable.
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
    // The search moves on by the text's length, so `text` must not be empty, and overlapping
    // matches count once: "aa" is found twice in "aaaa".
    for (size_t nAt = strLog.find(text); nAt != std::string::npos; nAt = strLog.find(text, nAt + text.size())) {
        ++nCount;
    }
    return nCount;
}

namespace {

/** The N of a line that ends with " (N more left out)", which is then taken off; else 0. */
int takeLeftOut(std::string& strLine) {
    static constexpr std::string_view kCountStart = " (";
    static constexpr std::string_view kCountEnd = " more left out)";
    // A text that ends in a line feed has its count before that.
    const size_t nFeed = strLine.ends_with('\n') ? 1 : 0;
    const std::string_view line(strLine.data(), strLine.size() - nFeed);
    // The last bracket is the one that counts, as the text may have brackets of its own.
    const size_t nOpen = line.rfind(kCountStart);
    if (!line.ends_with(kCountEnd) || nOpen == std::string_view::npos) {
        return 0;
    }
    // In "x (12 more left out)" the bracket opens at 1 and the line has 20 characters, so this
    // takes 20 - 15 - 1 - 2 = 2 of them from position 3: "12".
    const std::string_view digits =
        line.substr(nOpen + kCountStart.size(), line.size() - kCountEnd.size() - nOpen - kCountStart.size());
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char cDigit) { return cDigit >= '0' && cDigit <= '9'; })) {
        return 0;
    }
    const int nLeftOut = std::stoi(std::string(digits));
    // Only after the number is read, because `digits` looks into this string. A line feed at the
    // end stays.
    strLine.erase(nOpen, line.size() - nOpen);
    return nLeftOut;
}

}  // namespace

int copiesInLog(std::string_view text) {
    static constexpr std::string_view kLineEnd = "\r\n";
    const std::string strLog = logText();
    int nCopies = 0;
    for (size_t nStart = 0; nStart < strLog.size();) {
        // A last line without an end runs to the end of the log, and `nStart` then passes it and
        // stops the loop.
        const size_t nEnd = std::min(strLog.find(kLineEnd, nStart), strLog.size());
        std::string strLine = strLog.substr(nStart, nEnd - nStart);
        nStart = nEnd + kLineEnd.size();
        const int nLeftOut = takeLeftOut(strLine);
        // Put back after the count is gone, so that a text which includes the line end still
        // matches.
        strLine += kLineEnd;
        for (size_t nAt = strLine.find(text); nAt != std::string::npos; nAt = strLine.find(text, nAt + text.size())) {
            // A line with "(3 more left out)" stands for four copies.
            nCopies += 1 + nLeftOut;
        }
    }
    return nCopies;
}

namespace {

LogWriter& registeredLogWriter() {
    // Created at first use, because `setLogWriter` may be called while another file's globals are
    // still being initialised.
    static LogWriter s_fnLog;
    return s_fnLog;
}

std::function<void()>& registeredLogCloser() {
    static std::function<void()> s_fnClose;
    return s_fnClose;
}

/** A line that the log never holds back: each has a text, and so a kind, of its own. */
void tick(const LogWriter& fnLog) {
    static std::atomic<int> s_nTicks = 0;
    fnLog("[the test waits for the log, tick " + std::to_string(++s_nTicks) + "]");
}

}  // namespace

void setLogWriter(LogWriter fnLog, std::function<void()> fnClose) {
    registeredLogWriter() = std::move(fnLog);
    registeredLogCloser() = std::move(fnClose);
}

const LogWriter& logWriter() {
    return registeredLogWriter();
}

const std::function<void()>& logCloser() {
    return registeredLogCloser();
}

bool settleLog(const LogWriter& fnLog) {
    static std::atomic<int> s_nSettled = 0;
    const std::string strMark = "[the test waits for the log, time " + std::to_string(++s_nSettled) + "]";
    // The mark is written until the log holds a copy back. That copy is written a second after the first one, at
    // the next line after that, and with it every other count held back before.
    int nMarks = 0;
    // If the second mark is held back, the log shows one for two written and the loop ends. The
    // wait below then needs 1 + 1 copies.
    do {
        fnLog(strMark);
        ++nMarks;
    } while (countInLog(strMark) == nMarks && nMarks < 1000);
    return waitUntil([&] {
        tick(fnLog);
        return copiesInLog(strMark) == nMarks;
    });
}

bool awaitCopiesInLog(std::string_view text, int nCopies, const LogWriter& fnLog) {
    return waitUntil([&] {
        tick(fnLog);
        return copiesInLog(text) >= nCopies;
    });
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
    // The output has been read to its end by now, so the command cannot be stuck on a full pipe
    // while `pclose` waits for it.
    const int nStatus = pclose(pPipe);
    // A shell that a signal ended has no exit code and gives -1.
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

// The listing holds a descriptor open itself and counts it, which cancels out when two counts are
// compared.
int descriptorCount() {
    return countEntries("/proc/self/fd");
}

double memoryMegabytes(const std::string& strField) {
    const std::string strStatus = readFile("/proc/self/status");
    // The kernel gives kB: from "RssAnon: 2048 kB" `stod` skips the blanks, stops at the unit and
    // the result is 2.
    return std::stod(strStatus.substr(strStatus.find(strField + ":") + strField.size() + 1)) / 1024;
}

}  // namespace support
