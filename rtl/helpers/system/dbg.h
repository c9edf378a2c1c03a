#pragma once
/// Tells a trap report where an address lies in a program's sources. Objects count from 0, segments from 1.

#include <os2/types.h>

#include <cstdio>
#include <string>
#include <string_view>

// What the readers give besides 0. Each but DBGERR_NO_INFO has printed its cause.
constexpr int DBGERR_NO_MEMORY = -1;
constexpr int DBGERR_OPEN = 1;
constexpr int DBGERR_READ_OLD_HEADER = 2;
constexpr int DBGERR_SEEK_NEW_HEADER = 3;
constexpr int DBGERR_READ_NEW_HEADER = 4;
constexpr int DBGERR_SEEK_SEGMENTS = 9;
constexpr int DBGERR_READ_SEGMENTS = 10;
constexpr int DBGERR_SIGNATURE = 11;
constexpr int DBGERR_SEEK_TRAILER = 18;
constexpr int DBGERR_READ_INFO = 19;
constexpr int DBGERR_SEEK_BASE = 20;
constexpr int DBGERR_READ_BASE = 21;
constexpr int DBGERR_SEEK_DIRECTORY = 22;
constexpr int DBGERR_READ_DIRECTORY = 23;
constexpr int DBGERR_READ_ENTRIES = 24;
constexpr int DBGERR_NO_INFO = 100;

// What dbgReadSymFile gives besides 0.
constexpr int DBGSYM_NOT_FOUND = 2;
constexpr int DBGSYM_DAMAGED = 3;

/// The answer of a lookup, ready to be printed in this order.
struct DBGRESULT {
    std::string file = "file?       ";
    std::string line;
    std::string symbol;
};

/// Prints what the module, its .DBG file or a .SYM file says of the address; FALSE when there is none of them.
BOOL dbgPrintSymbolInfo(std::FILE* log, PCSZ modulePath, ULONG object, ULONG offset);
/// The same from an LX or NE module or its .DBG file only.
int dbgReadModuleDebugInfo(std::FILE* log, PCSZ modulePath, ULONG object, ULONG offset);
/// Prints the symbols on either side of the address.
int dbgReadSymFile(std::FILE* log, PCSZ path, ULONG object, ULONG offset);

/// These look an address up in the information at the end of a file's content. Finding nothing is no error.
int dbgReadHLL(std::FILE* log, DBGRESULT& result, std::string_view content, ULONG segment, ULONG offset, PCSZ fileName);
int dbgReadCodeView16(std::FILE* log, DBGRESULT& result, std::string_view content, ULONG segment, ULONG offset,
                      PCSZ fileName);

/// Stands for any pointer in dbgFormatValue.
constexpr BYTE DBGTYPE_POINTER = 32;
/// The value at any address, of a primitive type (its code less 128).
std::string dbgFormatValue(const void* address, BYTE type);

/// Lists the automatic variables of the procedure that the calling thread's last lookup found.
void dbgPrintAutoVars(std::FILE* log, const void* frame);
/// These print one of them, if its type is a user-defined one or a pointer.
BOOL dbgPrintUserVar(std::FILE* log, const void* frame, USHORT variable);
BOOL dbgPrintPointerVar(std::FILE* log, const void* frame, USHORT variable);

/// Prints the calls that led to an address, with their variables.
void dbgPrintStack(std::FILE* log, const void* frame, const void* trapAddress);
