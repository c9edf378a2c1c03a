#include "bench/bench.h"
#include "bench/trees.h"
#include "rtl/archive/archive.h"
#include "tests/support/process.h"
#include "tests/support/system.h"

void runBenchmarks()
{
    // One small file, and 100 MB behind it, which mean nothing to a reader and which the converter binds all the same.
    test::writeFile("C:\\small", "small");
    DVArchive archive;
    archive.open("C:\\large.dvk", ARCMODE_WRITE);
    archive.setPackage(1, "large");
    archive.add("C:\\small", "small", 1);
    bench::require(archive.close(), archive.lastFailure());
    test::writeFile("C:\\large.dvk", test::readFile("C:\\large.dvk") + test::noise(100'000'000));
    const auto run = [](const test::Command& command) {
        return [=] { bench::require(test::run(command).exitCode == 0, command.arguments.front()); };
    };

    const auto times =
        bench::compare(run({{test::binDirectory() / "dvk2exe.exe", "large.dvk"}, {}, "y"}),
                       run({{"cp", "--reflink=never", "large.dvk", "large.exe"}}), [] { bench::clear("large.exe"); });
    bench::report("convert a 100 MB archive / copy it", times.measured, times.baseline, 3, 0.1);
}
