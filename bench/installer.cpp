/*
 * Compares installing an archive with unpacking it by dvktool, and holds the installer's peak
 * memory to a fixed bound. Each sample tree is packed once, before the timing starts.
 */
#include "bench/bench.h"
#include "bench/trees.h"
#include "tests/support/process.h"
#include "tests/support/system.h"

void runBenchmarks()
{
    constexpr double MostMegabytes = 100;

    std::filesystem::copy(test::binDirectory(), "DORVAK");
    test::run({{"DORVAK/dorvak.exe"}, {{"OS2_ANSWERS", "ok"}}});
    test::writeFile("C:\\script", R"(<DORVAK><HEAD><PCK INDEX=1 PACKAGEID="V\A\P\1\0" TITLE=P TARGET="C:\out" SELECT>)"
                                  "</PCK></HEAD><BODY></BODY></DORVAK>");

    for (const auto& tree : bench::sampleTrees()) {
        bench::clear("a.dvk");
        bench::dvktool({"pack", "a.dvk", "script", tree.directory});

        // Lives outside the lambda, so that it keeps the highest peak of all the runs for this
        // tree.
        long peakKilobytes = 0;
        const auto install = [&] {
            const auto outcome = test::run({{"DORVAK/dorvak.exe", "a.dvk"}, {{"DORVAK_DISPLAYPAGES", "NO"}}});
            bench::require(outcome.exitCode == 0, outcome.errors);
            peakKilobytes = std::max(peakKilobytes, outcome.peakKilobytes);
        };
        const auto times = bench::compare(
            install,
            [] {
                bench::dvktool({"unpack", "a.dvk", "1", "out"});
            },
            [] { bench::clear("out"); }, 3);
        // If dvktool takes 2 s, the installer may take 3.
        bench::report("install " + tree.name + " / dvktool unpack", times.measured, times.baseline, 1.25, 0.5);
        // The baseline is a constant here, so the goal is simply to stay within 100 MB.
        bench::report("its peak memory / 100 MB", peakKilobytes / 1024.0, MostMegabytes, 1, 0, "MB");
    }
}
