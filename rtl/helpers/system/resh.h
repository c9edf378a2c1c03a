#pragma once

#include <os2/errors.h>

/// Creates or replaces a file with the content of a resource; module 0 is the program itself. On an error the file
/// stays as it was. `written` may be null.
extern "C" APIRET reshWriteResourceToFile(HMODULE module, ULONG type, ULONG id, PCSZ file, ULONG* written);
