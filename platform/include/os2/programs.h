#pragma once
/// Starting programs. They inherit the environment, the current directory and the console.
///
/// A name is tried as it is and with .EXE and .CMD. One without a path is looked for in the current directory, beside
/// the running program, then on PATH. A .CMD file is run by the command processor.

#include <os2/errors.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

constexpr ULONG TC_EXIT = 0;
constexpr ULONG TC_TRAP = 2;
constexpr ULONG TC_KILLPROCESS = 3;

struct RESULTCODES {
    ULONG codeTerminate; ///< TC_*
    ULONG codeResult;    ///< never 0 for a program that did not end normally
};

struct STARTDATA {
    PCSZ PgmName;
    PCSZ PgmInputs; ///< may be null
    PCSZ TermQ;     ///< a queue of this process that is told when the session has ended, or null
};

namespace os2 {

constexpr PCSZ CommandProcessor = "cmd.exe";

/// The files that take a program's standard output and standard error; NULLHANDLE for the caller's own.
struct Redirection {
    HFILE output = NULLHANDLE;
    HFILE errors = NULLHANDLE;
};

/// Opens NUL, which keeps nothing, or CON, the caller's standard output, for writing. Any other name gives
/// ERROR_FILE_NOT_FOUND.
APIRET openDevice(std::string_view name, HFILE* file);

/// Gives the full path of the program that a name stands for.
APIRET findProgram(std::string_view name, std::string& path);
bool isCommandFile(std::string_view path);

/// Blanks separate arguments, double quotes group them, and "" between quotes is a quote. A backslash is only a
/// backslash, so that a quoted path may end in one.
std::vector<std::string> splitArguments(std::string_view parameters);
/// The text that splitArguments() turns into this one argument.
std::string quoteArgument(std::string_view argument);
/// The same for a line of the command processor, which would take a % for the start of a variable.
std::string quoteForCommandProcessor(std::string_view argument);

/// How many end signals had reached the process (os2::endSignalsSoFar()) once the last program that the calling thread
/// started had come into being. Those that came before had no program to reach, whoever they were sent to; one that
/// the program's group got later, it got too.
std::uint64_t endSignalsBeforeLastStart();

} // namespace os2

/// Runs a program to its end. `started`, if given, learns the program's process id before the wait.
APIRET DosExecPgm(std::string_view program, std::string_view parameters, RESULTCODES* result,
                  const os2::Redirection& redirection = {}, const std::function<void(PID)>& started = nullptr);

/// Starts a program in a child session. Sessions share the caller's console and have no window of their own, so
/// they have no title, place or order. Either result may be null.
APIRET DosStartSession(const STARTDATA* start, ULONG* sessionId, PID* processId);
