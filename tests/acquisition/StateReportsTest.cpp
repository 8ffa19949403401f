/*
 * Feeds StateReports a scripted run of lines and frames and compares what it sends with a list.
 * The times are passed in, so the test needs no sleeping and no real clock.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acquisition/StateReports.h"

namespace {

using namespace std::chrono_literals;

TEST(StateReports, SendAStateWhenItChangesAfterEachFrameAndOnceASecond) {
    // A line every 40 ms: its time, its focusing and shuttering state, or a frame where the state is empty.
    const struct Step {
        // A second must be exceeded, not just reached: after the report at 240, the line at 1240
        // is silent and the one at 1280 is sent. The frame at 200 makes the unchanged state at 240
        // go out again.
        Milliseconds time;
        const char* szState;
    } aSteps[] = {{0ms, "00"},      {40ms, "00"},   {80ms, "10"},   {120ms, "10"},  {160ms, "11"},
                  {200ms, nullptr}, {240ms, "11"},  {280ms, "11"},  {1240ms, "11"}, {1280ms, "11"},
                  {1320ms, "01"},   {1360ms, "01"}, {2320ms, "01"}, {2361ms, "01"}, {2400ms, "01"}};
    StateReports reports;
    const Clock::time_point start;
    std::vector<std::string> vecSent;
    for (const auto& [time, szState] : aSteps) {
        const std::string strAt = std::to_string(time.count());
        if (szState == nullptr) {
            reports.frame([&] { vecSent.push_back("frame at " + strAt); });
        } else {
            reports.report(szState[0] - '0', szState[1] - '0', start + time,
                           [&] { vecSent.push_back(std::string(szState) + " at " + strAt); });
        }
    }
    EXPECT_THAT(vecSent, testing::ElementsAre("00 at 0", "10 at 80", "11 at 160", "frame at 200", "11 at 240",
                                              "11 at 1280", "01 at 1320", "01 at 2361"));

    // A new stream begins without a state.
    reports.restart();
    vecSent.clear();
    // The state is the same as at 2361 and only 79 ms have passed, so without the restart nothing
    // would be sent.
    reports.report(0, 1, start + 2440ms, [&] { vecSent.push_back("01 again"); });
    EXPECT_THAT(vecSent, testing::ElementsAre("01 again"));
}

}  // namespace
