#include "platform/cmd/interpreter.h"

#include <os2/codepages.h>
#include <os2/console.h>
#include <os2/paths.h>

#include <span>

namespace {

/// The layer passes its parameter text whole. A shell of the host has taken the words apart and their quotes off,
/// unless it was given the command as one word.
std::string parameterText(std::span<const std::string> words)
{
    std::string text;
    for (const auto& word : words) {
        std::string program;
        const bool isWhole = words.size() <= 2 && os2::findProgram(word, program) != NO_ERROR;
        const bool needsQuotes = !isWhole && (word.empty() || word.find_first_of(" \t") != word.npos);
        text += (text.empty() ? "" : " ") + (needsQuotes ? os2::quoteArgument(word) : word);
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    const auto arguments = os2::programArguments(argc, argv, os2::Arguments::Plain);
    if (arguments.empty())
        return cmd::Failure;

    const std::string text = parameterText(std::span(arguments).subspan(1));
    std::string_view command = text;
    if (!os2::equalIgnoringCase(cmd::takeWord(command), "/c")) {
        os2::printError("Usage: cmd.exe /c COMMAND\n"
                        "COMMAND is a program, a .CMD file or one of SET, REM, ECHO, CALL and EXIT.\n");
        return cmd::Failure;
    }
    cmd::Interruption interruption;
    const int code = cmd::Interpreter(interruption).run(command);
    interruption.endIfCome();
    return code;
}
