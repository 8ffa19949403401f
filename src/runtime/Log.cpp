#include "runtime/Log.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "runtime/Clock.h"
#include "runtime/FileDescriptor.h"
#include "runtime/Immortal.h"
#include "runtime/Paths.h"
#include "runtime/SigPipeGuard.h"
#include "runtime/Text.h"

namespace {

constexpr size_t kMaxLineLength = 10239;
constexpr std::string_view kLineEnd = "\r\n";
// A line that comes again and again is written at most once a second; the next copy that is written carries the
// count of those left out.
constexpr Milliseconds kRepeatInterval{1000};
// Lines remembered for their repeats. A flood of different lines is written as it comes.
constexpr size_t kMaxRemembered = 256;
// How often the remembered lines are looked through.
constexpr Milliseconds kSweepInterval{250};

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

/** How a control character is written: \r, \n, \t or \xHH. */
std::string_view escapeOf(unsigned char nChar, char (&aHex)[5]) {
    switch (nChar) {
        case '\r':
            return "\\r";
        case '\n':
            return "\\n";
        case '\t':
            return "\\t";
        default: {
            constexpr std::string_view kDigits = "0123456789ABCDEF";
            aHex[0] = '\\';
            aHex[1] = 'x';
            aHex[2] = kDigits[nChar >> 4];
            aHex[3] = kDigits[nChar & 0x0F];
            return {aHex, 4};
        }
    }
}

/**
 * Texts from the network may hold anything. A control character could end the line early and let what follows pass
 * for a line of its own, so each is written as an escape. A line feed that ends the text stays: only the line's own
 * end can follow it. At most `nRoom` bytes: the text is cut before the first character, or escape, that does not fit
 * whole.
 */
std::string escapeControls(std::string_view text, size_t nRoom) {
    std::string strEscaped;
    strEscaped.reserve(std::min(text.size(), nRoom));
    for (size_t nAt = 0; nAt < text.size(); ++nAt) {
        const auto nChar = static_cast<unsigned char>(text[nAt]);
        char aHex[5] = {};
        const std::string_view piece = (nChar >= 0x20 && nChar != 0x7F) || (nChar == '\n' && nAt + 1 == text.size())
                                           ? text.substr(nAt, 1)
                                           : escapeOf(nChar, aHex);
        if (strEscaped.size() + piece.size() > nRoom) {
            break;
        }
        strEscaped += piece;
    }
    return strEscaped;
}

/** The file of the current day. */
class DailyLog {
public:
    /** `bLimited` false writes the line however often it came lately, and leaves its repeats as they were. */
    void append(LogLevel level, std::string_view text, bool bLimited) {
        const std::lock_guard lock(m_mtxFile);
        const Clock::time_point now = Clock::now();
        // Escaping only lengthens a text, so what lies beyond the line is never needed. The text is escaped as it is
        // written, with the room that the count leaves.
        std::string strBody = std::string(levelWord(level)) + " " + std::string(text.substr(0, kMaxLineLength));
        lookThroughRepeats(now);
        if (!bLimited) {
            writeLine(strBody, 0);
            return;
        }

        auto found = m_mapRepeats.find(strBody);
        if (found == m_mapRepeats.end()) {
            if (m_mapRepeats.size() >= kMaxRemembered) {
                writeLine(strBody, 0);
                return;
            }
            found = m_mapRepeats.emplace(std::move(strBody), Repeats{now}).first;
        }
        Repeats& repeats = found->second;
        if (now >= repeats.tNext) {
            writeLine(found->first, std::exchange(repeats.nLeftOut, 0));
            repeats.tNext = now + kRepeatInterval;
        } else {
            ++repeats.nLeftOut;
        }
    }

private:
    struct Repeats {
        /** A copy may be written from then on. */
        Clock::time_point tNext;
        uint64_t nLeftOut = 0;
    };

    /**
     * Writes the last copy left out of a line that has stopped coming once its second is over, so that the count is
     * not lost, and forgets the lines that have not come for a second. That copy is one of those counted: the count
     * it carries is of the others.
     */
    void lookThroughRepeats(Clock::time_point now) {
        if (!isTimeElapsed(now, m_tLastSweep, kSweepInterval)) {
            return;
        }
        m_tLastSweep = now;
        for (auto entry = m_mapRepeats.begin(); entry != m_mapRepeats.end();) {
            Repeats& repeats = entry->second;
            if (repeats.nLeftOut > 0 && now >= repeats.tNext) {
                writeLine(entry->first, std::exchange(repeats.nLeftOut, 0) - 1);
                repeats.tNext = now + kRepeatInterval;
            }
            entry = repeats.nLeftOut == 0 && repeats.tNext <= now ? m_mapRepeats.erase(entry) : std::next(entry);
        }
    }

    /**
     * A text too long for the line is cut; the count and the line end stay. The count goes before a line feed that
     * ends the text, which only the line's own end may follow. `body` is the level's word, a blank and the text.
     */
    void writeLine(std::string_view body, uint64_t nLeftOut) {
        if (!openToday()) {
            return;
        }
        const std::string strCount =
            nLeftOut > 0 ? formatString(" (%llu more left out)", static_cast<unsigned long long>(nLeftOut)) : "";
        const size_t nText = body.find(' ') + 1;
        std::string strLine = "[" + currentTimeText() + "]:  " + std::string(body.substr(0, nText));
        const size_t nRoom =
            kMaxLineLength - std::min(kMaxLineLength, strLine.size() + strCount.size() + kLineEnd.size());
        const std::string strText = escapeControls(body.substr(nText), nRoom);
        const bool bEndsInFeed = !strText.empty() && strText.back() == '\n';
        strLine.append(strText, 0, strText.size() - (bEndsInFeed ? 1 : 0)).append(strCount);
        strLine.append(bEndsInFeed ? "\n" : "").append(kLineEnd);
        while (write(m_file.get(), strLine.data(), strLine.size()) < 0 && errno == EINTR) {
        }
    }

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
    /** The lines that came lately, by their text after the time. */
    std::unordered_map<std::string, Repeats> m_mapRepeats;
    Clock::time_point m_tLastSweep;
};

[[gnu::format(printf, 2, 0)]] void logFormatted(LogLevel level, const char* szFormat, va_list args) noexcept {
    try {
        writeLog(level, formatStringV(szFormat, args));
    } catch (const std::bad_alloc&) {
        // The line is dropped.
    }
}

}  // namespace

namespace {

void appendToLog(LogLevel level, std::string_view text, bool bLimited) noexcept {
    static Immortal<DailyLog> s_log;
    try {
        s_log->append(level, text, bLimited);
    } catch (const std::exception&) {
        // The line is dropped.
    }
}

}  // namespace

void writeLog(LogLevel level, std::string_view text) noexcept {
    appendToLog(level, text, true);
}

void writeReportLine(LogLevel level, std::string_view text) noexcept {
    appendToLog(level, text, false);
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
