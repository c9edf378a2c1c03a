#pragma once
/// The system's basic types. Numbers keep their OS/2 widths; whatever carries a pointer is pointer-sized.

#include <cstdint>

using CHAR = char;
using UCHAR = unsigned char;
using BYTE = unsigned char;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using BOOL = ULONG;

using PSZ = char*;
using PCSZ = const char*;
using PVOID = void*;

/// A caller's own value: a number or a pointer.
using USERVALUE = std::uintptr_t;

/// The result of a system call; see errors.h.
using APIRET = ULONG;

/// An index into one of the layer's tables. A stale handle gives an error.
using LHANDLE = ULONG;
using HAB = LHANDLE;
using HFILE = LHANDLE;
using HMODULE = LHANDLE;
using HWND = LHANDLE;
using PID = ULONG;
using TID = ULONG;

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;
constexpr LHANDLE NULLHANDLE = 0;

/// The room for a full path with its NUL.
constexpr ULONG CCHMAXPATH = 260;
