/*
 * Compares binding a large file into a program by rc.exe with copying the same file by dd.
 */
#include "bench/bench.h"
#include "tests/support/process.h"
#include "tests/support/system.h"

void runBenchmarks()
{
    test::writeFile("C:\\large.dvk", test::noise(100 << 20));
    test::writeFile("C:\\large.rc", "RESOURCE 256 1 \"large.dvk\"");
    const auto timed = [](const test::Command& command) {
        // Puts a tiny large.exe in place before each run, so that no run starts from the big
        // result of another.
        return bench::seconds([&] { bench::require(test::run(command).exitCode == 0, command.arguments[0]); },
                              [] { test::writeFile("C:\\large.exe", "code"); });
    };
    bench::report("rc.exe binds 100 MB / dd copies it", timed({{test::binDirectory() / "rc.exe", "large"}}),
                  timed({{"dd", "if=large.dvk", "of=large.exe", "bs=1M"}}), 2, 0.05);
}
