#include "bench/bench.h"
#include "bench/trees.h"
#include "tests/support/process.h"
#include "tests/support/system.h"

void runBenchmarks()
{
    test::writeFile("C:\\large.dvk", test::noise(100'000'000));
    const auto run = [](const test::Command& command) {
        return [=] { bench::require(test::run(command).exitCode == 0, command.arguments.front()); };
    };

    const auto times =
        bench::compare(run({{test::binDirectory() / "dvk2exe.exe", "large.dvk"}, {}, "y"}),
                       run({{"cp", "--reflink=never", "large.dvk", "large.exe"}}), [] { bench::clear("large.exe"); });
    bench::report("convert a 100 MB archive / copy it", times.measured, times.baseline, 3, 0.1);
}
