#pragma once
/// Loading a module's procedures, and reading what an executable file says about itself.

#include "rtl/helpers/system/exe_format.h"

#include <os2/modules.h>

struct DOSHPROCENTRY {
    PCSZ name;
    PFN* address;
};

/// Loads a module and finds its procedures in the order of the table. After an error nothing stays loaded: the handle
/// and the addresses found until then are null.
APIRET doshLoadProcTable(PCSZ moduleName, HMODULE* module, const DOSHPROCENTRY* table, ULONG count);

constexpr ULONG DOSHEXE_FORMAT_DOS = 1;
constexpr ULONG DOSHEXE_FORMAT_NE = 2;
constexpr ULONG DOSHEXE_FORMAT_PE = 3;
constexpr ULONG DOSHEXE_FORMAT_LX = 4; ///< or LE

constexpr ULONG DOSHEXE_SYSTEM_UNKNOWN = 0;
constexpr ULONG DOSHEXE_SYSTEM_DOS = 1;
constexpr ULONG DOSHEXE_SYSTEM_DOS4 = 2;
constexpr ULONG DOSHEXE_SYSTEM_OS2 = 3;
constexpr ULONG DOSHEXE_SYSTEM_WINDOWS = 4;
constexpr ULONG DOSHEXE_SYSTEM_WINDOWS386 = 5;
constexpr ULONG DOSHEXE_SYSTEM_WIN32 = 6;

/// An open executable. Each header comes with the count of its bytes that were read; those it lacks are null.
struct DOSHEXEINFO {
    HFILE file;
    exe::DosHeader* dosHeader;
    ULONG dosHeaderSize;
    exe::NeHeader* neHeader;
    ULONG neHeaderSize;
    exe::LxHeader* lxHeader;
    ULONG lxHeaderSize;
    ULONG format;
    ULONG is32Bit;
    ULONG targetSystem;
    /// Set by doshReadBldLevel, and its three parts only when it has the form "@#vendor:version#@ text".
    PSZ description;
    PSZ vendor;
    PSZ version;
    PSZ text;
};

/// ERROR_INVALID_EXE_SIGNATURE for a file of no known format. A new header that the file cuts short is kept as far as
/// it goes, and gives the format but no system.
APIRET doshOpenExeInfo(PCSZ file, DOSHEXEINFO** info);
APIRET doshCloseExeInfo(DOSHEXEINFO* info);
/// ERROR_INVALID_EXE_SIGNATURE for a format without descriptions, ERROR_INVALID_DATA when there is no whole one.
APIRET doshReadBldLevel(DOSHEXEINFO* info);
