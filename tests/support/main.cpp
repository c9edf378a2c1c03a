#include "tests/support/system.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_THREAD__)
/// The system's exception handlers run inside the trap's signal, as they must, and may do what a signal handler
/// otherwise must not; the tests that trap on purpose check them for races all the same. The programs that the tests
/// start keep the sanitizer's report of such calls.
extern "C" const char* __tsan_default_options()
{
    return "report_signal_unsafe=0";
}
#endif

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    test::createSystem();
    return RUN_ALL_TESTS();
}
