#include "rtl/helpers/system/exc_report.h"

#include "rtl/helpers/system/dbg.h"
#include "rtl/helpers/system/dbg_memory.h"

#include <os2/format.h>
#include <os2/memory.h>
#include <os2/modules.h>
#include <os2/processes.h>
#include <os2/system.h>

#include <algorithm>
#include <span>

namespace {

using Word = unsigned long;

constexpr ULONG AlarmTones[] = {250, 500, 1000, 2000, 4000, 2000, 1000, 500, 250};
constexpr ULONG AlarmToneMilliseconds = 30;

/// How far the walk moves on from a page that cannot be read.
constexpr Word PageSkip = 0x4000;

constexpr std::pair<ULONG, PCSZ> Explanations[] = {
    {XCPT_ACCESS_VIOLATION, "Explanation: An attempt was made to access a memory object which does\n"
                            "             not belong to the current process. Most probable causes\n"
                            "             for this are that an invalid pointer was used, there was\n"
                            "             confusion with administering memory or error conditions \n"
                            "             were not properly checked for.\n"},
    {XCPT_INTEGER_DIVIDE_BY_ZERO, "\nInteger division by zero.\n"
                                  "Explanation: An attempt was made to divide an integer value by zero,\n"
                                  "             which is not defined.\n"},
    {XCPT_ILLEGAL_INSTRUCTION, "\nIllegal instruction found.\n"
                               "Explanation: An attempt was made to execute an instruction that\n"
                               "             is not defined on this machine's architecture.\n"},
    {XCPT_PRIVILEGED_INSTRUCTION, "\nPrivileged instruction found.\n"
                                  "Explanation: An attempt was made to execute an instruction that\n"
                                  "             is not permitted in the current machine mode or that\n"
                                  "             Fendrix had no permission to execute.\n"},
    {XCPT_INTEGER_OVERFLOW, "\nInteger overflow.\n"
                            "Explanation: An integer operation generated a carry-out of the most\n"
                            "             significant bit. This is a sign of an attempt to store\n"
                            "             a value which does not fit into an integer variable.\n"},
};

constexpr std::pair<ULONG, PCSZ> MemoryWords[] = {
    {PAG_READ, "read "},        {PAG_WRITE, "write "},   {PAG_EXECUTE, "execute "}, {PAG_GUARD, "guard "},
    {PAG_COMMIT, "committed "}, {PAG_SHARED, "shared "}, {PAG_FREE, "free "},       {PAG_BASE, "base "},
};

void writeAccess(std::FILE* log, Word kind, Word address, Word selector)
{
    std::fputs("\nAccess violation: ", log);
    if (kind & XCPT_READ_ACCESS)
        std::fprintf(log, "Invalid read access from 0x%04lX:%08lX.\n", selector, address);
    else if (kind & XCPT_WRITE_ACCESS)
        std::fprintf(log, "Invalid write access to 0x%04lX:%08lX.\n", selector, address);
    else if (kind & XCPT_SPACE_ACCESS)
        std::fprintf(log, "Invalid space access at 0x%04lX.\n", address);
    else if (kind & XCPT_LIMIT_ACCESS)
        std::fputs("Invalid limit access occurred.\n", log);
    else if (kind == XCPT_UNKNOWN_ACCESS)
        std::fprintf(log, "unknown at 0x%04lX:%08lX\n", selector, address);
}

void writeException(std::FILE* log, PCSZ title, const EXCEPTIONREPORTRECORD& report, const CONTEXTRECORD& context)
{
    std::fprintf(log, "\n%s:\n    Exception type: %08X\n    Address:        %08lX\n    Params:         ", title,
                 report.number, report.address);
    for (const Word parameter :
         std::span(report.parameters, std::min(report.parameterCount, EXCEPTION_MAXIMUM_PARAMETERS)))
        std::fprintf(log, "%08lX  ", parameter);

    if (report.number == XCPT_ACCESS_VIOLATION)
        writeAccess(log, report.parameters[0], report.parameters[1], context.ds);
    for (const auto& [number, explanation] : Explanations)
        if (number == report.number)
            std::fputs(explanation, log);
}

void writeProcess(std::FILE* log, const TIB& thread, const CONTEXTRECORD& context)
{
    std::string program = "unknown";
    MODULEADDRESS trap{.name = "unknown"};
    if (context.flags & CONTEXT_CONTROL) {
        DosQueryModuleName(os2::ProgramModule, &program);
        if (DosQueryModFromEIP(context.eip, &trap) == NO_ERROR)
            DosQueryModuleName(trap.module, &trap.name);
    }
    std::fprintf(log,
                 "\nProcess information:\n    Process ID:      0x%X\n    Process module:  0x%X (%s)\n"
                 "    Trapping module: 0x%X (%s)\n    Object: %u\n",
                 os2::currentProcessId(), os2::ProgramModule, program.c_str(), trap.module, trap.name.c_str(),
                 trap.object);
    std::fprintf(log, "\nTrapping thread information:\n    Thread ID:       0x%X (%u)\n    Priority:        0x%X\n",
                 thread.threadId, thread.threadId, thread.priority);
}

void writeRegisters(std::FILE* log, const CONTEXTRECORD& context)
{
    std::fputs("\nRegisters:", log);
    if (!(context.flags & CONTEXT_INTEGER)) {
        std::fputs(" not available\n", log);
        return;
    }
    const std::pair<PCSZ, Word> registers[] = {
        {"DS", context.ds},   {"ES", context.es},   {"FS", context.fs},   {"GS", context.gs},   {"EAX", context.eax},
        {"EBX", context.ebx}, {"ECX", context.ecx}, {"EDX", context.edx}, {"ESI", context.esi}, {"EDI", context.edi},
    };
    for (const auto& [name, value] : registers) {
        std::fprintf(log, "\n    %-4s= %08lX  ", name, value);
        excWriteMemoryFlags(log, value);
    }
    std::fputs("\n", log);
}

void writeControlRegisters(std::FILE* log, const TIB& thread, const CONTEXTRECORD& context)
{
    std::fprintf(log, "Instruction pointer (where exception occured):\n    CS:EIP = %04lX:%08lX  ", context.cs,
                 context.eip);
    excWriteMemoryFlags(log, context.eip);
    std::fprintf(log, "\n    EFLAGS = %08lX", context.eflags);
    std::fprintf(log, "\nStack:\n    Base:         %08lX\n    Limit:        %08lX", thread.stackBase,
                 thread.stackLimit);
    std::fprintf(log, "\n    SS:ESP = %04lX:%08lX  ", context.ss, context.esp);
    excWriteMemoryFlags(log, context.esp);
    std::fprintf(log, "\n    EBP    =      %08lX  ", context.ebp);
    excWriteMemoryFlags(log, context.ebp);
}

} // namespace

