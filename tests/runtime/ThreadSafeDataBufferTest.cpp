#include "runtime/ThreadSafeDataBuffer.h"

#include <gtest/gtest.h>

#include "support/Support.h"

TEST(ThreadSafeDataBuffer, FillsToTheLastByteAndKeepsOrderAcrossTheWrap) {
    std::vector<uint8_t> vecBytes(10485760 + 1000);
    for (size_t i = 0; i < vecBytes.size(); ++i) {
        vecBytes[i] = static_cast<uint8_t>(i % 251);
    }
    const std::span<const uint8_t> bytes = vecBytes;
    ThreadSafeDataBuffer ring;
    ASSERT_TRUE(ring.push(bytes.first(3000)));
    ASSERT_TRUE(ring.pop(1000));
    ASSERT_TRUE(ring.push(bytes.subspan(3000)));
    EXPECT_FALSE(ring.push(bytes.first(1)));

    std::vector<uint8_t> vecHeld(10485760);
    ASSERT_TRUE(ring.copy(vecHeld));
    EXPECT_TRUE(std::equal(vecHeld.begin(), vecHeld.end(), vecBytes.begin() + 1000));

    ASSERT_TRUE(ring.pop(1));
    EXPECT_FALSE(ring.copy(vecHeld));
    EXPECT_FALSE(ring.pop(vecHeld.size()));
    EXPECT_EQ(ring.used(), 10485759U);
    for (const char* szLine : {"WARNING! Push", "ERROR! Copy", "ERROR! Pop"}) {
        EXPECT_EQ(support::countInLog(std::string(szLine) + " data failed in ThreadSafeDataBuffer"), 1);
    }
}
