#pragma once
/// Memory objects. They are committed, readable, writable and at first full of zeros.

#include <os2/errors.h>

constexpr ULONG PAG_READ = 0x01;
constexpr ULONG PAG_WRITE = 0x02;
constexpr ULONG PAG_EXECUTE = 0x04;
constexpr ULONG PAG_GUARD = 0x08;
constexpr ULONG PAG_COMMIT = 0x10;
constexpr ULONG PAG_SHARED = 0x2000;
constexpr ULONG PAG_FREE = 0x4000;
constexpr ULONG PAG_BASE = 0x10000;

/// The name begins with "\SHAREMEM\", belongs to the system directory and lasts while some process has the memory,
/// which a process keeps until it ends.
/// ERROR_ALREADY_EXISTS when it is in use.
APIRET DosAllocSharedMem(PVOID* memory, PCSZ name, ULONG size);
/// ERROR_FILE_NOT_FOUND when no process has it.
APIRET DosGetNamedSharedMem(PVOID* memory, PCSZ name);

/// The PAG_ attributes of the page at any address; ERROR_INVALID_ADDRESS when the process has none there.
APIRET DosQueryMem(std::uintptr_t address, ULONG* attributes);
