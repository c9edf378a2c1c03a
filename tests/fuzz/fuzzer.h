#pragma once
/// What each fuzzer defines. It runs in a temporary system directory, like a test.

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

/// Valid inputs to start from.
std::vector<std::string> fuzzSeeds();

/// Feeds one input to the code under test.
void fuzzOne(std::string_view input);

/// Ends the run with a finding unless the condition holds.
inline void require(bool condition)
{
    if (!condition)
        std::abort();
}
