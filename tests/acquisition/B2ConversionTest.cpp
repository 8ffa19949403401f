/*
 * Checks, from one table, which key and which scaled text convertB2 sends for a written recvb2 on
 * each device class.
 */
#include <gtest/gtest.h>

#include "acquisition/B2Conversion.h"

TEST(B2Conversion, UsesTheKeyAndTheUnitOfEachDeviceClass) {
    // The factor is -1000 for JX2, -100 for NET and 10 for NETHS. Gear 5 selects recvb04, while 0
    // and 6 select recvb00. The text is rounded before it is formatted: 0.00123456 gives
    // -0.123460.
    const struct {
        const char* szClass;
        ParamMap written;
        ParamMap sent;
    } aCases[] = {
        {"JX2", {{"recvb2", "0.5"}}, {{"recvb2", "-500.000000"}}},
        {"NET", {{"recvb2", "0.125"}}, {{"recvb2", "-12.500000"}}},
        {"NET800x600", {{"recvb2", "0.00123456"}}, {{"recvb2", "-0.123460"}}},
        {"KT17A384x288", {{"recvb2", "0.5"}}, {{"recvB0", "-500.000000"}}},
        {"JX", {{"recvb2", "1.25"}, {"nGearAdded", "5"}}, {{"recvb04", "-125.000000"}}},
        {"NET384x288", {{"recvb2", "1.25"}, {"nGearAdded", "0"}}, {{"recvb00", "-125.000000"}}},
        {"KT12B384x288", {{"recvb2", "1.25"}, {"nGearAdded", "6"}}, {{"recvb00", "-125.000000"}}},
        {"NETHS", {{"recvb2", "2.5"}}, {{"CorrectionTemp", "25.000000"}}},
        {"JXHS", {{"recvb2", "2.5"}}, {{"recvb2", "2.5"}}},
        {"JX", {{"recvemiss", "95"}}, {{"recvemiss", "95"}}},
    };
    for (const auto& test : aCases) {
        EXPECT_EQ(convertB2(test.written, test.szClass), test.sent) << test.szClass;
    }
}
