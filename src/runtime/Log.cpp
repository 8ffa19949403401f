#include "runtime/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <list>
#include <mutex>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/Clock.h"
#include "runtime/FileDescriptor.h"
#include "runtime/Immortal.h"
#include "runtime/Paths.h"
#include "runtime/SigPipeGuard.h"
#include "runtime/Text.h"

namespace {

constexpr size_t kMaxLineLength = 10239;
constexpr std::string_view kLineEnd = "\r\n";
// Lines of one kind, the same message whatever numbers or text it carries, are written as they come up to this
// many; then one a second, which carries the count of those left out. A second without one gives one back.
constexpr int kBurst = 10;
constexpr Milliseconds kRefillInterval{1000};
// Beyond this many kinds, the one that came longest ago is forgotten, and its count written first. The kinds of
// the library's own messages fit many times over, so a kind that keeps coming is never forgotten.
constexpr size_t kMaxKinds = 1024;
// How often the kinds are looked through for counts to write.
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
    /**
     * Writes one copy of a message of one or more lines, which go to the file together. `kind` names the message, the
     * same for each copy whatever it carries. `bLimited` false writes the copy however often its kind came lately,
     * and leaves the kind as it was.
     */
    void append(LogLevel level, std::string_view kind, std::span<const std::string_view> lines, bool bLimited) {
        const std::lock_guard lock(m_mtxFile);
        const Clock::time_point now = Clock::now();
        beginToday();
        lookThroughKinds(now);
        if (!bLimited) {
            writeLines(level, lines, 0);
            return;
        }
        Kind& entry = kindOf(level, kind);
        refill(entry, now);
        if (entry.nCredit > 0) {
            takeCredit(entry, now);
            entry.vecHeld.clear();
            writeLines(level, lines, std::exchange(entry.nLeftOut, 0));
        } else {
            ++entry.nLeftOut;
            // The strings keep their room from copy to copy. Escaping only lengthens a text, so what lies beyond the
            // line is never needed.
            entry.vecHeld.resize(lines.size());
            for (size_t nLine = 0; nLine < lines.size(); ++nLine) {
                entry.vecHeld[nLine].assign(lines[nLine].substr(0, kMaxLineLength));
            }
        }
    }

    /**
     * Writes the count of every kind, and forgets them, so that the next lines are written as at the start.
     * `bAtExit` leaves the counts to the process that made them, and to another thread that is writing just then.
     */
    void close(bool bAtExit) {
        std::unique_lock lock(m_mtxFile, std::defer_lock);
        // The child of a fork has a copy of the counts, and a copy of the lock that another thread may have held.
        if (!bAtExit) {
            lock.lock();
        } else if (getpid() != m_nProcess || !lock.try_lock()) {
            return;
        }
        beginToday();
        for (Kind& entry : m_kinds) {
            writeHeld(entry);
        }
        forgetKinds();
    }

private:
    /** The copies of one kind of line that came lately. */
    struct Kind {
        std::string strKey;
        LogLevel level = LogLevel::Plain;
        /** Lines that may be written now. */
        int nCredit = kBurst;
        /** When the next credit comes, while there are fewer than `kBurst`. */
        Clock::time_point tRefill;
        uint64_t nLeftOut = 0;
        /** The lines of the last copy left out. */
        std::vector<std::string> vecHeld;
    };
    using Kinds = std::list<Kind>;

    /** The kind, made the one that came last. */
    Kind& kindOf(LogLevel level, std::string_view kind) {
        std::string strKey(1, static_cast<char>('0' + static_cast<int>(level)));
        strKey.append(kind.substr(0, kMaxLineLength));
        if (const auto found = m_index.find(strKey); found != m_index.end()) {
            m_kinds.splice(m_kinds.begin(), m_kinds, found->second);
            return m_kinds.front();
        }
        if (m_kinds.size() >= kMaxKinds) {
            writeHeld(m_kinds.back());
            m_index.erase(m_kinds.back().strKey);
            m_kinds.pop_back();
        }
        m_kinds.emplace_front();
        m_kinds.front().strKey = std::move(strKey);
        m_kinds.front().level = level;
        try {
            m_index.emplace(m_kinds.front().strKey, m_kinds.begin());
        } catch (...) {
            m_kinds.pop_front();
            throw;
        }
        return m_kinds.front();
    }

    static void refill(Kind& entry, Clock::time_point now) {
        while (entry.nCredit < kBurst && now >= entry.tRefill) {
            ++entry.nCredit;
            entry.tRefill += kRefillInterval;
        }
    }

    static void takeCredit(Kind& entry, Clock::time_point now) {
        if (entry.nCredit == kBurst) {
            entry.tRefill = now + kRefillInterval;
        }
        --entry.nCredit;
    }

    /**
     * Writes the last copy left out of a kind that has stopped coming once it may be written, so that the count is
     * not lost, and forgets the kinds that have been quiet long enough to be as new.
     */
    void lookThroughKinds(Clock::time_point now) {
        if (!isTimeElapsed(now, m_tLastSweep, kSweepInterval)) {
            return;
        }
        m_tLastSweep = now;
        for (auto entry = m_kinds.begin(); entry != m_kinds.end();) {
            refill(*entry, now);
            if (entry->nLeftOut > 0 && entry->nCredit > 0) {
                takeCredit(*entry, now);
                writeHeld(*entry);
            }
            if (entry->nLeftOut == 0 && entry->nCredit == kBurst) {
                m_index.erase(entry->strKey);
                entry = m_kinds.erase(entry);
            } else {
                ++entry;
            }
        }
    }

