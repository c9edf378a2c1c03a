#pragma once
/// Where a REXX program meets the system: commands, the console, variables and the current directory.

#include "platform/rexx/regina.h"

namespace regina {

/// The environment that takes a program's commands. Regina has one of this name, which is the host's shell, and gives
/// it up only to a handler that is both registered and named at the start.
constexpr PCSZ CommandEnvironment = "CMD";

/// Registers the handlers and returns the list for RexxStart.
RXSYSEXIT* systemExits();

} // namespace regina
