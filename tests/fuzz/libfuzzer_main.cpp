/*
 * Connects the fuzzer to libFuzzer, which calls the first function once at the start and the
 * second for each input. Seeds are written out only if FUZZ_SEED_DIRECTORY is set.
 */
#include "tests/fuzz/fuzzer.h"
#include "tests/support/system.h"

#include <fstream>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    test::createSystem();
    const auto seeds = fuzzSeeds();

    if (const char* corpus = std::getenv("FUZZ_SEED_DIRECTORY"))
        for (std::size_t i = 0; i < seeds.size(); ++i)
            std::ofstream(std::filesystem::path(corpus) / ("seed" + std::to_string(i)), std::ios::binary) << seeds[i];
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    fuzzOne({data, size});
    return 0;
}
