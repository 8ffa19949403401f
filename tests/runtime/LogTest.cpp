#include "runtime/Log.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "runtime/Clock.h"
#include "runtime/Paths.h"
#include "support/FreshProcess.h"
#include "support/Support.h"

namespace fs = std::filesystem;
using testing::MatchesRegex;

namespace {

/** The local time of that zone, while the object lives. */
class LocalZone {
public:
    explicit LocalZone(const char* szZone) {
        if (const char* szOld = std::getenv("TZ")) {
            m_strOld = szOld;
        }
        setenv("TZ", szZone, 1);
        tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;
    ~LocalZone() {
        if (m_strOld) {
            setenv("TZ", m_strOld->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> m_strOld;
};

/**
 * Has the writer let go of its file, as it does when a new day begins and the folder cannot be made, so that the
 * test starts as a process does, without a log folder and without an open file.
 */
void closeLogFile() {
    fs::remove_all("LogFile");
    support::writeFile("LogFile", "in the way");
    // The two zones are never on the same date, so at least one of the lines begins a new day, also when the log
    // holds it back.
    for (const char* szZone : {"WEST+12", "EAST-14"}) {
        const LocalZone zone(szZone);
        logPlain("lost in %s", szZone);
    }
    fs::remove("LogFile");
}

}  // namespace

TEST(Log, LinesCarryTimeAndLevelAndAreBounded) {
    logPlain("a %d", 1);
    logWarning("b");
    logError("c");
    writeLog(LogLevel::Debug, "d");
    const std::string strTime = "\\[[0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{3}\\]:  ";
    const std::string strLog = support::logText();
    EXPECT_THAT(strLog, MatchesRegex(strTime + " a 1\r\n" + strTime + "WARNING! b\r\n" + strTime + "ERROR! c\r\n" +
                                     strTime + "DEBUG\\. d\r\n"));

    writeLog(LogLevel::Plain, std::string(20000, 'x'));
    const std::string strLong = support::logText().substr(strLog.size());
    EXPECT_EQ(strLong.size(), 10239U);
    EXPECT_THAT(strLong, testing::EndsWith("xxx\r\n"));
}

TEST(Log, ControlCharactersCannotForgeALine) {
    logPlain("reply [%s]", "ok\r\n[12:00:00 000]:  ERROR! forged\t\x1b\x7f");
    writeLog(LogLevel::Plain, std::string_view("a\0b\n", 4));
    const std::string strLog = support::logText();
    EXPECT_EQ(std::count(strLog.begin(), strLog.end(), '\n'), 3);
    EXPECT_THAT(strLog, testing::HasSubstr(R"(]:   reply [ok\r\n[12:00:00 000]:  ERROR! forged\t\x1B\x7F])"
                                           "\r\n"));
    EXPECT_THAT(strLog, testing::EndsWith("]:   a\\x00b\n\r\n"));
}

TEST(Log, ALineIsCutBeforeAnEscapeThatDoesNotFit) {
    // A plain line has room for 10219 bytes of text, between its time and its end.
    const struct {
        size_t nLetters;
        std::string_view end;
        std::string_view lineEnd;
        size_t nLineLength;
    } aCases[] = {
        {10215, "\x01", "x\\x01\r\n", 10239}, {10216, "\x01", "x\r\n", 10236}, {10218, "\x01", "x\r\n", 10238},
        {10217, "\t", "x\\t\r\n", 10239},     {10218, "\t", "x\r\n", 10238},   {10217, "\r\n", "x\\r\r\n", 10239},
        {10218, "\n", "x\n\r\n", 10239},      {10219, "\x7f", "x\r\n", 10239},
    };
    for (const auto& test : aCases) {
        const size_t nBefore = support::logText().size();
        writeLog(LogLevel::Plain, std::string(test.nLetters, 'x') + std::string(test.end));
        const std::string strLine = support::logText().substr(nBefore);
        EXPECT_THAT(strLine, testing::EndsWith(test.lineEnd)) << test.nLetters;
        EXPECT_EQ(strLine.size(), test.nLineLength) << test.nLetters;
    }
}

TEST(Log, OfOneKindOfLineABurstIsWrittenAndThenOneASecondThatSaysHowManyWereLeftOut) {
    const auto fnWaitForLines = [](const std::string& strLine, int nLines) {
        return support::waitUntil([&] {
            logPlain("tick");
            return support::countInLog(strLine) == nLines;
        });
    };
    for (int nCopy = 0; nCopy < 12; ++nCopy) {
        logError("Cannot find first frame.");
        logPlain("Curve[%d], element[2] format error\n", nCopy);
    }
    logWarning("Cannot find first frame.");
    EXPECT_EQ(support::countInLog("]:  ERROR! Cannot find first frame.\r\n"), 10);
    EXPECT_EQ(support::countInLog("]:  WARNING! Cannot find first frame.\r\n"), 1);
    EXPECT_EQ(support::countInLog("]:   Curve[9], element[2] format error\n\r\n"), 1);
    EXPECT_EQ(support::countInLog("Curve[10]"), 0);

    // The lines stop coming: the last copy of each is written a second after the first, with the count of the others.
    ASSERT_TRUE(fnWaitForLines("]:  ERROR! Cannot find first frame. (1 more left out)\r\n", 1));
    ASSERT_TRUE(fnWaitForLines("]:   Curve[11], element[2] format error (1 more left out)\n\r\n", 1));
    EXPECT_EQ(support::countInLog("Curve[10]"), 0);
    // One copy more is held back a second, and then written alone.
    logError("Cannot find first frame.");
    EXPECT_EQ(support::countInLog("ERROR! Cannot find first frame."), 11);
    ASSERT_TRUE(fnWaitForLines("]:  ERROR! Cannot find first frame.\r\n", 11));
    EXPECT_EQ(support::copiesInLog("ERROR! Cannot find first frame."), 13);
}

TEST(Log, ManyKindsOfLineNeverTurnTheLimitOff) {
    const auto start = std::chrono::steady_clock::now();
    for (int nCopy = 0; nCopy < 3000; ++nCopy) {
        logError("Length betweent 2 frames is %d, is NOT FRAMESIZE[961600]", nCopy);
        writeLog(LogLevel::Plain, "a line of its own kind, " + std::to_string(nCopy));
    }
    const auto nSeconds = std::chrono::ceil<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(support::countInLog("a line of its own kind, "), 3000);
    EXPECT_LE(support::countInLog("Length betweent"), 10 + nSeconds);
}

TEST(Log, ClosingTheLogWritesTheCountsHeldBackAndStartsAfresh) {
    for (int nCopy = 0; nCopy < 12; ++nCopy) {
        logError("Cannot find first frame.");
    }
    writeHeldCounts();
    EXPECT_THAT(support::logText(), testing::EndsWith("]:  ERROR! Cannot find first frame. (1 more left out)\r\n"));
    logError("Cannot find first frame.");
    EXPECT_EQ(support::countInLog("ERROR! Cannot find first frame."), 12);
}

TEST(Log, AReportIsHeldBackWholeAndItsFirstLineCountsThoseLeftOut) {
    for (int nCopy = 0; nCopy < 12; ++nCopy) {
        const std::string strLines[] = {"- -", "id=" + std::to_string(nCopy), "id\n=\r", "- -"};
        writeReport(LogLevel::Plain, "a list", strLines);
    }
    EXPECT_EQ(support::countInLog("]:   - -\r\n"), 20);
    EXPECT_EQ(support::countInLog("]:   id\\n=\\r\r\n"), 10);
    writeHeldCounts();
    EXPECT_THAT(support::logText(), MatchesRegex(".*]:   id=9\r\n[^\n]*]:   id\\\\n=\\\\r\r\n[^\n]*]:   - -\r\n"
                                                 "[^\n]*]:   - - \\(1 more left out\\)\r\n[^\n]*]:   id=11\r\n"
                                                 "[^\n]*]:   id\\\\n=\\\\r\r\n[^\n]*]:   - -\r\n"));
}

/** In a process of its own, which ends in the test. */
TEST(Log, TheEndOfTheProcessWritesTheCountsHeldBack) {
    support::expectInFreshProcess([] {
        for (int nCopy = 0; nCopy < 12; ++nCopy) {
            logWarning("No Y16 data recved in %d ms in %s", 5000, "Y16PullerNET800x600");
        }
    });
    EXPECT_THAT(support::logText(), testing::EndsWith("]:  WARNING! No Y16 data recved in 5000 ms in "
                                                      "Y16PullerNET800x600 (1 more left out)\r\n"));
}

TEST(Log, EachDayHasItsOwnFileWhichEndsWithTheCountsOfThatDay) {
    closeLogFile();
    // Two time zones that are never on the same date. The new day begins afresh.
    for (const auto& [szZone, nCopies] : {std::pair("WEST+12", 12), std::pair("EAST-14", 1)}) {
        const LocalZone zone(szZone);
        for (int nCopy = 0; nCopy < nCopies; ++nCopy) {
            logPlain("in %s", szZone);
        }
    }
    std::vector<std::string> vecTexts;
    for (const auto& file : fs::directory_iterator("LogFile")) {
        EXPECT_THAT(file.path().filename().string(), MatchesRegex("20[0-9]{6}\\.txt"));
        vecTexts.push_back(support::readFile(file));
    }
    const std::string strTime = "\\[[0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{3}\\]:   ";
    EXPECT_THAT(vecTexts, testing::UnorderedElementsAre(MatchesRegex("(" + strTime + "in WEST\\+12\r\n){10}" + strTime +
                                                                     "in WEST\\+12 \\(1 more left out\\)\r\n"),
                                                        MatchesRegex(strTime + "in EAST-14\r\n")));
}

TEST(Log, LinesAreDroppedUntilTheFileCanBeOpened) {
    closeLogFile();
    support::writeFile("LogFile", "in the way");
    logPlain("lost while the folder cannot be made");
    fs::remove("LogFile");
    logPlain("kept");
    EXPECT_THAT(support::logText(), MatchesRegex("[^\n]*kept\r\n"));
}

TEST(Log, AClosedStandardOutputDoesNotEndTheProcess) {
    int aPipe[2] = {};
    ASSERT_EQ(pipe(aPipe), 0);
    close(aPipe[0]);
    std::fflush(stdout);
    const int nSaved = dup(STDOUT_FILENO);
    dup2(aPipe[1], STDOUT_FILENO);
    printLine("nobody reads this");
    dup2(nSaved, STDOUT_FILENO);
}

TEST(Paths, ThreadsMayRaceForTheDatedFolder) {
    for (int nRound = 0; nRound < 50; ++nRound) {
        const auto fnMake = [nRound] {
            std::string strPath = std::to_string(nRound);
            EXPECT_TRUE(ensureDatedDir(strPath));
            EXPECT_THAT(strPath, MatchesRegex("[0-9]+/20[0-9]{6}"));
            EXPECT_TRUE(fs::is_directory(strPath));
        };
        const std::jthread first(fnMake);
        const std::jthread second(fnMake);
    }
    std::string strTooDeep = "missing/parent";
    EXPECT_FALSE(ensureDatedDir(strTooDeep));
    EXPECT_EQ(strTooDeep, "missing/parent");
}

TEST(Paths, OnlyFilesAreRemoved) {
    support::writeFile("file", "x");
    fs::create_directory("folder");
    EXPECT_TRUE(removeFile("file"));
    EXPECT_FALSE(removeFile("file"));
    EXPECT_FALSE(removeFile("folder"));
}
