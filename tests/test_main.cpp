// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

// Every core test runs in one pinned zone whose 1993 rules the tests were written against.
int main(int argc, char** argv) {
    setenv("TZ", "PST8PDT", 1);
    tzset();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
