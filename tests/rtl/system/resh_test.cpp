#include "rtl/helpers/system/resh.h"
#include "tests/support/process.h"
#include "tests/support/system.h"

#include <gtest/gtest.h>

TEST(Resh, AResourceReplacesAFileAndAMissingOneLeavesIt)
{
    constexpr ULONG Type = 257;
    const std::string content = test::noise(2'500'000);
    if (getenv("RESOURCE_IS_BOUND")) {
        test::writeFile("C:\\Out\\file", content + "longer");
        ULONG written;
        EXPECT_EQ(reshWriteResourceToFile(0, Type, 1, "C:\\Out\\file", &written), NO_ERROR);
        EXPECT_EQ(written, content.size());
        EXPECT_EQ(reshWriteResourceToFile(0, Type, 2, "C:\\Out\\file", nullptr), ERROR_INVALID_PARAMETER);
        EXPECT_EQ(reshWriteResourceToFile(0, Type, 2, "C:\\Out\\other", nullptr), ERROR_INVALID_PARAMETER);
        EXPECT_EQ(reshWriteResourceToFile(0, Type, 1, "C:\\None\\file", &written), ERROR_PATH_NOT_FOUND);
        EXPECT_EQ(written, 0u);
        EXPECT_TRUE(test::readTree("C:\\Out") == (test::Tree{{"file", content}}));
        return;
    }

    // The checks above run in a copy of this program that carries the resource.
    std::filesystem::copy_file("/proc/self/exe", test::hostPath("C:\\copy.exe"));
    test::writeFile("C:\\data", content);
    test::writeFile("C:\\copy.rc", "RESOURCE 257 1 \"data\"\r\n");
    const auto bound = test::run({{test::binDirectory() / "cmd.exe", "/c", "rc -n copy"}});
    ASSERT_EQ(bound.exitCode, 0) << bound.errors;
    const auto copy =
        test::run({.arguments = {test::hostPath("C:\\copy.exe"), "--gtest_filter=Resh.*"},
                   .environment = {{"RESOURCE_IS_BOUND", "1"}, {"LD_LIBRARY_PATH", test::binDirectory()}}});
    EXPECT_EQ(copy.exitCode, 0) << copy.output << copy.errors;
}
