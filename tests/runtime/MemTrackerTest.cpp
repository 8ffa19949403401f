#include <gmock/gmock.h>

#include "runtime/Tracked.h"
#include "support/Support.h"

namespace {

struct First {
    virtual ~First() = default;
};
struct Second {
    virtual ~Second() = default;
};
struct Both : First, Second {};

}  // namespace

TEST(MemTracker, TheReportIsOrderedByFileAndLine) {
    const char aObjects[3] = {};
    MemTracker tracker;
    tracker.add(&aObjects[0], {"replaced", 1});
    tracker.add(&aObjects[0], {"b", 5});
    tracker.add(&aObjects[1], {"a", 9});
    tracker.add(&aObjects[2], {"a", 2});
    tracker.remove(nullptr);
    // A report asked for again at once is whole too.
    tracker.logMemInfo();
    tracker.logMemInfo();

    const std::string strFirstAddress = std::to_string(reinterpret_cast<intptr_t>(&aObjects[0]));
    const std::string strReport = "[^\n]*, a, 2\r\n[^\n]*, a, 9\r\n[^\n]* " + strFirstAddress + ", b, 5\r\n";
    EXPECT_THAT(support::logText(), testing::MatchesRegex(strReport + strReport));
}

TEST(MemTracker, OwnersEnterTheCallersPlaceAndLeaveAgain) {
    {
        const int nLine = __LINE__;
        const Tracked<Second> pObject = makeTracked<Both>(here());
        TrackedBuffer<int> buffer(3);
        const TrackedBuffer<int> copy = buffer;
        buffer[0] = 7;
        EXPECT_THAT(copy, testing::ElementsAre(0, 0, 0));

        const std::vector<MemRecord> vecRecords = MemTracker::instance().records();
        ASSERT_EQ(vecRecords.size(), 3U);
        for (int i = 0; i < 3; ++i) {
            EXPECT_THAT(vecRecords[i].file, testing::EndsWith("tests/runtime/MemTrackerTest.cpp"));
            EXPECT_EQ(vecRecords[i].line, nLine + 1 + i);
        }
    }
    EXPECT_TRUE(MemTracker::instance().records().empty());
}
