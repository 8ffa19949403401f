#include "runtime/ThreadSafeDataBuffer.h"

#include <gtest/gtest.h>

#include <future>

#include "support/Support.h"

TEST(ThreadSafeDataBuffer, AnOverrunCostsTheOldestBlocksAndOneWarning) {
    ThreadSafeDataBuffer<int> buffer(3'000'000);
    for (const int nOverruns : {1, 2}) {
        for (int nBlock = 1; nBlock <= 6; ++nBlock) {
            buffer.push(int{nBlock});
        }
        for (const int nExpected : {4, 5, 6}) {
            EXPECT_EQ(buffer.pop(), nExpected);
        }
        EXPECT_EQ(support::countInLog("WARNING! Push data failed in ThreadSafeDataBuffer"), nOverruns);
    }
}

TEST(ThreadSafeDataBuffer, WakesItsReaderForABlockAndForTheEnd) {
    ThreadSafeDataBuffer<int> buffer(1);
    buffer.push(1);
    buffer.clear();
    auto first = std::async(std::launch::async, [&] { return buffer.pop(); });
    buffer.push(2);
    EXPECT_EQ(first.get(), 2);

    auto second = std::async(std::launch::async, [&] { return buffer.pop(); });
    buffer.close();
    EXPECT_EQ(second.get(), std::nullopt);
}
