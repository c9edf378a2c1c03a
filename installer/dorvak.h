#pragma once
/// The installer as a whole.

#include <cstdio>
#include <string>
#include <vector>

/// All that was asked for was done, or a person left the wizard.
constexpr int ExitDone = 0;
/// The start-up ended the program, as it does after setting Dorvak up.
constexpr int ExitAtStartUp = 1;
constexpr int ExitFailed = 2;

/// The arguments are the program's full path and perhaps an archive's. Returns the exit code.
int dvkMain(const std::vector<std::string>& arguments);

/// Opens dvktrap.log for the exception handlers and writes the head of a report; null when it cannot be opened.
std::FILE* dvkOpenTrapLog();

/// For the exceptions that nothing caught.
[[noreturn]] void dvkTerminateHandler();
