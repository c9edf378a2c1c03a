/*
 * Holds main and the helpers that time, print and check. main sets up the system directory and
 * then calls the runBenchmarks of the program it is linked with. compare is built on seconds, one
 * run at a time.
 */
#include "bench/bench.h"

#include "tests/support/system.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace bench {

double seconds(const Action& action, const Action& prepare, int runs)
{
    // Any real time is smaller, so the first run replaces it.
    double best = INFINITY;
    for (int run = 0; run < runs; ++run) {
        if (prepare)
            prepare();
        const auto start = std::chrono::steady_clock::now();
        action();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

Comparison compare(const Action& action, const Action& baseline, const Action& prepare, int runs)
{
    Comparison best{INFINITY, INFINITY};
    for (int run = 0; run < runs; ++run) {
        // The baseline goes first, so what the measured action leaves on the disk is what remains
        // after compare.
        best.baseline = std::min(best.baseline, seconds(baseline, prepare, 1));
        best.measured = std::min(best.measured, seconds(action, prepare, 1));
    }
    return best;
}

void report(std::string_view name, double measured, double baseline, double limit, double allowance, const char* unit)
{
    std::printf("%-66s %7.3f %-2s %7.3f %-2s %7.2f", std::string(name).c_str(), measured, unit, baseline, unit,
                measured / baseline);
    if (limit > 0) {
        std::printf(" %7.2f", limit);
        if (allowance > 0)
            std::printf(" + %g %s", allowance, unit);
        // With limit 1.25, allowance 0.5 and a baseline of 2 s, up to 3 s is met.
        std::printf(measured <= limit * baseline + allowance ? "  met" : "  MISSED");
    }
    std::printf("\n");
    // Shows the row at once, even in a pipe, while the next benchmark still runs.
    std::fflush(stdout);
}

void require(bool condition, std::string_view what)
{
    if (!condition) {
        std::fprintf(stderr, "benchmark failed: %s\n", std::string(what).c_str());
        std::exit(EXIT_FAILURE);
    }
}

} // namespace bench

int main()
{
    test::createSystem();
    runBenchmarks();
}
