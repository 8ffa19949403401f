#include "runtime/Text.h"

#include <gmock/gmock.h>

#include <clocale>
#include <filesystem>

#include "runtime/Clock.h"
#include "runtime/Numbers.h"
#include "support/Support.h"

using testing::ElementsAre;
using namespace std::chrono_literals;

TEST(Text, FormattingIsCutAt1023Characters) {
    EXPECT_EQ(formatString("<%s>", std::string(2000, 'x').c_str()), "<" + std::string(1022, 'x'));
}

TEST(Text, NumbersIgnoreTheHostsLocale) {
    ASSERT_EQ(support::runCommand("localedef -i de_DE -f ISO-8859-1 ./comma").nExitCode, 0);
    setenv("LOCPATH", std::filesystem::current_path().c_str(), 1);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "comma"), nullptr);

    EXPECT_EQ(formatString("%f", 0.5), "0.500000");
    EXPECT_EQ(stringToFloat("-1.25"), -1.25F);
    EXPECT_EQ(std::to_string(0.5), "0,500000") << "the host keeps its own locale";
    std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
}

TEST(Text, IntegersAreReadFromTheStartOfAText) {
    const struct {
        const char* szText;
        int nValue;
        bool bOk;
    } aCases[] = {{"12abc", 12, true},      {" -7", -7, true}, {"+3", 3, true},   {"-2147483648", INT32_MIN, true},
                  {"2147483648", 0, false}, {"", 0, false},    {"abc", 0, false}, {"99999999999999999999", 0, false}};
    for (const auto& test : aCases) {
        bool bOk = !test.bOk;
        EXPECT_EQ(stringToInt(test.szText, &bOk), test.nValue) << test.szText;
        EXPECT_EQ(bOk, test.bOk) << test.szText;
    }
}

TEST(Text, ListsAndPieces) {
    const uint8_t aBytes[] = {0x55, 0xAA, 0};
    EXPECT_EQ(bytesToHexList(aBytes), "55,AA,00");
    EXPECT_EQ(bytesToDecList(aBytes), "85,170,0");
    EXPECT_THAT(decListToBytes("1,2,,x,300,-1"), ElementsAre(1, 2, 44, 255));
    EXPECT_THAT(decListToBytes(""), ElementsAre());
    EXPECT_THAT(splitString("a&&b&", "&"), ElementsAre("a", "", "b", ""));
    EXPECT_THAT(splitString("", "&"), ElementsAre(""));
}

TEST(Text, Base64BreaksLinesAfter57Bytes) {
    std::string strLine;
    for (int i = 0; i < 19; ++i) {
        strLine += "YWFh";
    }
    EXPECT_EQ(base64encode("user:\xFF\xFEx"), "dXNlcjr//ng=");
    EXPECT_EQ(base64encode(std::string(56, 'a')), strLine.substr(4) + "YWE=");
    EXPECT_EQ(base64encode(std::string(57, 'a')), strLine + "\r\n");
    EXPECT_EQ(base64encode(std::string(58, 'a')), strLine + "\r\nYQ==");
    EXPECT_EQ(base64encode(""), "");
    EXPECT_EQ(support::countInLog("ERROR! strlen(str) is 0, in ::base64encode"), 1);
}

TEST(Numbers, ConversionsAreDefinedForEveryValue) {
    EXPECT_EQ(truncateToInt(-34.7), -34);
    EXPECT_EQ(roundToInt(-2.5), -3);
    EXPECT_EQ(truncateToInt(1e30), INT32_MAX);
    EXPECT_EQ(truncateToInt(-INFINITY), INT32_MIN);
    EXPECT_EQ(roundToInt(NAN), 0);
}

TEST(Clock, ALimitHasElapsedOnlyOneMicrosecondAfterIt) {
    const Clock::time_point start;
    EXPECT_FALSE(isTimeElapsed(start + 2ms + 999ns, start, 2ms));
    EXPECT_TRUE(isTimeElapsed(start + 2ms + 1us, start, 2ms));
}