    /** The last copy left out of the kind. It is one of those counted: the count it carries is of the others. */
    void writeHeld(Kind& entry) {
        if (entry.nLeftOut > 0) {
            const uint64_t nLeftOut = std::exchange(entry.nLeftOut, 0);
            const std::vector<std::string> vecHeld = std::exchange(entry.vecHeld, {});
            const std::vector<std::string_view> vecLines(vecHeld.begin(), vecHeld.end());
            writeLines(entry.level, vecLines, nLeftOut - 1);
        }
    }

    void forgetKinds() {
        m_kinds.clear();
        m_index.clear();
    }

    /** The count of the copies left out goes with the first line. */
    void writeLines(LogLevel level, std::span<const std::string_view> lines, uint64_t nLeftOut) {
        if (!m_file.isOpen() && ensureDirExists(getLogDir())) {
            const std::string strPath = getLogDir() + "/" + m_strDate + ".txt";
            m_file = FileDescriptor(open(strPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
        }
        if (m_file.isOpen() && !lines.empty()) {
            // Most messages are one line, which is written as it was formatted, without a copy.
            std::string strLines = formatLine(level, lines.front(), nLeftOut);
            for (const std::string_view line : lines.subspan(1)) {
                strLines += formatLine(level, line, 0);
            }
            while (write(m_file.get(), strLines.data(), strLines.size()) < 0 && errno == EINTR) {
            }
        }
    }

    /**
     * A text too long for the line is cut; the count and the line end stay. The count goes before a line feed that
     * ends the text, which only the line's own end may follow.
     */
    static std::string formatLine(LogLevel level, std::string_view text, uint64_t nLeftOut) {
        const std::string strCount =
            nLeftOut > 0 ? formatString(" (%llu more left out)", static_cast<unsigned long long>(nLeftOut)) : "";
        std::string strLine = "[" + currentTimeText() + "]:  " + levelWord(level) + " ";
        const size_t nRoom =
            kMaxLineLength - std::min(kMaxLineLength, strLine.size() + strCount.size() + kLineEnd.size());
        const std::string strText = escapeControls(text, nRoom);
        const bool bEndsInFeed = !strText.empty() && strText.back() == '\n';
        strLine.append(strText, 0, strText.size() - (bEndsInFeed ? 1 : 0)).append(strCount);
        strLine.append(bEndsInFeed ? "\n" : "").append(kLineEnd);
        return strLine;
    }

    /**
     * A new day has the counts of the old one written to the old file, as its last lines, and then starts afresh. The
     * counts stay when that file could not be opened, and go to the new one.
     */
    void beginToday() {
        std::string strToday = currentDateText();
        if (strToday == m_strDate) {
            return;
        }
        if (m_file.isOpen()) {
            for (Kind& entry : m_kinds) {
                writeHeld(entry);
            }
            forgetKinds();
        }
        m_file = {};
        m_strDate = std::move(strToday);
    }

    const pid_t m_nProcess = getpid();
    std::mutex m_mtxFile;
    FileDescriptor m_file;
    std::string m_strDate;
    /** The kinds that came lately, the last one first. */
    Kinds m_kinds;
    std::unordered_map<std::string_view, Kinds::iterator> m_index;
    Clock::time_point m_tLastSweep;
};

DailyLog& dailyLog() {
    static Immortal<DailyLog> s_log;
    return *s_log;
}

void appendToLog(LogLevel level, std::string_view kind, std::span<const std::string_view> lines,
                 bool bLimited) noexcept {
    try {
        dailyLog().append(level, kind, lines, bLimited);
    } catch (const std::exception&) {
        // The lines are dropped.
    }
}

void appendToLog(LogLevel level, std::string_view kind, std::string_view text, bool bLimited) noexcept {
    appendToLog(level, kind, {&text, 1}, bLimited);
}

[[gnu::format(printf, 2, 0)]] void logFormatted(LogLevel level, const char* szFormat, va_list args) noexcept {
    try {
        const std::string strText = formatStringV(szFormat, args);
        appendToLog(level, szFormat, strText, true);
    } catch (const std::bad_alloc&) {
        // The line is dropped.
    }
}

/** The host may end the process without releasing the library. */
[[gnu::destructor]] void writeHeldCountsAtExit() {
    try {
        dailyLog().close(true);
    } catch (const std::exception&) {
        // The counts are lost.
    }
}

}  // namespace

void writeLog(LogLevel level, std::string_view text) noexcept {
    appendToLog(level, text, text, true);
}

void writeLog(LogLevel level, std::string_view kind, std::string_view text) noexcept {
    appendToLog(level, kind, text, true);
}

void writeReportLine(LogLevel level, std::string_view text) noexcept {
    appendToLog(level, text, text, false);
}

void writeReport(LogLevel level, std::string_view kind, std::span<const std::string> lines) noexcept {
    try {
        const std::vector<std::string_view> vecLines(lines.begin(), lines.end());
        appendToLog(level, kind, vecLines, true);
    } catch (const std::bad_alloc&) {
        // The lines are dropped.
    }
}

void writeHeldCounts() noexcept {
    try {
        dailyLog().close(false);
    } catch (const std::exception&) {
        // The counts are lost.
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
