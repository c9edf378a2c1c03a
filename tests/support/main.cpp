/*
 * Gives the process its system directory before GoogleTest runs the tests.
 */
#include "tests/support/system.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    test::createSystem();
    return RUN_ALL_TESTS();
}
