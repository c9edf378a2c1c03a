// Without libFuzzer, a fuzzer runs on its seeds, whole and cut short, so that it cannot fall out of date.

#include "tests/fuzz/fuzzer.h"
#include "tests/support/system.h"

int main()
{
    constexpr std::size_t Cuts = 16;

    test::createSystem();
    for (const std::string& seed : fuzzSeeds())
        for (std::size_t cut = 0; cut <= Cuts; ++cut)
            fuzzOne(seed.substr(0, seed.size() * cut / Cuts));
}