void excWriteTrapReport(std::FILE* log, PCSZ title, const EXCEPTIONREPORTRECORD& report, const CONTEXTRECORD& context,
                        PFNEXCHOOK hook, bool beep)
{
    const TIB thread = os2::currentThreadInfo();
    DosSetPriority(PRTYC_REGULAR, PRTYD_MAXIMUM);
    if (beep)
        for (const ULONG tone : AlarmTones)
            DosBeep(tone, AlarmToneMilliseconds);

    writeException(log, title, report, context);
    // A damaged process may not survive the rest.
    std::fflush(log);
    writeProcess(log, thread, context);
    if (hook)
        hook(log, &thread);
    writeRegisters(log, context);
    if (context.flags & CONTEXT_CONTROL) {
        writeControlRegisters(log, thread, context);
        excWriteStackFrames(log, thread, context);
    }
    std::fputs("\n", log);

    DosSetPriority(os2::priorityClassOf(thread.priority), os2::priorityLevelOf(thread.priority));
}

void excWriteMemoryFlags(std::FILE* log, std::uintptr_t value)
{
    ULONG attributes = 0;
    const APIRET rc = DosQueryMem(value, &attributes);
    if (rc == ERROR_INVALID_ADDRESS)
        std::fputs("invalid", log);
    if (rc != NO_ERROR)
        return;
    std::fputs("valid, flags: ", log);
    for (const auto& [attribute, word] : MemoryWords)
        if (attributes & attribute)
            std::fputs(word, log);
}

void excWriteStackFrames(std::FILE* log, const TIB& thread, const CONTEXTRECORD& context)
{
    std::fputs("\n\nStack frames:\n              Address   Module:Object\n", log);
    excWriteAddressLine(log, "CS:EIP  ", context.eip);

    // The chain is the damaged program's own: it may lead anywhere, or round in a circle.
    Word frame = context.ebp;
    for (int count = 0; count < dbg::MaxFrames && frame != 0 && frame < thread.stackLimit; ++count) {
        if (const auto words = dbg::peek<dbg::StackFrame>(frame)) {
            excWriteAddressLine(log, os2::format("%08lX", frame).c_str(), words->returnAddress);
            frame = words->next > frame ? words->next : 0;
        } else {
            std::fprintf(log, "\n    %08lX: Page inaccessible", frame);
            frame = frame + PageSkip >= thread.stackBase ? frame + PageSkip : 0;
        }
    }
}

void excWriteAddressLine(std::FILE* log, PCSZ label, std::uintptr_t address)
{
    std::fprintf(log, "    %-8s: %08lX ", label, address);
    MODULEADDRESS place{.name = "unknown"};
    const APIRET rc = DosQueryModFromEIP(address, &place);
    std::fprintf(log, " %-8s:%u   ", place.name.c_str(), place.object);
    if (rc != NO_ERROR) {
        std::fprintf(log, "Error: DosQueryModFromEIP returned %u\n", rc);
        return;
    }
    if (std::string path; DosQueryModuleName(place.module, &path) == NO_ERROR)
        dbgPrintSymbolInfo(log, path.c_str(), place.object, place.offset);
    std::fputs("\n", log);
    dbg::clickForFrame();
}
