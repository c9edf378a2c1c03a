// The readers of the system's binary files. Every input is offered to each of them.

#include "rtl/helpers/system/dbg.h"
#include "tests/fuzz/fuzzer.h"
#include "tests/rtl/system/dbg_fixtures.h"
#include "tests/support/system.h"

namespace {

constexpr PCSZ InputFile = "C:\\INPUT.BIN";

void readDebugInfo()
{
    fixture::printed([](std::FILE* log) {
        dbgReadModuleDebugInfo(log, InputFile, 0, 0x150);
        dbgPrintAutoVars(log, nullptr);
        dbgReadSymFile(log, InputFile, 1, 0x18);
    });
}

} // namespace

std::vector<std::string> fuzzSeeds()
{
    using namespace fixture;
    return {
        moduleHeaders("LX") + hllInfo(),
        moduleHeaders("NE") + codeViewInfo(),
        symbolFile(),
    };
}

void fuzzOne(std::string_view input)
{
    test::writeFile(InputFile, input);
    readDebugInfo();
}
