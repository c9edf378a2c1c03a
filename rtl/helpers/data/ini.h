#pragma once
/// Writes a profile file directly, without the system's profile calls. Nobody else can open the file meanwhile.

#include <os2/errors.h>

struct INIFILE;

/// The file is no sound profile, or holds a value of more than 65,535 bytes.
constexpr APIRET INIERR_NOT_A_PROFILE = 10003;

extern "C" {

/// Opens or creates the file and reads it into memory.
APIRET iniOpen(PCSZ path, INIFILE** ini);
/// Sets a key in memory. A size of 0 deletes the key, a null key the application. Refuses more than 65,535 bytes.
BOOL iniWrite(INIFILE* ini, PCSZ application, PCSZ key, const void* data, ULONG size);
/// Writes the file, in one step, if anything changed, and frees the handle. After a failure the handle stays open.
BOOL iniClose(INIFILE* ini);
}

/// Frees the handle and leaves the file as it is.
void iniDiscard(INIFILE* ini);
