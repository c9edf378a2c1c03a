#include "tests/support/sanitizers.h"

#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#if defined(TEST_THREAD_SANITIZER)
namespace {

/// What a test that traps on purpose adds to the sanitizer's options for its process of its own.
constexpr std::string_view WithoutSignalReports = " report_signal_unsafe=0";

std::string sanitizerOptions()
{
    const char* options = std::getenv("TSAN_OPTIONS");
    return options ? options : "";
}

/// Whether this is such a process. The sanitizer has read its options before anything of ours ran, so they are put
/// back as they were, and the programs that the test starts keep the reports.
const bool G_apart = [] {
    std::string options = sanitizerOptions();
    if (!options.ends_with(WithoutSignalReports))
        return false;
    options.resize(options.size() - WithoutSignalReports.size());
    setenv("TSAN_OPTIONS", options.c_str(), 1);
    return true;
}();

} // namespace

bool test::ranApartToTrap()
{
    if (G_apart)
        return false;
    const testing::TestInfo& current = *testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + current.test_suite_name() + '.' + current.name();
    const Outcome outcome = run({{std::filesystem::read_symlink("/proc/self/exe"), filter},
                                 {{"TSAN_OPTIONS", sanitizerOptions() + std::string(WithoutSignalReports)}}});
    std::fputs(outcome.output.c_str(), stdout);
    std::fputs(outcome.errors.c_str(), stderr);
    EXPECT_EQ(outcome.exitCode, 0) << "in the test's process of its own";
    return true;
}
#else
bool test::ranApartToTrap()
{
    return false;
}
#endif
