/*
 * Checks a queue that one thread fills and another empties. When the ring is full, the oldest
 * frames must go, and go whole; every sample carries its frame's number, so a mixture of two would
 * be noticed. A pop that waits must end with a frame or, after close, with nothing.
 */
#include "receive/FrameQueue.h"

#include <gtest/gtest.h>

#include <future>

#include "support/OwnLog.h"
#include "support/Support.h"

namespace {

/** Three of these fit into the ring. Line and samples all carry the number. */
ReceivedFrame numberedFrame(uint8_t nNumber) {
    const uint8_t aLine[] = {nNumber};
    ReceivedFrame frame{ParmLine(aLine), TrackedBuffer<int16_t>(1'500'000), nullptr};
    std::fill(frame.samples.begin(), frame.samples.end(), nNumber);
    return frame;
}

void expectWhole(const std::optional<ReceivedFrame>& frame, int nNumber) {
    // Leaves only this helper on failure, but before an empty optional is read.
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->line.word(0), nNumber);
    EXPECT_EQ(std::count(frame->samples.begin(), frame->samples.end(), nNumber), 1'500'000);
}

}  // namespace

TEST(FrameQueue, AnOverrunCostsTheOldestFramesWhole) {
    FrameQueue queue;
    for (uint8_t nNumber = 1; nNumber <= 6; ++nNumber) {
        queue.push(numberedFrame(nNumber));
    }
    for (const int nNumber : {4, 5, 6}) {
        expectWhole(queue.pop(), nNumber);
    }
    ASSERT_TRUE(support::settleOwnLog());
    EXPECT_EQ(support::copiesInLog("WARNING! Push data failed in ThreadSafeDataBuffer"), 3);
}

TEST(FrameQueue, WakesItsReaderForAFrameAndForTheEnd) {
    FrameQueue queue;
    queue.push(numberedFrame(1));
    queue.clear();
    // Whether pop starts before or after the push, it must return frame 2, since clear has removed
    // frame 1.
    auto first = std::async(std::launch::async, [&] { return queue.pop(); });
    queue.push(numberedFrame(2));
    expectWhole(first.get(), 2);

    auto second = std::async(std::launch::async, [&] { return queue.pop(); });
    queue.close();
    EXPECT_FALSE(second.get());
}
