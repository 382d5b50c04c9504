/*
 * The test body does nothing, so it passes once gtest compiles, links and starts.
 */
#include <gtest/gtest.h>
TEST(Build, links) { SUCCEED(); }
