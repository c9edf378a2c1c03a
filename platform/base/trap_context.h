#pragma once
/// The host's account of a trap, in the system's terms. Everything that depends on the processor is behind this.

#include <os2/traps.h>

#include <csignal>

namespace os2::host {

/// Without either group of registers on a processor that is not known here.
CONTEXTRECORD contextFrom(const ucontext_t& machine);
EXCEPTIONREPORTRECORD reportFrom(const siginfo_t& signal, const ucontext_t& machine);

} // namespace os2::host
