#pragma once
/// A benchmark compares something with a baseline measured in the same run, in a temporary system directory.

#include <functional>
#include <string_view>

/// Each benchmark program defines this.
void runBenchmarks();

namespace bench {

using Action = std::function<void()>;

/// The seconds that the fastest of a few runs takes. `prepare` runs before each and is not timed.
double seconds(const Action& action, const Action& prepare = {}, int runs = 3);

struct Comparison {
    double measured;
    double baseline;
};

/// The same for two actions that take turns, so that a busy moment of the machine is hard on both.
Comparison compare(const Action& action, const Action& baseline, const Action& prepare = {}, int runs = 5);

/// Prints one row of the table. The goal is met when measured <= limit * baseline + allowance; limit 0 sets none.
void report(std::string_view name, double measured, double baseline, double limit, double allowance = 0,
            const char* unit = "s");

/// Ends the benchmark when what it timed did not work.
void require(bool condition, std::string_view what);

} // namespace bench
