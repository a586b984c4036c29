/*
 * Checks only that the framework test target compiles, links and runs.
 */
#include <gtest/gtest.h>
TEST(Framework, Builds) { SUCCEED(); }
