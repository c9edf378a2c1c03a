/*
 * Translates a host signal and its saved machine state into an exception report and a register
 * record. reportFrom first settles the exception number, then takes the address from contextFrom
 * and adds details for access violations alone. The processor-specific helpers come in two sets
 * with the same signatures, one for x86-64 and one that knows nothing of the registers.
 */
#include "platform/base/trap_context.h"

#include <string_view>

namespace os2::host {
namespace {

#ifdef __x86_64__

constexpr greg_t ProtectionFault = 13;
constexpr greg_t PageFault = 14;
constexpr greg_t FaultWasWrite = 0x02;
constexpr greg_t FaultWasFetch = 0x10;

// Only a page fault's error code describes the access. An error code of 0x06 has the write bit and
// gives XCPT_WRITE_ACCESS; 0x14 has the fetch bit, which is tested first, and gives
// XCPT_EXECUTE_ACCESS.
ULONG accessKind(const ucontext_t& machine)
{
    const greg_t* const registers = machine.uc_mcontext.gregs;
    if (registers[REG_TRAPNO] != PageFault)
        return XCPT_UNKNOWN_ACCESS;
    if (registers[REG_ERR] & FaultWasFetch)
        return XCPT_EXECUTE_ACCESS;
    return registers[REG_ERR] & FaultWasWrite ? XCPT_WRITE_ACCESS : XCPT_READ_ACCESS;
}

/// The host reports these like a wild pointer; only the instruction tells them apart.
bool isPrivileged(const ucontext_t& machine)
{
    constexpr std::string_view HaltInterruptsAndPorts = "\xF4\xFA\xFB\xE4\xE5\xE6\xE7\xEC\xED\xEE\xEF\x6C\x6D\x6E\x6F";
    const greg_t* const registers = machine.uc_mcontext.gregs;
    // The trap number must be tested before the instruction byte is read: after a page fault the
    // instruction pointer itself may be unreadable, and reading there would trap again.
    return registers[REG_TRAPNO] == ProtectionFault &&
           HaltInterruptsAndPorts.find(*reinterpret_cast<const char*>(registers[REG_RIP])) != std::string_view::npos;
}

void readRegisters(const ucontext_t& machine, CONTEXTRECORD& context)
{
    const auto value = [&](int index) { return static_cast<std::uintptr_t>(machine.uc_mcontext.gregs[index]); };
    // One word holds CS, GS, FS and SS. DS and ES are null in 64-bit code.
    const auto selector = [&](int position) { return static_cast<USHORT>(value(REG_CSGSFS) >> 16 * position); };
    // Each selector takes 16 bits: from 0x002B000000000033, position 0 gives 0x33 for CS and
    // position 3 gives 0x2B for SS.
    context = {.flags = CONTEXT_CONTROL | CONTEXT_INTEGER,
               .fs = selector(2),
               .gs = selector(1),
               .eax = value(REG_RAX),
               .ebx = value(REG_RBX),
               .ecx = value(REG_RCX),
               .edx = value(REG_RDX),
               .esi = value(REG_RSI),
               .edi = value(REG_RDI),
               .cs = selector(0),
               .eip = value(REG_RIP),
               .eflags = value(REG_EFL),
               .ss = selector(3),
               .esp = value(REG_RSP),
               .ebp = value(REG_RBP)};
}

#else

ULONG accessKind(const ucontext_t&)
{
    return XCPT_UNKNOWN_ACCESS;
}

bool isPrivileged(const ucontext_t&)
{
    return false;
}

// The record stays zeroed as contextFrom made it, so its flags claim no registers and the reported
// address is 0.
void readRegisters(const ucontext_t&, CONTEXTRECORD&) {}

#endif

ULONG exceptionNumber(const siginfo_t& signal, const ucontext_t& machine)
{
    switch (signal.si_signo) {
    case SIGFPE:
        if (signal.si_code == FPE_INTDIV)
            return XCPT_INTEGER_DIVIDE_BY_ZERO;
        // Every other code of SIGFPE, a floating-point division by zero included, is reported as
        // an invalid operation.
        return signal.si_code == FPE_INTOVF ? XCPT_INTEGER_OVERFLOW : XCPT_FLOAT_INVALID_OPERATION;
    case SIGILL: return signal.si_code == ILL_PRVOPC ? XCPT_PRIVILEGED_INSTRUCTION : XCPT_ILLEGAL_INSTRUCTION;
    // SIGSEGV and SIGBUS both end up here.
    default: return isPrivileged(machine) ? XCPT_PRIVILEGED_INSTRUCTION : XCPT_ACCESS_VIOLATION;
    }
}

} // namespace

CONTEXTRECORD contextFrom(const ucontext_t& machine)
{
    CONTEXTRECORD context{};
    readRegisters(machine, context);
    return context;
}

EXCEPTIONREPORTRECORD reportFrom(const siginfo_t& signal, const ucontext_t& machine)
{
    EXCEPTIONREPORTRECORD report{.number = exceptionNumber(signal, machine), .address = contextFrom(machine).eip};
    // The first parameter is the kind of access, the second the address that was touched, which
    // differs from the instruction's own address in the report.
    if (report.number == XCPT_ACCESS_VIOLATION) {
        report.parameters[report.parameterCount++] = accessKind(machine);
        report.parameters[report.parameterCount++] = reinterpret_cast<std::uintptr_t>(signal.si_addr);
    }
    return report;
}

} // namespace os2::host
