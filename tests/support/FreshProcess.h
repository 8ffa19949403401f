#pragma once

// For tests of what a process does once, such as its first connection to a display: they run in a new process of
// the test program, which runs the test alone up to the death test, in the same working folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace support {

/** While it lives, the statement of each death test runs in a new process of this program, not in a copy of this one.
 */
class FreshProcessDeathTests {
public:
    FreshProcessDeathTests() : m_strStyle(GTEST_FLAG_GET(death_test_style)) {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
    FreshProcessDeathTests(const FreshProcessDeathTests&) = delete;
    FreshProcessDeathTests& operator=(const FreshProcessDeathTests&) = delete;
    ~FreshProcessDeathTests() { GTEST_FLAG_SET(death_test_style, m_strStyle); }

private:
    std::string m_strStyle;
};

/** `fnTest` runs in a new process, which then exits; its failures fail the test. */
template <class Test>
void expectInFreshProcess(Test fnTest) {
    const FreshProcessDeathTests fresh;
    EXPECT_EXIT((fnTest(), std::exit(testing::Test::HasFailure() ? 1 : 0)), testing::ExitedWithCode(0), "");
}

}  // namespace support
