#pragma once
/// The running program and the libraries that it has loaded.

#include <os2/errors.h>

#include <string>

/// A procedure of any type; the caller casts it to the real one.
using PFN = void (*)();

/// Where an address lies.
struct MODULEADDRESS {
    HMODULE module = NULLHANDLE;
    /// The module's file name in capitals, without directory and extension.
    std::string name;
    ULONG object = 0; ///< from 0
    ULONG offset = 0;
};

/// ERROR_INVALID_ADDRESS, with `place` untouched, when the address belongs to no module.
APIRET DosQueryModFromEIP(std::uintptr_t address, MODULEADDRESS* place);
/// The full path of a module's file.
APIRET DosQueryModuleName(HMODULE module, std::string* path);

/// Opens a module; none of its code runs until a procedure is asked for. On an error, `failed` (may be null) names it.
APIRET DosLoadModule(PSZ failed, ULONG failedSize, PCSZ name, HMODULE* module);
/// Finds what a module from DosLoadModule itself exports; the address is good until DosFreeModule.
/// ERROR_BAD_EXE_FORMAT when the module is not a library that the host can run.
APIRET DosQueryProcAddr(HMODULE module, PCSZ name, PFN* address);
APIRET DosFreeModule(HMODULE module);

namespace os2 {

/// The handle of the running program.
constexpr HMODULE ProgramModule = 1;

} // namespace os2
