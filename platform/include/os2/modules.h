#pragma once
/// The running program and the libraries that it has loaded.

#include <os2/errors.h>

#include <string>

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

/// Opens a module for its resources; its code is never run. On an error, `failed` (may be null) names the module.
APIRET DosLoadModule(PSZ failed, ULONG failedSize, PCSZ name, HMODULE* module);
APIRET DosFreeModule(HMODULE module);

namespace os2 {

/// The handle of the running program.
constexpr HMODULE ProgramModule = 1;

} // namespace os2
