#include "platform/cmd/command_line.h"
#include "tests/fuzz/fuzzer.h"

#include <os2/programs.h>

std::vector<std::string> fuzzSeeds()
{
    return {"\"C:\\My Tools\\x\" \"a \"\"b\"\"\" %1 >>\"o t\" 2>&1", "SET A=%PATH%;100%% > NUL", "a | b <c"};
}

void fuzzOne(std::string_view input)
{
    const std::vector<std::string> arguments{"job.cmd", "a b"};
    os2::splitArguments(cmd::expand(cmd::parseCommandLine(input).command, arguments));

    // Whatever it holds, a quoted text stays one argument and does nothing to its command.
    const auto line = cmd::parseCommandLine("program " + os2::quoteForCommandProcessor(input));
    require(!line.output && !line.errors && !line.hasOperator);
    require(os2::splitArguments(cmd::expand(line.command, arguments)) ==
            std::vector<std::string>{"program", std::string(input)});
}
