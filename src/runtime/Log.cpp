#include "runtime/Log.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <mutex>

#include "runtime/Clock.h"
#include "runtime/FileDescriptor.h"
#include "runtime/Immortal.h"
#include "runtime/Paths.h"
#include "runtime/SigPipeGuard.h"
#include "runtime/Text.h"

namespace {

constexpr size_t kMaxLineLength = 10239;

const char* levelWord(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "WARNING!";
        case LogLevel::Error:
            return "ERROR!";
        case LogLevel::Debug:
            return "DEBUG.";
        default:
            return "";
    }
}

/** The file of the current day. */
class DailyLog {
public:
    void append(LogLevel level, std::string_view text) {
        const std::lock_guard lock(m_mtxFile);
        if (!openToday()) {
            return;
        }
        std::string strLine = "[" + currentTimeText() + "]:  " + levelWord(level) + " ";
        strLine.append(text.substr(0, kMaxLineLength)).append("\r\n");
        while (write(m_file.get(), strLine.data(), std::min(strLine.size(), kMaxLineLength)) < 0 && errno == EINTR) {
        }
    }

private:
    bool openToday() {
        const std::string strToday = currentDateText();
        if (strToday != m_strDate) {
            m_file = {};
            m_strDate = strToday;
        }
        if (!m_file.isOpen() && ensureDirExists(getLogDir())) {
            const std::string strPath = getLogDir() + "/" + strToday + ".txt";
            m_file = FileDescriptor(open(strPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
        }
        return m_file.isOpen();
    }

    std::mutex m_mtxFile;
    FileDescriptor m_file;
    std::string m_strDate;
};

[[gnu::format(printf, 2, 0)]] void logFormatted(LogLevel level, const char* szFormat, va_list args) noexcept {
    try {
        writeLog(level, formatStringV(szFormat, args));
    } catch (const std::bad_alloc&) {
        // The line is dropped.
    }
}

}  // namespace

void writeLog(LogLevel level, std::string_view text) noexcept {
    static Immortal<DailyLog> s_log;
    try {
        s_log->append(level, text);
    } catch (const std::exception&) {
        // The line is dropped.
    }
}

void logPlain(const char* szFormat, ...) noexcept {
    va_list args;
    va_start(args, szFormat);
    logFormatted(LogLevel::Plain, szFormat, args);
    va_end(args);
}

void logWarning(const char* szFormat, ...) noexcept {
    va_list args;
    va_start(args, szFormat);
    logFormatted(LogLevel::Warning, szFormat, args);
    va_end(args);
}

void logError(const char* szFormat, ...) noexcept {
    va_list args;
    va_start(args, szFormat);
    logFormatted(LogLevel::Error, szFormat, args);
    va_end(args);
}

std::string getLogDir() {
    return "./LogFile";
}

void printLine(std::string_view text) noexcept {
    const SigPipeGuard guard;
    std::printf("%.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(stdout);
}
