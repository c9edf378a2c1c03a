#pragma once
/// The REXX interpreter, for one thread of a program. A REXX program's commands go to the command processor, its
/// output to the console, and it reads empty lines from there. The stream functions, and ADDRESS with an
/// environment of the interpreter's own such as SYSTEM, work on the host.

#include <os2/errors.h>

#include <string>
#include <string_view>
#include <vector>

// Results of an external function. The interpreter makes an error of an invalid call.
constexpr ULONG RXCALL_VALID = 0;
constexpr ULONG RXCALL_INVALID = 1;

/// An omitted argument is empty. It must not throw.
using RexxFunctionHandler = ULONG(const std::vector<std::string>& arguments, std::string& result);

/// Case does not matter in the name. Both give 0, or the interpreter's code when the name is, or is not, in use.
APIRET RexxRegisterFunctionExe(PCSZ name, RexxFunctionHandler* handler);
APIRET RexxDeregisterFunction(PCSZ name);

/// Runs a program text as a command; an empty argument counts as omitted. Gives 0 and what the program returned, or
/// another number after the interpreter has reported an error under the program's name.
LONG RexxStart(PCSZ name, std::string_view program, std::string_view argument, std::string& result);
