#pragma once
/// The resources that rc.exe has bound to a program or module. Module 0 is the running program.

#include <os2/errors.h>

#include <string_view>

/// Types from 256 on are the programs' own.
constexpr ULONG RT_POINTER = 1;
constexpr ULONG RT_BITMAP = 2;
constexpr ULONG RT_MENU = 3;
constexpr ULONG RT_DIALOG = 4;
constexpr ULONG RT_STRING = 5;
constexpr ULONG RT_HELPTABLE = 18;

/// Gives a resource where it lies, without copying it; the view is good for as long as the module is loaded.
/// ERROR_INVALID_PARAMETER when the module has no such resource, ERROR_BAD_FORMAT when its resources are damaged.
APIRET DosGetResource(HMODULE module, ULONG type, ULONG id, std::string_view* data);
APIRET DosQueryResourceSize(HMODULE module, ULONG type, ULONG id, std::uint64_t* size);
/// Gives back the memory that reading a resource, or any part of one, has taken. The view stays good.
APIRET DosFreeResource(std::string_view data);

/// An anchor block stands for a thread's use of Presentation Manager.
HAB WinInitialize();
BOOL WinTerminate(HAB anchor);

/// Copies a text of the string table, cut to fit `size` bytes with its NUL. Returns its length, 0 when it is missing.
LONG WinLoadString(HMODULE module, ULONG id, ULONG size, PSZ buffer);
